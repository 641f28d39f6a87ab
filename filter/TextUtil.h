// Text helpers shared by quillfilter and the program: percent-encoding of
// query values and internal addresses, HTML escaping, splitting of delimited
// lines and lenient reading of flags and numbers out of free text. They work
// on bytes; UTF-8 text passes through them byte by byte.
#pragma once

#include <string>

#include "filter/QuillFilterApi.h"

// Letters, digits and - _ . ! ~ * ' ( ) stay; every other byte becomes "%xx"
// in lower-case hex, so a UTF-8 character of several bytes becomes several
// escapes ("é" -> "%c3%a9"). A null input gives an empty output.
QUILLFILTER_API std::string &EncodeURI(const char *input, std::string &output);
// "%xx" becomes the byte xx (a non-hex digit counts as 0); everything else,
// "+" included, is copied. An escape cut short by the end of the input ends
// the decoding and is dropped; a decoded zero byte ends the text.
QUILLFILTER_API std::string &DecodeURI(const char *input, std::string &output);
// " & < > become entities; every other byte passes unchanged.
QUILLFILTER_API std::string &EncodeHTML(const char *input, std::string &output);

// Splits a line at `separator` into trimmed fields appended to `fields`.
// A single or double quote opens a quoted part only where a field begins
// (after blanks); elsewhere, as in "Child's Play", it is text. Inside quotes
// separators are text and a doubled quote stands for one ("Say ""when""");
// a quote that never closes is text. Outside quotes a backslash makes the
// next character text and stays. Quotes that are a field's very ends go.
// A line of nothing but blanks adds nothing. The line is left as it was.
// Returns 1.
QUILLFILTER_API int ParseLine(char *line, char separator, CStringList &fields);
QUILLFILTER_API int ParseLine(const std::string &line, char separator, CStringList &fields);

// True when the text starts with "1", "Y" or "y".
QUILLFILTER_API bool ParseBool(const std::string &text);
// The first run of decimal digits anywhere in the text; 0 when there is none.
QUILLFILTER_API long ParseValueLong(const std::string &text);
// The first run of "0123456789.," read as a number with "." as the decimal
// point, stopping at the first character that cannot continue it.
QUILLFILTER_API double ParseValueDouble(const std::string &text);
// Removes every item that is exactly "and".
QUILLFILTER_API void SanitizeList(CStringList &list);

// Small string helpers the filters and vendors share.
namespace quilltext {
inline constexpr const char *kWhiteSpace = " \t\r\n";

QUILLFILTER_API std::string TrimLeft(const std::string &text, const char *chars = kWhiteSpace);
QUILLFILTER_API std::string TrimRight(const std::string &text, const char *chars = kWhiteSpace);
QUILLFILTER_API std::string Trim(const std::string &text, const char *chars = kWhiteSpace);
// ASCII case folding only: bytes of 128 and above are left alone.
QUILLFILTER_API std::string ToLower(std::string text);
QUILLFILTER_API std::string ToUpper(std::string text);
QUILLFILTER_API bool EqualsNoCase(const std::string &a, const std::string &b);
// Replaces every occurrence of `from` (not empty) by `to`, scanning forward.
QUILLFILTER_API std::string ReplaceAll(std::string text, const std::string &from, const std::string &to);
// The code point whose UTF-8 form starts at `pos` and the form's length;
// length 0 where the bytes are no UTF-8 (overlong forms and surrogates
// included).
QUILLFILTER_API char32_t DecodeUtf8(const std::string &text, size_t pos, size_t &length);
// Appends the UTF-8 form of a code point.
QUILLFILTER_API void AppendUtf8(std::string &out, char32_t codePoint);
} // namespace quilltext
