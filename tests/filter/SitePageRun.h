// Runs site pages through the filters the way the browser does after every
// completed page: FindFilter with the page's address, then ProcessDocument on
// the record the browser keeps. Pages come from tests/fixtures/filter.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "filter/Filter.h"
#include "filter/RecordingView.h"
#include "filter/SiteSettings.h"

namespace sitetest {

inline std::string ReadFixture(const std::string &name)
{
    const std::string path = std::string(QUILL_FILTER_FIXTURES) + "/" + name;
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in.good()) << "missing fixture " << path;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// `from` must stand exactly once in the page, so a changed fixture cannot
// make a case test nothing.
inline std::string Replace(std::string html, const std::string &from, const std::string &to)
{
    const size_t at = html.find(from);
    EXPECT_NE(at, std::string::npos) << "not in the page: " << from;
    if (at == std::string::npos)
        return html;
    EXPECT_EQ(html.find(from, at + 1), std::string::npos) << "twice in the page: " << from;
    return html.replace(at, from.size(), to);
}

// The page up to the end of its n-th table, as a download cut short leaves it.
inline std::string KeepTables(const std::string &html, int n)
{
    size_t end = 0;
    for (int i = 0; i < n; ++i) {
        end = html.find("</TABLE>", end);
        if (end == std::string::npos)
            return html;
        end += 8;
    }
    return html.substr(0, end);
}

// The pairs the browser and the add operation read side by side.
inline void ExpectConsistent(const CMovieFilterInfo &info)
{
    EXPECT_EQ(info.m_FuzzyMatchTitles.size(), info.m_FuzzyMatchURLs.size());
    EXPECT_EQ(info.m_DiscMatchNames.size(), info.m_DiscMatchKeys.size());
    EXPECT_LE(info.m_Roles.size(), info.m_Actors.size());
    EXPECT_LE(info.m_AudioFormats.size(), info.m_AudioLanguages.size());
    if (info.m_nResult == resultComplete) {
        EXPECT_FALSE(info.m_strTitle.empty()) << "a complete record without a title";
    }
}

// The browser side of one site: a view, the record and the filter it keeps.
class SitePageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_saved = GetSiteSettings();
        GetSiteSettings() = CSiteSettings();
    }
    void TearDown() override
    {
        delete m_filter;
        GetSiteSettings() = m_saved;
    }

    // Shows `html` as loaded from `url` and hands it to the filter; false
    // when no filter took the address or the filter refused the page.
    bool Load(const std::string &url, const std::string &html)
    {
        m_view.LoadPage(url, html);
        if (!FindFilter(m_filter, url))
            return false;
        const bool processed = m_filter->ProcessDocument(&m_view, m_info);
        ExpectConsistent(m_info);
        return processed;
    }

    bool LoadFixture(const std::string &url, const std::string &name) { return Load(url, ReadFixture(name)); }

    // The record's members as texts, for comparing a whole record at once.
    static CFieldList Fields(const CMovieFilterInfo &info) { return DescribeFields(info); }

    CRecordingView m_view;
    CMovieFilterInfo m_info;
    CFilter *m_filter = nullptr;

private:
    CSiteSettings m_saved;
};

// A record as a filter leaves it after Reset, before it fills anything.
inline CMovieFilterInfo ResetRecord()
{
    CMovieFilterInfo info;
    info.Reset();
    return info;
}

} // namespace sitetest
