#include "filter/RecordingView.h"

void CRecordingView::Navigate2(const std::string &url, const std::string &headers, const std::string &body)
{
    m_navigations.push_back({url, headers, body});
}
