// Fuzzes the site filters: the input is one page, shown in turn at every kind
// of address of every site, as the browser would hand it over after loading.
// The filter FindFilter chooses reads it; where the result asks for it the
// disc page is fetched (the same input again, at the address the filter
// asked for) and every offered disc is selected. Whatever the page, the
// filters must not crash, and the records they leave must hold together.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "filter/Filter.h"
#include "filter/IMDbFilter.h"
#include "filter/RecordingView.h"
#include "filter/SiteSettings.h"

namespace {

const char *const kAddresses[] = {
    // IMDb: search results, title redirect, movie page, DVD and laserdisc sections
    "http://us.imdb.com/Tfuzzy?alien",
    "http://us.imdb.com/M/multi-search",
    "http://us.imdb.com/Title?0078748",
    "http://us.imdb.com/Details?0078748",
    "http://us.imdb.com/DVD?0078748",
    "http://us.imdb.com/Laserdisc?0078748",
    // The DVD List: results and detail page
    "http://www.thedvdlist.com/TitleResults.CFM",
    "http://www.thedvdlist.com/Detail.CFM?DVD_ID=2040",
    // Laserviews: street dates and catalogue page
    "http://www.laserviews.com/street-date-dvd.html",
    "http://www.laserviews.com/catalog/20455.html",
    // dvdfile.com by host name and by the database server's numeric address
    "http://www.dvdfile.com/disc/DVD-video/database/action.lasso?-recid=1041",
    "http://10.1.1.1/clients/dvdfile/disc/action.lasso?-recid=1041",
    // DVD Empire: the movie page
    "http://www.dvdempire.com/Exec/movie.asp?item_id=4113",
};

// What the browser and the add operation rely on, as the filters' own tests
// check it on the saved pages.
void RequireConsistent(const CMovieFilterInfo &info, bool imdb)
{
    if (info.m_FuzzyMatchTitles.size() != info.m_FuzzyMatchURLs.size() ||
        info.m_DiscMatchNames.size() != info.m_DiscMatchKeys.size())
        std::abort();
    if (info.m_nResult < resultNone || info.m_nResult > resultComplete)
        std::abort();
    // A movie read, or a record complete, has its title.
    if ((info.m_nResult == resultComplete || info.m_nResult == resultMovieDetails) && info.m_strTitle.empty())
        std::abort();
    // IMDb gives every actor a role, blank or not; the shops give roles to
    // the first actors at the most, and audio formats to tracks that have
    // a language.
    if (imdb ? info.m_Roles.size() != info.m_Actors.size()
             : info.m_Roles.size() > info.m_Actors.size() || info.m_AudioFormats.size() > info.m_AudioLanguages.size())
        std::abort();
}

// The record and the discs chained to it: one chained record for each disc
// key, each of the head's disc type and as readable as the head.
void RequireConsistentChain(const CMovieFilterInfo &info, bool imdb)
{
    RequireConsistent(info, imdb);
    size_t chained = 0;
    for (const CMovieFilterInfo *disc = info.m_pNextDisc; disc; disc = disc->m_pNextDisc, ++chained) {
        if (disc->m_strDiscType != info.m_strDiscType)
            std::abort();
        RequireConsistent(*disc, imdb);
    }
    if (chained != info.m_DiscMatchKeys.size())
        std::abort();
}

// One page at one address, the way the browser goes on from it.
void RunAddress(const std::string &address, std::string_view page)
{
    CRecordingView view;
    CMovieFilterInfo info;
    CFilter *filter = nullptr;
    view.LoadPage(address, std::string(page));
    if (!FindFilter(filter, address))
        std::abort(); // every address above belongs to a site
    const bool imdb = dynamic_cast<CIMDbFilter *>(filter) != nullptr;
    try {
        if (filter->ProcessDocument(&view, info)) {
            RequireConsistentChain(info, imdb);
            if (info.m_nResult == resultMovieDetails) {
                for (int format : {0, 1, 2}) { // DVD, laserdisc, none
                    const size_t before = view.m_navigations.size();
                    filter->GetDiscInfo(&view, info, static_cast<Format>(format));
                    if (view.m_navigations.size() > before) {
                        // The disc page: the same input at the address asked for.
                        const std::string next = view.m_navigations.back().m_strURL;
                        view.LoadPage(next, std::string(page));
                        if (FindFilter(filter, next) && filter->ProcessDocument(&view, info))
                            RequireConsistentChain(info, imdb);
                        break;
                    }
                }
            }
            if (info.m_nResult == resultDiscList) {
                const CStringList keys = info.m_DiscMatchKeys;
                for (size_t i = 0; i < keys.size() && i < 8; ++i) {
                    filter->SelectDisc(&view, info, keys[i]);
                    RequireConsistentChain(info, imdb);
                }
            }
        } else if (info.m_nResult != resultNone) {
            std::abort(); // a refused page leaves no result behind
        }
    } catch (const CHtmlDispatchException &) {
        // The document model's automation error passes to the browser, which
        // reports it. The four shop and database filters only ask elements for
        // what they have, so from them it is a fault.
        if (!imdb)
            std::abort();
    }
    if (view.m_messages.size() > 2)
        std::abort(); // one box per page read at the most
    delete filter;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    GetSiteSettings().m_strDVDFileServer = "10.1.1.1";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view page(reinterpret_cast<const char *>(data), size);
    for (const char *address : kAddresses)
        RunAddress(address, page);
    return 0;
}
