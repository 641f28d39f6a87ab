// htmldump: shows a page the way the filters and templates see it.
//
//   htmldump [--url ADDRESS] [--text | --links | --images] FILE
//
// Without a choice it prints the body's outer HTML as quillhtml writes it;
// --text prints the body's inner text, --links and --images the absolute
// address of every link or image, one a line, in document order. ADDRESS is
// the page's address for resolving relative ones (default: the file's own).
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "html/HtmlDocument.h"

namespace {

constexpr const char *kUsage = "usage: htmldump [--url ADDRESS] [--text | --links | --images] FILE\n";
constexpr std::uintmax_t kMaxPage = std::uintmax_t(256) << 20;

enum class Show { Html, Text, Links, Images };

int Fail(const std::string &message, int status)
{
    std::cerr << "htmldump: " << message << '\n';
    return status;
}

bool ReadFile(const std::string &path, std::string &text, std::string &error)
{
    std::error_code ec;
    auto status = std::filesystem::status(path, ec);
    if (ec || !std::filesystem::exists(status)) {
        error = "cannot read " + path + ": no such file";
        return false;
    }
    if (!std::filesystem::is_regular_file(status)) {
        error = "cannot read " + path + ": not a regular file";
        return false;
    }
    auto size = std::filesystem::file_size(path, ec);
    if (!ec && size > kMaxPage) {
        error = "cannot read " + path + ": larger than 256 MB, not a page";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read " + path + ": " + std::strerror(errno);
        return false;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    if (in.bad()) {
        error = "cannot read " + path + ": read error";
        return false;
    }
    text = buffer.str();
    return true;
}

}  // namespace

int main(int argc, char **argv)
{
    std::string url;
    std::string file;
    bool haveUrl = false;
    Show show = Show::Html;
    int choices = 0;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "-h" || arg == "--help") {
            std::cout << kUsage;
            return 0;
        } else if (arg == "--url") {
            if (i + 1 >= argc)
                return Fail("--url needs an address\n" + std::string(kUsage), 2);
            url = argv[++i];
            haveUrl = true;
        } else if (arg.rfind("--url=", 0) == 0) {
            url = arg.substr(6);
            haveUrl = true;
        } else if (arg == "--text" || arg == "--links" || arg == "--images") {
            show = arg == "--text" ? Show::Text : arg == "--links" ? Show::Links : Show::Images;
            ++choices;
        } else if (arg.size() > 1 && arg[0] == '-') {
            return Fail("unknown option " + arg + "\n" + kUsage, 2);
        } else if (file.empty()) {
            file = arg;
        } else {
            return Fail("only one file at a time\n" + std::string(kUsage), 2);
        }
    }
    if (file.empty())
        return Fail(std::string("no file given\n") + kUsage, 2);
    if (choices > 1)
        return Fail(std::string("--text, --links and --images exclude each other\n") + kUsage, 2);

    std::string page;
    std::string error;
    if (!ReadFile(file, page, error))
        return Fail(error, 1);
    if (!haveUrl)
        url = "file://" + std::filesystem::absolute(file).lexically_normal().string();

    IHTMLDocument2 doc(CreateHtmlDocument(page, url));
    switch (show) {
    case Show::Html:
        std::cout << IHTMLElement(doc.GetBody()).GetOuterHTML() << '\n';
        break;
    case Show::Text:
        std::cout << IHTMLElement(doc.GetBody()).GetInnerText() << '\n';
        break;
    case Show::Links:
    case Show::Images: {
        IHTMLElementCollection items(show == Show::Links ? doc.GetLinks() : doc.GetImages());
        for (long i = 0;; ++i) {
            CHtmlDispatch item = items.item(i);
            if (item.IsNull())
                break;
            std::cout << (show == Show::Links ? IHTMLAnchorElement(item).GetHref() : IHTMLImgElement(item).GetSrc())
                      << '\n';
        }
        break;
    }
    }
    std::cout.flush();
    return std::cout ? 0 : Fail("cannot write the output", 1);
}
