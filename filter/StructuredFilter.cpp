/*
 * Reads a page's JSON-LD blocks in document order until one yields a Movie, which replaces the
 * whole record. Without a Movie, the first Product with a bar code adds a title, list price and
 * studio to whatever the record already holds.
 */
#include "filter/StructuredFilter.h"

#include <utility>

#include "filter/HtmlView.h"
#include "filter/StructuredRecord.h"

bool CStructuredFilter::ProcessDocument(CHtmlView *view, CMovieFilterInfo &info)
{
    if (!view)
        return false;
    IHTMLDocument2 doc(view->GetHtmlDocument());
    if (doc.IsNull())
        return false;
    const std::string url = doc.GetUrl();
    quill::structured::PageRecords records;
    for (const std::string &block : quill::structured::JsonLdBlocks(doc)) {
        quill::structured::ReadJsonLd(block, url, records);
        // The first movie found wins; later blocks are not parsed.
        if (records.hasMovie)
            break;
    }
    if (records.hasMovie) {
        info = std::move(records.movie);
        info.m_nResult = resultComplete;
        return true;
    }
    if (!records.hasProduct)
        return false;
    const quill::structured::ProductOffer &offer = records.product;
    // A title already set by a site filter is kept; the product name only fills a record that has
    // none.
    if (info.m_strTitle.empty()) {
        if (offer.name.empty())
            return false; // a price and a brand alone describe no disc
        ProcessTitle(offer.name, info);
    }
    // A price of zero or below leaves the record's price as it was.
    if (offer.price > 0)
        info.m_fMSRP = static_cast<float>(offer.price);
    if (!offer.brand.empty())
        info.m_strDVDStudio = offer.brand;
    info.m_nResult = resultComplete;
    return true;
}
