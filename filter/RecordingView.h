// A view without a window: it shows pages it is given and records what the
// filters and vendors ask of it. Tests and filterrun use it where the program
// uses its browser.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "filter/HtmlView.h"

struct CNavigation {
    std::string m_strURL;
    std::string m_strHeaders;
    std::string m_strBody;
};

class QUILLFILTER_API CRecordingView : public CHtmlView {
public:
    // Records the request; the page is not loaded until FollowNavigation.
    void Navigate2(const std::string &url, const std::string &headers = std::string(),
                   const std::string &body = std::string()) override;
    std::string GetLocationURL() override { return m_strLocation; }
    CHtmlDispatch GetHtmlDocument() override { return m_document; }
    void MessageBox(const std::string &text) override { m_messages.push_back(text); }

    // Shows `html` as the page loaded from `url`.
    void LoadPage(const std::string &url, const std::string &html);
    // Pages the view can load when a navigation asks for their address.
    void AddPage(const std::string &url, const std::string &html) { m_pages[url] = html; }
    // Loads the page the last navigation asked for, as the browser would once
    // the request completed. False when there was no navigation since the
    // last page was loaded, or no page is known for its address.
    bool FollowNavigation();

    std::string m_strLocation;              // address of the page shown
    CHtmlDispatch m_document;               // the page shown
    std::vector<CNavigation> m_navigations; // every request, in order
    CStringList m_messages;                 // every message box, in order

private:
    std::map<std::string, std::string> m_pages;
    size_t m_followed = 0; // navigations already answered by a page load
};
