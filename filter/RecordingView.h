// A view without a window: it records what the filters and vendors ask of
// it. Tests and filterrun use it where the program uses its browser.
#pragma once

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
    void Navigate2(const std::string &url, const std::string &headers = std::string(),
                   const std::string &body = std::string()) override;
    std::string GetLocationURL() override { return m_strLocation; }
    void MessageBox(const std::string &text) override { m_messages.push_back(text); }

    std::string m_strLocation;             // the page shown
    std::vector<CNavigation> m_navigations; // every request, in order
    CStringList m_messages;                // every message box, in order
};
