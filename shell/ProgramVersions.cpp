/*
 * Builds the about box's text. It formats dotted version strings into four parts and reads a
 * shared library's version from the suffix of its resolved file name. It accepts only http or
 * https addresses for the product link, a check SupportForumAddress also builds on.
 */
#include "shell/ProgramVersions.h"

#include <cctype>
#include <filesystem>

#include "db/TextFormat.h"
#include "filter/TextUtil.h"

const char *const kProgramName = "DVD Quill";

std::string FormatFileVersion(const std::string &dotted)
{
    long parts[4] = {0, 0, 0, 0};
    size_t pos = 0;
    for (int i = 0; i < 4; ++i) {
        if (pos >= dotted.size() || !std::isdigit(static_cast<unsigned char>(dotted[pos]))) {
            if (i == 0)
                return {};
            break;
        }
        long value = 0;
        while (pos < dotted.size() && std::isdigit(static_cast<unsigned char>(dotted[pos]))) {
            value = value * 10 + (dotted[pos++] - '0');
            if (value > 0xFFFF)
                return {};
        }
        parts[i] = value;
        if (pos >= dotted.size() || dotted[pos] != '.')
            break;
        ++pos;
    }
    return quill::StrFormat("%ld.%ld.%ld.%ld", parts[0], parts[1], parts[2], parts[3]);
}

std::string LibraryFileVersion(const std::string &path)
{
    std::error_code error;
    const std::filesystem::path file = std::filesystem::canonical(path, error);
    if (error)
        return {};
    const std::string name = file.filename().string();
    const size_t so = name.find(".so.");
    // The version is whatever follows the first ".so.", so an unversioned name such as
    // libquillfilter.so gives an empty text.
    return so == std::string::npos ? std::string() : FormatFileVersion(name.substr(so + 4));
}

std::string AboutVersionText(const std::string &programVersion) { return "Version " + programVersion; }

std::vector<AboutFileRow> MakeAboutFileRows(const std::string &programVersion, const std::string &filterLibraryPath,
                                            const std::string &htmlLibraryPath)
{
    return {
        {"quill", FormatFileVersion(programVersion)},
        {"libquillfilter.so", LibraryFileVersion(filterLibraryPath)},
        {"libquillhtml.so", LibraryFileVersion(htmlLibraryPath)},
    };
}

std::string AboutLinkAddress(const std::string &setting)
{
    const std::string address = quilltext::Trim(setting);
    std::string scheme;
    // The scheme is the text before the first colon, lowered; with no colon it is the whole
    // address and fails the test. A passing address is returned trimmed but with its own case.
    for (char c : address.substr(0, address.find(':')))
        scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if ((scheme == "http" || scheme == "https") && address.compare(scheme.size(), 3, "://") == 0 &&
        address.size() > scheme.size() + 3)
        return address;
    return {};
}
