// A filter reads a page the browser has finished loading into a
// CMovieFilterInfo. There is one filter class per supported site; the browser
// never names a site: after every page it asks FindFilter, then calls the
// filter it got. The filter stays in charge while the pages are of its site,
// and everything that has to survive from page to page travels in the record.
#pragma once

#include <string>

#include "filter/MovieFilterInfo.h"
#include "filter/QuillFilterApi.h"
#include "html/HtmlDocument.h"

class CHtmlView;

class QUILLFILTER_API CFilter {
public:
    CFilter() = default;
    virtual ~CFilter();

    // Called when m_nResult is resultMovieDetails: navigates the view to the
    // disc page of `format` and returns 1, or 0 when there is none (the record
    // is then complete as it is). The base returns 1.
    virtual int GetDiscInfo(CHtmlView *view, CMovieFilterInfo &info, Format format);
    // Whether the address belongs to this filter's site.
    virtual bool IsSiteURL(const std::string &url) = 0;
    // The only ways the match lists are filled, so that each pair stays parallel.
    virtual void AddDiscMatch(CMovieFilterInfo &info, const std::string &name, const std::string &key);
    virtual void AddFuzzyMatch(CMovieFilterInfo &info, const std::string &title, const std::string &url);
    // Reads the view's page into `info` and sets m_nResult. FALSE (with
    // m_nResult 0) for a page of the site this filter does not handle.
    virtual bool ProcessDocument(CHtmlView *view, CMovieFilterInfo &info) = 0;
    // Makes `info` describe the disc the user picked from m_DiscMatchKeys.
    // The base returns 1 and changes nothing.
    virtual int SelectDisc(CHtmlView *view, CMovieFilterInfo &info, const std::string &key);
    // Stores a disc title, splitting off a trailing "... Edition" or
    // "... Collection" after the last ":" into m_strEdition.
    virtual void ProcessTitle(const std::string &title, CMovieFilterInfo &info);

    CFilter(const CFilter &) = delete;
    CFilter &operator=(const CFilter &) = delete;
};

// Keeps `filter` when it still owns the address; otherwise deletes it and
// puts in a new filter of the first site (IMDb, The DVD List, Laserviews,
// dvdfile.com, DVD Empire) whose address it is. FALSE, with `filter` null,
// when no site claims the address. The caller owns the filter.
QUILLFILTER_API bool FindFilter(CFilter *&filter, const std::string &url);

// The turn of the structured-record filter after the site filter's, on
// every finished page:
// `processed` is what the site filter's ProcessDocument answered (false when
// no site claimed the page). When the site filter read the page with a
// result, nothing changes. Otherwise the page's embedded records are read;
// when they give a record, the structured filter replaces `filter`. A filter
// that refused its page is deleted (`filter` null). True when the page was
// read.
QUILLFILTER_API bool TryStructuredRecord(CFilter *&filter, CHtmlView *view, CMovieFilterInfo &info, bool processed);

// Whether the element is the page's element of that tag (name compared
// ignoring case) and answers what the filters read of that kind: rows of a
// TABLE, cells of a TR, the colour of a TD or TH, the address of an A or IMG.
QUILLFILTER_API bool IsElementOfTag(const CHtmlDispatch &element, const std::string &tag);

// The n-th element (counting from 1) of the collection that IsElementOfTag
// `tag`; null when there are fewer.
QUILLFILTER_API CHtmlDispatch FindNthTag(const IHTMLElementCollection &collection, const std::string &tag, int n);

// Whether `url` contains the host fragment; an empty fragment matches nothing.
QUILLFILTER_API bool HasHostFragment(const std::string &url, const std::string &fragment);
// Whether the address is on the server with that numeric address: it must
// stand right after "//" and end there, at a ":" or at a "/". An empty
// address matches nothing.
QUILLFILTER_API bool HasServerAddress(const std::string &url, const std::string &address);
