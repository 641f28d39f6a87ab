// The view a filter or vendor works in: the program implements it with its
// browser, tests and filterrun with CRecordingView. Filters see the page only
// through the document this view hands out.
#pragma once

#include <string>

#include "filter/QuillFilterApi.h"
#include "html/HtmlDocument.h"

class QUILLFILTER_API CHtmlView {
public:
    virtual ~CHtmlView();

    // The header text of a form post: one line ended by a line feed.
    static constexpr const char *kFormHeader = "Content-type: application/x-www-form-urlencoded\n";

    // Loads `url`; with a body the request is a POST carrying `headers` and
    // `body`, without one a GET.
    virtual void Navigate2(const std::string &url, const std::string &headers = std::string(),
                           const std::string &body = std::string()) = 0;
    // Address of the page shown.
    virtual std::string GetLocationURL() = 0;
    // The page shown, for IHTMLDocument2; null while there is none.
    virtual CHtmlDispatch GetHtmlDocument() = 0;
    // A modal box owned by the view with `text` and an OK button.
    virtual void MessageBox(const std::string &text) = 0;
};
