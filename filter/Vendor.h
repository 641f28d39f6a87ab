// The web sites where a movie can be looked up: online shops and the
// information sites the filters read. One fixed list, built when the library
// loads, offers title searches and order-status pages in a given view.
#pragma once

#include <string>
#include <vector>

#include "filter/QuillFilterApi.h"

class CHtmlView;

class QUILLFILTER_API CVendor {
public:
    CVendor(const char *name, const char *displayName, int id);
    virtual ~CVendor();

    // Sends the view to the vendor's search for `title`.
    virtual void SearchTitle(CHtmlView *view, const std::string &title) = 0;
    // Opens the vendor's order-status page; the base does nothing.
    virtual void GetOrderStatus(CHtmlView *view, const std::string &orderNumber, const char *extraData);
    // Whether GetOrderStatus needs extra data, and the prompt for it.
    virtual bool NeedDataForOrderStatus(std::string &prompt);

    std::string m_strName;        // key of the name-based look-ups
    std::string m_strDisplayName; // shown in menus; key of "ignorevendors"
    int m_nID;                    // key of the number-based look-ups

    CVendor(const CVendor &) = delete;
    CVendor &operator=(const CVendor &) = delete;
};

// Numbers from here on are information sites that automatic retrieval reads.
constexpr int kFirstRetrievalVendorID = 10000;

using CVendorList = std::vector<CVendor *>;

// The vendors in their fixed order; they live while the library is loaded.
QUILLFILTER_API const CVendorList &GetVendorList();

// The title is trimmed of blanks, tabs and line breaks; an unknown vendor
// (first match by number, or by name ignoring case) does nothing.
QUILLFILTER_API void SearchForMovie(CHtmlView *view, int vendorID, const char *title);
QUILLFILTER_API void SearchForMovie(CHtmlView *view, const char *vendorName, const char *title);
QUILLFILTER_API void GetOrderStatus(CHtmlView *view, int vendorID, const char *orderNumber, const char *extraData);
QUILLFILTER_API void GetOrderStatus(CHtmlView *view, const char *vendorName, const char *orderNumber,
                                    const char *extraData);
// FALSE when no vendor matches.
QUILLFILTER_API bool NeedDataForOrderStatus(int vendorID, std::string &prompt);
QUILLFILTER_API bool NeedDataForOrderStatus(const char *vendorName, std::string &prompt);

// The vendor with that number or name (ignoring case), or null.
QUILLFILTER_API CVendor *FindVendor(int vendorID);
QUILLFILTER_API CVendor *FindVendor(const char *vendorName);
