// Machine-readable records that pages embed for search engines: JSON-LD
// blocks (<script type="application/ld+json">) holding schema.org objects.
// A Movie (also TVSeries, or a VideoObject carrying a Movie) describes the
// movie; a Product with a bar code describes a disc a shop sells. Anything
// else, and any block that is malformed, too long or too deep, is passed over.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "filter/MovieFilterInfo.h"
#include "filter/QuillFilterApi.h"
#include "html/HtmlDocument.h"

namespace quill::structured {

// What a shop's Product record says about a disc.
struct ProductOffer {
    std::string name;
    std::string brand;
    std::string gtin;
    double price = -1; // -1: none given
};

// What the blocks of one page hold: the first Movie and the first Product.
struct PageRecords {
    bool hasMovie = false;
    CMovieFilterInfo movie; // filled when hasMovie
    bool hasProduct = false;
    ProductOffer product;
};

// The texts of the page's JSON-LD blocks, in page order.
QUILLFILTER_API std::vector<std::string> JsonLdBlocks(const IHTMLDocument2 &doc);
// Reads one block into `records`, keeping what an earlier block found.
// `pageUrl` resolves relative addresses.
QUILLFILTER_API void ReadJsonLd(std::string_view text, const std::string &pageUrl, PageRecords &records);

// Keeps an original title that differs from the title: the record has no
// field of its own for it, so it goes into the notes.
QUILLFILTER_API void NoteOriginalTitle(CMovieFilterInfo &info, const std::string &original);

// An ISO 8601 duration ("PT2H2M", "PT122M", "P0DT1H30M0S") in whole minutes;
// -1 when the text is not one.
QUILLFILTER_API int IsoDurationMinutes(std::string_view text);
// Character references and the common named entities decoded ("&apos;",
// "&amp;", "&#233;", "&#xE9;"); anything else is left as written.
QUILLFILTER_API std::string DecodeEntities(std::string_view text);

} // namespace quill::structured
