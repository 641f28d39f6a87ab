// filterrun: runs the site filters and vendor requests without a browser.
//
//   filterrun [--set KEY=VALUE]... --url ADDRESS FILE
//             [--page ADDRESS=FILE]... [--format N] [--select KEY]
//   filterrun [--set KEY=VALUE]... --search VENDOR TITLE
//   filterrun [--set KEY=VALUE]... --order VENDOR NUMBER [EXTRA]
//   filterrun --settings
//
// --url treats FILE as the page the browser just loaded from ADDRESS: it asks
// FindFilter for a filter and runs its ProcessDocument, then prints the
// filter, m_nResult, the record and every navigation the filter asked for.
// --format then calls GetDiscInfo and --select calls SelectDisc. A navigation
// to an address given with --page loads that file and runs the filter on it,
// as the browser does when a page completes. VENDOR is a number or a name.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "filter/DVDEmpireFilter.h"
#include "filter/DVDFileFilter.h"
#include "filter/DVDListFilter.h"
#include "filter/Filter.h"
#include "filter/IMDbFilter.h"
#include "filter/LaserviewsFilter.h"
#include "filter/RecordingView.h"
#include "filter/SiteSettings.h"
#include "filter/StructuredFilter.h"
#include "filter/Vendor.h"

namespace {
constexpr int kUsageError = 2;
constexpr int kRunError = 1;

const char kUsage[] = "usage: filterrun [--set KEY=VALUE]... --url ADDRESS FILE [--page ADDRESS=FILE]...\n"
                      "                 [--format N] [--select KEY]\n"
                      "       filterrun [--set KEY=VALUE]... --search VENDOR TITLE\n"
                      "       filterrun [--set KEY=VALUE]... --order VENDOR NUMBER [EXTRA]\n"
                      "       filterrun --settings\n";

struct UsageError {
    std::string message;
};

// A run that cannot go on: the page was taken by no filter, or it was dropped.
struct RunError {
    std::string message;
};

struct Options {
    enum Mode { none, url, search, order, settings } mode = none;
    std::string address, file; // --url
    std::string vendor, text;  // --search title / --order number
    std::optional<std::string> extra;
    std::vector<std::pair<std::string, std::string>> pages;
    std::optional<int> format;
    std::optional<std::string> select;
};

bool ReadFile(const std::string &path, std::string &content)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return false; // a folder opens as a stream but reads as nothing
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    content = buffer.str();
    return !in.bad();
}

// Header texts end in a line feed: show it, so the line stays one line.
std::string Visible(const std::string &text)
{
    std::string out;
    for (char c : text) {
        if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else
            out += c;
    }
    return out;
}

const char *FilterName(CFilter *filter)
{
    if (!filter)
        return "none";
    if (dynamic_cast<CIMDbFilter *>(filter))
        return "CIMDbFilter";
    if (dynamic_cast<CDVDListFilter *>(filter))
        return "CDVDListFilter";
    if (dynamic_cast<CLaserviewsFilter *>(filter))
        return "CLaserviewsFilter";
    if (dynamic_cast<CDVDFileFilter *>(filter))
        return "CDVDFileFilter";
    if (dynamic_cast<CDVDEmpireFilter *>(filter))
        return "CDVDEmpireFilter";
    if (dynamic_cast<CStructuredFilter *>(filter))
        return "CStructuredFilter";
    return "unknown filter";
}

// Texts only when they hold something, every list item (an empty role still
// keeps its place), and numbers, flags and dates always.
void PrintRecord(const CMovieFilterInfo &info, const std::string &indent)
{
    for (const auto &[name, value] : DescribeFields(info)) {
        if (name == "m_nResult")
            continue; // printed on its own
        if (name.rfind("m_str", 0) == 0 && value.empty())
            continue;
        std::cout << indent << name << ": " << Visible(value) << "\n";
    }
}

void PrintChain(const CMovieFilterInfo &info)
{
    std::cout << "m_nResult: " << info.m_nResult << "\n";
    PrintRecord(info, "");
    int n = 1;
    for (const CMovieFilterInfo *disc = info.m_pNextDisc; disc; disc = disc->m_pNextDisc, ++n) {
        std::cout << "m_pNextDisc " << n << ":\n";
        PrintRecord(*disc, "  ");
    }
}

// Prints the requests and boxes that came since the last call.
class Reporter {
public:
    explicit Reporter(CRecordingView &view) : m_view(view) {}

