/*
 * Requests are only recorded; a page appears when LoadPage is called directly or when
 * FollowNavigation finds the newest request's address among the pages added with AddPage.
 */
#include "filter/RecordingView.h"

void CRecordingView::Navigate2(const std::string &url, const std::string &headers, const std::string &body)
{
    m_navigations.push_back({url, headers, body});
}

void CRecordingView::LoadPage(const std::string &url, const std::string &html)
{
    m_strLocation = url;
    m_document = ParseHtmlDocument(html, url);
    // Marks every request made so far as answered, so a later FollowNavigation acts only on newer
    // ones.
    m_followed = m_navigations.size();
}

bool CRecordingView::FollowNavigation()
{
    if (m_navigations.size() <= m_followed)
        return false;
    m_followed = m_navigations.size();
    // Only the newest request is looked up; earlier unanswered ones are dropped.
    const auto page = m_pages.find(m_navigations.back().m_strURL);
    if (page == m_pages.end())
        return false;
    LoadPage(page->first, page->second);
    return true;
}
