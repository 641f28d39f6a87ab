/*
 * Turns the program's settings into retrieval inputs and starts a retrieval in a new web browser
 * window. RetrievalSites lists the sites to consult, less the ignored vendors.
 * RetrievalPreferences and RetrievalAddSettings copy the settings that the retrieval and the
 * collection's add follow. StartRetrieval opens the browser window for the document, sets its
 * update target, disc format and add status, and then runs the title search.
 */
#include "online/Retrieval.h"

#include <QDir>
#include <QMdiSubWindow>
#include <QMessageBox>

#include "gui/ChildFrame.h"
#include "gui/ModalDialog.h"
#include "gui/QtStrings.h"
#include "gui/QuillDoc.h"
#include "gui/QuillFrame.h"
#include "gui/QuillSettings.h"
#include "online/CoverFetcher.h"
#include "online/MiniBrowser.h"
#include "online/MiniBrowserChildFrame.h"
#include "online/SearchBrowser.h"
#include "shell/ConsultationQueue.h"

QStringList RetrievalSites(bool withTmdb)
{
    // The ignored vendors go to the core's site list as std::string; TMDb is checked on its own,
    // because it is added here only when withTmdb asks for it.
    std::vector<std::string> ignored;
    for (const QString &name : QuillSettings().GetIgnoredVendors())
        ignored.push_back(ToStdString(name));
    QStringList sites;
    if (withTmdb && !QuillSettings().IsVendorIgnored(QString::fromLatin1(quill::tmdb::kSiteName)))
        sites.append(QString::fromLatin1(quill::tmdb::kSiteName));
    for (const std::string &site : quill::ConsultationSites(ignored))
        sites.append(ToQString(site));
    return sites;
}

quill::CRetrievalPreferences RetrievalPreferences()
{
    const CQuillSettings &settings = QuillSettings();
    quill::CRetrievalPreferences prefs;
    prefs.singleMatch = settings.GetConsultSingleMatch();
    prefs.autoAdd = settings.GetConsultAutoAdd();
    prefs.markOwned = settings.GetConsultMarkOwned();
    prefs.properties = settings.GetConsultProperties();
    prefs.autoClose = settings.GetConsultAutoClose();
    return prefs;
}

ICatalogue::AddFromInfoSettings RetrievalAddSettings()
{
    ICatalogue::AddFromInfoSettings add;
    add.actorLimit = QuillSettings().GetConsultActorLimitWord();
    add.coverDirectory = ToStdString(QuillSettings().GetSavedCoverDirectory());
    // The cover directory is created up front when one is set; an empty setting creates nothing.
    if (!add.coverDirectory.empty())
        QDir().mkpath(ToQString(add.coverDirectory));
    add.coverCache = &CCoverFetcher::Instance();
    return add;
}

CMiniBrowser *StartRetrieval(CQuillDoc *doc, const CRetrievalRequest &request, QWidget *messageParent)
{
    // A title of spaces only counts as empty.
    if (request.title.trimmed().isEmpty()) {
        ShowNotice(messageParent, QMessageBox::Information, QString(), QString::fromLatin1(quill::kEnterTitleFirst));
        return nullptr;
    }
    IQuillFrame *app = QuillFrame();
    // A missing frame interface, window or browser child frame returns null, and this function
    // shows no message for it.
    CChildFrame *window = app ? app->OpenWindowOfKind(templWebBrowser, doc) : nullptr;
    auto *frame = window ? window->findChild<CMiniBrowserChildFrame *>() : nullptr;
    if (!frame)
        return nullptr;
    frame->SetDocument(doc);
    // The window gets an update target only when at least one id is set; both at -1 leave it
    // adding a new movie.
    if (request.movieid != -1 || request.dvdid != -1)
        frame->SetUpdateTarget(request.movieid, request.dvdid);
    CMiniBrowser *browser = frame->GetBrowser();
    browser->SetDiscFormat(quill::DiscFormatOfMedia(ToStdString(request.media)));
    // Any other status, -1 included, leaves the browser's add status untouched.
    if (request.status == 0)
        browser->SetAddAsOwned();
    else if (request.status == 1)
        browser->SetAddAsOrdered();
    else if (request.status == 2)
        browser->SetAddToWishlist();
    SearchForMovieIn(browser, request.site, request.title);
    return browser;
}