    void PrintNew()
    {
        for (; m_navigations < m_view.m_navigations.size(); ++m_navigations) {
            const CNavigation &n = m_view.m_navigations[m_navigations];
            const bool post = !n.m_strBody.empty();
            std::cout << "navigate: " << (post ? "POST " : "GET ") << n.m_strURL << "\n";
            if (!n.m_strHeaders.empty())
                std::cout << "  header: " << Visible(n.m_strHeaders) << "\n";
            if (post)
                std::cout << "  body: " << n.m_strBody << "\n";
        }
        for (; m_messages < m_view.m_messages.size(); ++m_messages)
            std::cout << "message box: " << Visible(m_view.m_messages[m_messages]) << "\n";
    }

    bool Requested() const { return !m_view.m_navigations.empty(); }

private:
    CRecordingView &m_view;
    size_t m_navigations = 0;
    size_t m_messages = 0;
};

// One completed page, as the browser handles it: find the filter, let it
// read the page, then give the page's embedded records their turn. False
// when nothing read the page.
bool ProcessPage(CRecordingView &view, CFilter *&filter, CMovieFilterInfo &info, Reporter &reporter)
{
    std::cout << "page: " << view.GetLocationURL() << "\n";
    const bool found = FindFilter(filter, view.GetLocationURL());
    std::cout << "filter: " << FilterName(filter) << "\n";
    bool processed = false;
    if (found) {
        processed = filter->ProcessDocument(&view, info);
        std::cout << "ProcessDocument: " << (processed ? "TRUE" : "FALSE") << "\n";
        PrintChain(info);
        reporter.PrintNew();
    }
    // The structured filter never outlives its page, so one here read this one.
    const bool read = TryStructuredRecord(filter, &view, info, processed);
    if (read && dynamic_cast<CStructuredFilter *>(filter)) {
        std::cout << "filter: " << FilterName(filter) << "\nProcessDocument: TRUE\n";
        PrintChain(info);
    }
    return read;
}

// After a step that may have navigated: load a served page and process it.
void FollowServedPage(CRecordingView &view, CFilter *&filter, CMovieFilterInfo &info, Reporter &reporter)
{
    if (view.FollowNavigation())
        ProcessPage(view, filter, info, reporter);
}

int RunUrl(const Options &options)
{
    std::string html;
    if (!ReadFile(options.file, html)) {
        std::cerr << "filterrun: cannot read " << options.file << "\n";
        return kRunError;
    }
    CRecordingView view;
    for (const auto &[address, file] : options.pages) {
        std::string page;
        if (!ReadFile(file, page)) {
            std::cerr << "filterrun: cannot read " << file << "\n";
            return kRunError;
        }
        view.AddPage(address, page);
    }
    Reporter reporter(view);
    CFilter *filter = nullptr;
    CMovieFilterInfo info;
    int status = 0;
    try {
        view.LoadPage(options.address, html);
        ProcessPage(view, filter, info, reporter);
        FollowServedPage(view, filter, info, reporter);
        if (options.format) {
            if (!filter)
                throw RunError{"--format: no filter holds the page"};
            const int result = filter->GetDiscInfo(&view, info, static_cast<Format>(*options.format));
            std::cout << "GetDiscInfo(" << *options.format << "): " << result << "\n";
            reporter.PrintNew();
            FollowServedPage(view, filter, info, reporter);
        }
        if (options.select) {
            if (!filter)
                throw RunError{"--select: no filter holds the page"};
            const int result = filter->SelectDisc(&view, info, *options.select);
            std::cout << "SelectDisc(" << *options.select << "): " << result << "\n";
            PrintChain(info);
            reporter.PrintNew();
            FollowServedPage(view, filter, info, reporter);
        }
    } catch (const CHtmlDispatchException &e) {
        std::cout << "automation error: " << e.GetErrorMessage() << "\n";
        status = kRunError;
    } catch (const RunError &e) {
        std::cerr << "filterrun: " << e.message << "\n";
        status = kRunError;
    }
    delete filter;
    return status;
}

// A vendor given by number (digits only) or by name.
bool IsNumber(const std::string &text)
{
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos && text.size() < 10;
}

