// What the about box says about the program and the two libraries beside it.
//
// Errors: pure decisions on values; nothing here throws.
#pragma once

#include <string>
#include <vector>

extern const char *const kProgramName; // "DVD Quill"

// A version as four 16-bit parts, "%d.%d.%d.%d": "0.1" gives "0.1.0.0".
// Empty when the text does not start with a number or a part is too large.
std::string FormatFileVersion(const std::string &dotted);

// The version a shared library's file carries in its name, symbolic links
// followed: ".../libquillfilter.so" -> "libquillfilter.so.0.1.0" gives
// "0.1.0.0". Empty when the file is missing or its name has no version.
std::string LibraryFileVersion(const std::string &path);

// "Version " and the program's version as the build gives it.
std::string AboutVersionText(const std::string &programVersion);

struct AboutFileRow {
    std::string file;
    std::string version; // empty when it cannot be read
};
// The three rows of the file list: the program with its build version and
// each library with the version of the file the program has loaded.
std::vector<AboutFileRow> MakeAboutFileRows(const std::string &programVersion, const std::string &filterLibraryPath,
                                            const std::string &htmlLibraryPath);

// The product's web address as the about box links it: only an http or
// https address is offered to the desktop to open; anything else gives "".
std::string AboutLinkAddress(const std::string &setting);
