// Pieces the IMDb filter's page readers share (internal to quillfilter).
#pragma once

#include <string>

#include "filter/IMDbFilter.h"

namespace quill::imdb {
inline bool Contains(const std::string &text, const char *marker) { return text.find(marker) != std::string::npos; }

std::string BodyHtml(const IHTMLDocument2 &doc);
// The address of the page's cover: the first image (or the last, with
// `last`) of the site's cover folders or of the Amazon.com shop, and with
// `posters` of its poster folder. Empty when there is none.
std::string CoverImage(const IHTMLDocument2 &doc, bool posters, bool last);

// The digits standing at `pos` (none when another character stands there).
std::string DigitsAt(const std::string &text, size_t pos);
// The first run of digits at or after `pos`; empty when there is none.
std::string FirstDigitRun(const std::string &text, size_t pos = 0);
// The text from `pos` up to the next `stop` or the end.
std::string TextUpTo(const std::string &text, size_t pos, char stop);
// A run of digits as a number, 0 for none, held at INT_MAX when too long.
int DigitsValue(const std::string &digits);
// The run of "0123456789." after the first "$" at or after `pos`, as an
// amount; false when there is no "$".
bool ReadPrice(const std::string &text, size_t pos, float &price);

// The DVD and laserdisc section pages: each fills the disc list, the chain
// and the head record's result.
void ReadDvdSectionPage(CIMDbFilter &filter, CHtmlView *view, const IHTMLDocument2 &doc, CMovieFilterInfo &info);
void ReadLaserdiscSectionPage(CIMDbFilter &filter, CHtmlView *view, const IHTMLDocument2 &doc, CMovieFilterInfo &info);
} // namespace quill::imdb
