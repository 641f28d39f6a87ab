// The filter of no particular site: it reads the schema.org records a page
// embeds (see filter/StructuredRecord.h). It gets its turn after the site
// filters, on pages no site filter read, so the filters of old page shapes
// keep their pages and today's pages still give a record.
#pragma once

#include <string>

#include "filter/Filter.h"

class QUILLFILTER_API CStructuredFilter : public CFilter {
public:
    // Claims no address: the next page goes back to FindFilter.
    bool IsSiteURL(const std::string &) override { return false; }
    // A Movie record replaces the record and completes it. Without one, a
    // disc's Product record gives the record its list price and release
    // studio (and its title when it has none), completing it. FALSE, with
    // the record untouched, for a page with neither.
    bool ProcessDocument(CHtmlView *view, CMovieFilterInfo &info) override;
    // The record is complete as read: there is no disc page to fetch.
    int GetDiscInfo(CHtmlView *, CMovieFilterInfo &, Format) override { return 0; }
};
