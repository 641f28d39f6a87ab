// IMDb, the Internet Movie Database: search results, movie pages and the
// site's DVD and laserdisc sections, several pages per movie.
//
// The movie page fills the movie part of the record and remembers the links
// to the disc sections; the browser then loads the DVD or laserdisc section
// (GetDiscInfo), whose discs become a disc list with one chained record each,
// and the disc the user picks (SelectDisc) fills the disc part.
#pragma once

#include <string>

#include "filter/Filter.h"

class QUILLFILTER_API CIMDbFilter : public CFilter {
public:
    // Whether the address is of this site, by the settings; FindFilter asks
    // this without making a filter.
    static bool IsSiteAddress(const std::string &url);

    bool IsSiteURL(const std::string &url) override { return IsSiteAddress(url); }
    bool ProcessDocument(CHtmlView *view, CMovieFilterInfo &info) override;
    // Navigates to the DVD or laserdisc section found on the movie page;
    // 0 when that link is empty or the format is neither.
    int GetDiscInfo(CHtmlView *view, CMovieFilterInfo &info, Format format) override;
    // "0", "1", ...: the DVD of that H3 section of the page shown; "L0",
    // "L1", ...: the laserdisc of that number. 0 when the page has no such disc.
    int SelectDisc(CHtmlView *view, CMovieFilterInfo &info, const std::string &key) override;
    // Fills the disc part from the laserdisc with that number (decimal) of
    // the laserdisc section shown; 0 when there is none.
    virtual int ProcessLaserdiscPage(CHtmlView *view, CMovieFilterInfo &info, const std::string &number);

    // Titles and studio names come out of addresses and markup: cuts at
    // "&&", turns "+" and "_" into blanks, "&amp;" into "&" and "%dd" (two
    // decimal digits, read as hex) into that byte.
    static void CleanTitle(std::string &text);
    // Removes every "<...>" stretch; nested "<" need their own ">".
    static void StripTags(std::string &text);
    // Appends every line that is ended by a line break and holds more than
    // blanks, with its leading blanks and tabs skipped.
    static void SplitLines(const std::string &text, CStringList &lines);
};
