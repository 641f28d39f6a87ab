// htmldump: shows a page as quillhtml reads it, for whoever writes a site
// filter or a page template.
//
//   htmldump [--url ADDRESS] [--text | --links | --images] FILE
//
// Without an option it prints the body's outer HTML; --text prints the
// body's inner text, --links and --images the absolute address of every link
// or image, one a line, in document order.
#include "html/HtmlDocument.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

namespace {

// Html is the default; the check on the next option refuses a second of --text, --links and
// --images, even the same one twice.
enum class Mode { Html, Text, Links, Images };

// Prints to standard error and returns 2, so the caller can return Usage(...) as the exit status.
int Usage(const std::string &complaint)
{
    std::cerr << "htmldump: " << complaint << "\n"
              << "usage: htmldump [--url ADDRESS] [--text | --links | --images] FILE\n";
    return 2;
}

bool ReadFile(const std::string &path, std::string &text, std::string &error)
{
    std::error_code ec;
    // Checked first because a directory may open as a stream and read as nothing; a failing check
    // only sets ec and counts as not a directory.
    if (std::filesystem::is_directory(path, ec)) {
        error = "is a directory";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        // The open failure's errno gives the reason shown after the file name.
        error = std::strerror(errno);
        return false;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    if (in.bad()) {
        error = "read error";
        return false;
    }
    text = buffer.str();
    return true;
}

std::string FileUrl(const std::string &path)
{
    std::error_code ec;
    std::filesystem::path abs = std::filesystem::absolute(path, ec);
    return "file://" + (ec ? path : abs.lexically_normal().string());
}

void PrintAddresses(const IHTMLElementCollection &items, bool images)
{
    // No count is taken: items are read from 0 upwards until item returns null.
    for (long i = 0;; ++i) {
        CHtmlDispatch item = items.item(i);
        if (item.IsNull())
            break;
        std::cout << (images ? IHTMLImgElement(item).GetHref() : IHTMLAnchorElement(item).GetHref()) << '\n';
    }
}

} // namespace

int main(int argc, char **argv)
{
    Mode mode = Mode::Html;
    std::string url;
    bool haveUrl = false;
    std::string file;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--url") {
            if (i + 1 >= argc)
                return Usage("--url needs an address");
            url = argv[++i];
            haveUrl = true;
        } else if (arg == "--text" || arg == "--links" || arg == "--images") {
            if (mode != Mode::Html)
                return Usage("give only one of --text, --links and --images");
            mode = arg == "--text" ? Mode::Text : arg == "--links" ? Mode::Links : Mode::Images;
        } else if (arg == "--help" || arg == "-h") {
            // Help goes to standard error through Usage but exits with 0.
            Usage("prints a page as quillhtml serialises it");
            return 0;
        } else if (arg.size() > 1 && arg[0] == '-') {
            return Usage("unknown option " + arg);
        } else if (!file.empty()) {
            return Usage("give one file only");
        } else {
            file = arg;
        }
    }
    if (file.empty())
        return Usage("no file given");

    std::string html, error;
    if (!ReadFile(file, html, error)) {
        std::cerr << "htmldump: cannot read " << file << ": " << error << '\n';
        return 1;
    }
    // haveUrl, not the address text, decides, so any address given with --url is used as it
    // stands.
    IHTMLDocument2 doc(ParseHtmlDocument(html, haveUrl ? url : FileUrl(file)));
    switch (mode) {
    case Mode::Html: std::cout << IHTMLElement(doc.GetBody()).GetOuterHTML() << '\n'; break;
    case Mode::Text: std::cout << IHTMLElement(doc.GetBody()).GetInnerText() << '\n'; break;
    case Mode::Links: PrintAddresses(IHTMLElementCollection(doc.GetLinks()), false); break;
    case Mode::Images: PrintAddresses(IHTMLElementCollection(doc.GetImages()), true); break;
    }
    std::cout.flush();
    // Flushing first lets a failed write to standard output, such as a closed pipe, show as exit
    // status 1.
    return std::cout ? 0 : 1;
}
