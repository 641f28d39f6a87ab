/*
 * Extracts a movie record or a product offer from the schema.org JSON-LD a page embeds.
 * JsonLdBlocks collects the text of each SCRIPT element typed application/ld+json. ReadJsonLd
 * parses one block and walks it with Visit, which fills a PageRecords shared across blocks and
 * stops once a Movie is read. ReadMovie and ReadProduct turn one node into fields, passing each
 * text through DecodeEntities and Trim.
 */
#include "filter/StructuredRecord.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "filter/JsonAccess.h"
#include "filter/TextUtil.h"

namespace quill::structured {

using quill::json::Json;
using quill::json::YearOf;

namespace {

// Entities may name what is no character: those read as U+FFFD.
void AppendUtf8(std::string &out, unsigned long cp)
{
    // Zero, values past U+10FFFF and UTF-16 surrogate halves are not characters, so each becomes
    // U+FFFD; "&#xD800;" gives U+FFFD.
    if (cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        cp = 0xFFFD;
    quilltext::AppendUtf8(out, static_cast<char32_t>(cp));
}

struct NamedEntity {
    const char *name;
    unsigned long cp;
};
// Only these names decode; any other named entity, such as "&hearts;", stays in the text as
// written.
constexpr NamedEntity kEntities[] = {
    {"amp", '&'},      {"lt", '<'},       {"gt", '>'},       {"quot", '"'},      {"apos", '\''},
    {"nbsp", 0xA0},    {"ndash", 0x2013}, {"mdash", 0x2014}, {"hellip", 0x2026}, {"rsquo", 0x2019},
    {"lsquo", 0x2018}, {"rdquo", 0x201D}, {"ldquo", 0x201C}, {"eacute", 0xE9},   {"egrave", 0xE8},
    {"aacute", 0xE1},  {"agrave", 0xE0},  {"ouml", 0xF6},    {"auml", 0xE4},     {"uuml", 0xFC},
    {"szlig", 0xDF},   {"ccedil", 0xE7},  {"ntilde", 0xF1},  {"copy", 0xA9},     {"reg", 0xAE},
};

// The kinds of record, by the last segment of "@type" ("Movie" and
// "http://schema.org/Movie" alike).
bool HasType(const Json &node, const char *type)
{
    auto matches = [type](const Json &t) {
        if (!t.is_string())
            return false;
        const std::string &s = t.get_ref<const std::string &>();
        const size_t slash = s.find_last_of("/:#");
        return (slash == std::string::npos ? s : s.substr(slash + 1)) == type;
    };
    const Json &t = quill::json::Member(node, "@type");
    // An array of types matches when any one of its entries does.
    if (t.is_array())
        return std::any_of(t.begin(), t.end(), matches);
    return matches(t);
}

// A TVSeries is read into the same movie record.
bool IsMovie(const Json &node) { return HasType(node, "Movie") || HasType(node, "TVSeries"); }

std::string Clean(const std::string &text) { return quilltext::Trim(DecodeEntities(text)); }

std::string CleanText(const Json &node, const char *key) { return Clean(quill::json::Text(node, key)); }

// A value that may stand alone or in an array.
template <typename F>
void ForEach(const Json &value, F &&f)
{
    // A null value calls f no times. Any other value that is not an array, an object included, is
    // passed once.
    if (value.is_array()) {
        for (const Json &item : value)
            f(item);
    } else if (!value.is_null()) {
        f(value);
    }
}

// Names of persons given as objects, plain texts or arrays of either. With
// `personsOnly`, objects must say they are a Person (creators mix in
// companies).
CStringList Names(const Json &value, bool personsOnly)
{
    CStringList names;
    ForEach(value, [&](const Json &item) {
        std::string name;
        if (item.is_string())
            name = personsOnly ? std::string() : Clean(item.get_ref<const std::string &>());
        else if (!personsOnly || HasType(item, "Person"))
            name = CleanText(item, "name");
        // Duplicates keep their first position: a director listed twice appears once.
        if (!name.empty() && std::find(names.begin(), names.end(), name) == names.end())
            names.push_back(name);
    });
    return names;
}

std::string FirstName(const Json &value)
{
    std::string name;
    ForEach(value, [&](const Json &item) {
        // Only the first item that gives a non-empty name counts; an item with an empty name lets
        // the next one try.
        if (name.empty())
            name = item.is_string() ? Clean(item.get_ref<const std::string &>()) : CleanText(item, "name");
    });
    return name;
}

// "image" is an address, an ImageObject with "url", or an array of either.
std::string ImageAddress(const Json &value)
{
    std::string url;
    ForEach(value, [&](const Json &item) {
        if (url.empty())
            url = item.is_string() ? Clean(item.get_ref<const std::string &>()) : CleanText(item, "url");
    });
    return url;
}

// False for a record without a name: it names no movie.
bool ReadMovie(const Json &node, const std::string &pageUrl, CMovieFilterInfo &info)
{
    // Starts from a reset record, so fields this node lacks do not carry over from a movie read
    // earlier.
    info.Reset();
    info.m_strTitle = CleanText(node, "name");
    NoteOriginalTitle(info, FirstName(quill::json::Member(node, "alternateName")));
    info.m_strYear = YearOf(CleanText(node, "datePublished"));
    info.m_strRating = CleanText(node, "contentRating");
    // The duration text is not cleaned; the parser needs 'P' as its very first character.
    info.m_nRuntime = IsoDurationMinutes(quill::json::Text(node, "duration"));
    info.m_Categories = Names(quill::json::Member(node, "genre"), false);
    info.m_Directors = Names(quill::json::Member(node, "director"), false);
    info.m_Actors = Names(quill::json::Member(node, "actor"), false);
    // Creators mix people and companies, so only objects typed Person count as writers.
    info.m_Writers = Names(quill::json::Member(node, "creator"), true);
    info.m_strSynopsis = CleanText(node, "description");
    info.m_strCountry = FirstName(quill::json::Member(node, "countryOfOrigin"));
    info.m_strStudio = FirstName(quill::json::Member(node, "productionCompany"));
    const std::string image = ImageAddress(quill::json::Member(node, "image"));
    // A relative image address is resolved against the page's address.
    if (!image.empty())
        info.m_strCoverArtURL = ResolveHtmlUrl(pageUrl, image);
    // The fields are filled even without a name; the false result only stops Visit from counting
    // the record as a movie.
    return !info.m_strTitle.empty();
}

bool ReadProduct(const Json &node, ProductOffer &offer)
{
    // The first non-empty code in this order is kept.
    for (const char *key : {"gtin13", "gtin12", "gtin"}) {
        offer.gtin = CleanText(node, key);
        if (!offer.gtin.empty())
            break;
    }
    if (offer.gtin.empty())
        return false; // not a disc with a bar code: some other thing the shop sells
    offer.name = CleanText(node, "name");
    offer.brand = FirstName(quill::json::Member(node, "brand"));
    ForEach(quill::json::Member(node, "offers"), [&](const Json &item) {
        // Once any offer has given a valid price, every later key and offer is skipped. Within
        // each offer, "price" is tried before "lowPrice".
        for (const char *key : {"price", "lowPrice"}) {
            if (offer.price >= 0)
                return;
            const Json &price = quill::json::Member(item, key);
            if (price.is_number())
                offer.price = price.get<double>();
            else if (price.is_string()) {
                // schema.org prices are plain decimals ("19.99"); anything else is no price.
                const std::string &text = price.get_ref<const std::string &>();
                char *end = nullptr;
                // strtod must consume the whole text: "19.99" gives 19.99, while "19.99 USD" and
                // "$19.99" both give -1.
                offer.price = text.empty() ? -1 : std::strtod(text.c_str(), &end);
                if (end && *end != '\0')
                    offer.price = -1;
            }
            // Also rejects NaN, because the comparison is false, and any amount of ten million or
            // more.
            if (!(offer.price >= 0 && offer.price < 1e7))
                offer.price = -1;
        }
    });
    return true;
}

// Looks at one node and the nodes it groups: an array, "@graph", and the
// Movie a VideoObject is about.
void Visit(const Json &node, const std::string &pageUrl, PageRecords &records, int depth)
{
    // Depths 0 to 4 are read, which bounds recursion through nested arrays and @graph. Once a
    // movie is found, nothing more is read, so the first Movie in document order wins.
    if (depth > 4 || records.hasMovie)
        return;
    if (node.is_array()) {
        for (const Json &item : node)
            Visit(item, pageUrl, records, depth + 1);
        return;
    }
    if (!node.is_object())
        return;
    // A movie node is not searched further. A nameless one leaves hasMovie false, so the search
    // goes on, and a later movie overwrites the partial record.
    if (IsMovie(node)) {
        records.hasMovie = ReadMovie(node, pageUrl, records.movie);
        return;
    }
    // A Product without a bar code leaves hasProduct false, so a later Product can still be read.
    if (!records.hasProduct && HasType(node, "Product"))
        records.hasProduct = ReadProduct(node, records.product);
    // A Product node's @graph is searched as well.
    Visit(quill::json::Member(node, "@graph"), pageUrl, records, depth + 1);
    if (HasType(node, "VideoObject")) {
        // Each member of a VideoObject whose key does not start with '@' is checked one level
        // deep, alone or as an array, for a movie it describes.
        for (const auto &[key, value] : node.items()) {
            if (key.empty() || key[0] == '@')
                continue;
            ForEach(value, [&](const Json &inner) {
                if (!records.hasMovie && IsMovie(inner))
                    records.hasMovie = ReadMovie(inner, pageUrl, records.movie);
            });
        }
    }
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() &&
           quilltext::EqualsNoCase(std::string(text.substr(0, prefix.size())), std::string(prefix));
}

// Whether the start tag of a SCRIPT element declares JSON-LD.
bool IsJsonLdScript(const std::string &outerHtml)
{
    // Only the start tag is examined, so "type=" inside the script body cannot match. Without any
    // '>', the whole text is used.
    const size_t end = outerHtml.find('>');
    const std::string tag = quilltext::ToLower(outerHtml.substr(0, end));
    const size_t type = tag.find("type=");
    if (type == std::string::npos)
        return false;
    std::string_view value(tag);
    value.remove_prefix(type + 5);
    // The opening quote is optional, so quoted and unquoted values both match. Text after the
    // prefix, such as parameters, is allowed.
    if (!value.empty() && (value[0] == '"' || value[0] == '\''))
        value.remove_prefix(1);
    return StartsWithNoCase(value, "application/ld+json");
}

} // namespace

std::string DecodeEntities(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        if (text[i] != '&') {
            out += text[i++];
            continue;
        }
        const size_t semi = text.find(';', i + 1);
        // A ';' more than 12 characters on is too far for an entity, so the '&' is copied as text
        // ("&amp;" has semi - i = 4).
        if (semi == std::string_view::npos || semi - i > 12) {
            out += text[i++];
            continue;
        }
        const std::string_view name = text.substr(i + 1, semi - i - 1);
        bool decoded = false;
        // A numeric reference is '#' followed by decimal digits, or "#x"/"#X" followed by hex
        // digits.
        if (name.size() > 1 && name[0] == '#') {
            const bool hex = name[1] == 'x' || name[1] == 'X';
            const std::string_view digits = name.substr(hex ? 2 : 1);
            unsigned long cp = 0;
            // At most 8 digits keeps cp within range of unsigned long; AppendUtf8 then replaces
            // anything above U+10FFFF.
            bool ok = !digits.empty() && digits.size() <= 8;
            for (char c : digits) {
                const int d = c >= '0' && c <= '9'          ? c - '0'
                              : hex && c >= 'a' && c <= 'f' ? c - 'a' + 10
                              : hex && c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                            : -1;
                if (d < 0) {
                    ok = false;
                    break;
                }
                // "#x2014" gives 0x2014 and "#8212" gives 8212, which is the same character.
                cp = cp * (hex ? 16 : 10) + static_cast<unsigned long>(d);
            }
            if (ok) {
                AppendUtf8(out, cp);
                decoded = true;
            }
        } else {
            for (const NamedEntity &e : kEntities) {
                if (name == e.name) {
                    AppendUtf8(out, e.cp);
                    decoded = true;
                    break;
                }
            }
        }
        // An unknown or malformed entity keeps its '&', and scanning resumes right after it, so
        // its name is copied literally.
        if (decoded) {
            i = semi + 1;
        } else {
            out += text[i++];
        }
    }
    return out;
}

void NoteOriginalTitle(CMovieFilterInfo &info, const std::string &original)
{
    // Replaces any notes already present. An empty original, or one equal to the title, leaves the
    // notes unchanged.
    if (!original.empty() && original != info.m_strTitle)
        info.m_strNotes = "Original title: " + original;
}

int IsoDurationMinutes(std::string_view text)
{
    // Reads only ISO 8601 durations that start with 'P'; -1 means the text could not be read.
    if (text.empty() || text[0] != 'P')
        return -1;
    long long minutes = 0;
    bool inTime = false, any = false;
    for (size_t i = 1; i < text.size();) {
        // 'T' switches from the date part to the time part once. A second 'T' is not a digit, so
        // it fails below.
        if (text[i] == 'T' && !inTime) {
            inTime = true;
            ++i;
            continue;
        }
        long long n = 0;
        size_t start = i;
        // At most 6 digits per number. A longer run ends the number there, the next digit is then
        // taken as the unit, and the duration fails.
        while (i < text.size() && text[i] >= '0' && text[i] <= '9' && i - start < 6)
            n = n * 10 + (text[i++] - '0');
        // A number with no unit after it (text ending early) fails.
        if (i == start || i >= text.size())
            return -1;
        // The fraction's digits are skipped and only the whole seconds count.
        if (text[i] == '.' || text[i] == ',') { // a fraction, only sensible on seconds
            while (++i < text.size() && text[i] >= '0' && text[i] <= '9') {
            }
            if (i >= text.size() || text[i] != 'S')
                return -1;
        }
        // Years, months and weeks are rejected. "PT2H16M30S" gives 120 + 16 + 0 = 136, and
        // "P1DT1H" gives 1440 + 60 = 1500.
        const char unit = text[i++];
        if (!inTime && unit == 'D')
            minutes += n * 24 * 60;
        else if (inTime && unit == 'H')
            minutes += n * 60;
        else if (inTime && unit == 'M')
            minutes += n;
        else if (inTime && unit == 'S')
            minutes += n / 60;
        else
            return -1;
        any = true;
    }
    // A bare "P" or "PT" gives -1, as does any total above 100000 minutes.
    if (!any || minutes > 100000)
        return -1;
    return static_cast<int>(minutes);
}

std::vector<std::string> JsonLdBlocks(const IHTMLDocument2 &doc)
{
    std::vector<std::string> blocks;
    IHTMLElementCollection all(doc.GetAll());
    for (long i = 0;; ++i) {
        IHTMLElement element(all.item(i));
        if (element.IsNull())
            break;
        // Keeps the script's inner markup, which is the JSON text handed to ReadJsonLd.
        if (element.GetTagName() == "SCRIPT" && IsJsonLdScript(element.GetOuterHTML()))
            blocks.push_back(element.GetInnerHTML());
    }
    return blocks;
}

void ReadJsonLd(std::string_view text, const std::string &pageUrl, PageRecords &records)
{
    const Json root = quill::json::Parse(text);
    // Text that does not parse leaves the records as they were.
    if (!root.is_discarded())
        Visit(root, pageUrl, records, 0);
}

} // namespace quill::structured