int RunVendor(const Options &options)
{
    CRecordingView view;
    Reporter reporter(view);
    const bool byNumber = IsNumber(options.vendor);
    const CVendor *vendor =
        byNumber ? FindVendor(std::atoi(options.vendor.c_str())) : FindVendor(options.vendor.c_str());
    std::cout << "vendor: " << (vendor ? vendor->m_strName : "none") << "\n";
    const char *extra = options.extra ? options.extra->c_str() : "";
    if (options.mode == Options::search) {
        if (byNumber)
            SearchForMovie(&view, std::atoi(options.vendor.c_str()), options.text.c_str());
        else
            SearchForMovie(&view, options.vendor.c_str(), options.text.c_str());
    } else if (byNumber) {
        GetOrderStatus(&view, std::atoi(options.vendor.c_str()), options.text.c_str(), extra);
    } else {
        GetOrderStatus(&view, options.vendor.c_str(), options.text.c_str(), extra);
    }
    reporter.PrintNew();
    if (!reporter.Requested())
        std::cout << "nothing requested\n";
    return 0;
}

int RunSettings()
{
    std::size_t count = 0;
    const CSiteSettingKey *keys = SiteSettingKeys(count);
    for (std::size_t i = 0; i < count; ++i) {
        std::string value;
        GetSiteSettings().Get(keys[i].m_pszKey, value);
        std::cout << keys[i].m_pszKey << "=" << value << "\n";
    }
    return 0;
}

std::pair<std::string, std::string> SplitAssignment(const std::string &option, const std::string &text, bool atLast)
{
    // Addresses may hold "=" in their query, so a page splits at its last one.
    const size_t eq = atLast ? text.rfind('=') : text.find('=');
    if (eq == std::string::npos || eq == 0)
        throw UsageError{option + " wants NAME=VALUE, got \"" + text + "\""};
    return {text.substr(0, eq), text.substr(eq + 1)};
}

Options ParseArguments(int argc, char **argv)
{
    Options options;
    std::vector<std::string> args(argv + 1, argv + argc);
    auto setMode = [&](Options::Mode mode, const std::string &option) {
        if (options.mode != Options::none)
            throw UsageError{option + " cannot be combined with another mode"};
        options.mode = mode;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string &arg = args[i];
        auto value = [&](const char *what) -> std::string {
            if (i + 1 >= args.size())
                throw UsageError{arg + " needs " + what};
            return args[++i];
        };
        if (arg == "--url") {
            setMode(Options::url, arg);
            options.address = value("an address");
            options.file = value("a file");
        } else if (arg == "--search" || arg == "--order") {
            setMode(arg == "--search" ? Options::search : Options::order, arg);
            options.vendor = value("a vendor");
            options.text = value(arg == "--search" ? "a title" : "an order number");
            if (arg == "--order" && i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0)
                options.extra = args[++i];
        } else if (arg == "--settings") {
            setMode(Options::settings, arg);
        } else if (arg == "--set") {
            const auto [key, setting] = SplitAssignment(arg, value("KEY=VALUE"), false);
            if (!GetSiteSettings().Set(key, setting))
                throw UsageError{"unknown setting \"" + key + "\" (see --settings)"};
        } else if (arg == "--page") {
            options.pages.push_back(SplitAssignment(arg, value("ADDRESS=FILE"), true));
        } else if (arg == "--format") {
            const std::string n = value("a number");
            if (!IsNumber(n))
                throw UsageError{"--format wants a number, got \"" + n + "\""};
            options.format = std::atoi(n.c_str());
        } else if (arg == "--select") {
            options.select = value("a key");
        } else if (arg == "--help" || arg == "-h") {
            std::cout << kUsage;
            std::exit(0);
        } else {
            throw UsageError{"unexpected argument \"" + arg + "\""};
        }
    }
    if (options.mode == Options::none)
        throw UsageError{"one of --url, --search, --order or --settings is needed"};
    if (options.mode != Options::url && (options.format || options.select || !options.pages.empty()))
        throw UsageError{"--format, --select and --page go with --url"};
    return options;
}
} // namespace

int main(int argc, char **argv)
{
    Options options;
    try {
        options = ParseArguments(argc, argv);
    } catch (const UsageError &e) {
        std::cerr << "filterrun: " << e.message << "\n" << kUsage;
        return kUsageError;
    }
    switch (options.mode) {
    case Options::url: return RunUrl(options);
    case Options::settings: return RunSettings();
    default: return RunVendor(options);
    }
}
