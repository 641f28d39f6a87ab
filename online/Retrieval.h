// Starting automatic retrieval from the program's commands, and the
// settings the retrieval and the collection's add follow.
#pragma once

#include <QString>
#include <QStringList>

#include "db/Catalogue.h"
#include "shell/BrowserRetrieval.h"

class CMiniBrowser;
class CQuillDoc;
class QWidget;

// What a caller asks the browser to find.
struct CRetrievalRequest {
    QString site;      // vendor name of the information site
    QString title;     // searched for
    long movieid = -1; // both -1: add a new movie
    long dvdid = -1;
    QString media;   // media name of the disc: picks the disc page (DVD, laserdisc, none)
    int status = -1; // a new disc's status: 0 owned, 1 ordered, 2 wishlist, -1 none chosen
};

// Opens a web browser window for the document, sets its mode and runs the
// site's title search there. Null when nothing was opened: an empty title
// ("Please enter a movie title first.") or no document (the command failed;
// both are told to the user).
CMiniBrowser *StartRetrieval(CQuillDoc *doc, const CRetrievalRequest &request, QWidget *messageParent = nullptr);

// The information sites the user may consult (vendor names), less the
// vendors the settings ignore; TMDb first when it is wanted (the
// consultation queue wants it only with a key to ask it with).
QStringList RetrievalSites(bool withTmdb = true);

// The preferences of the program's settings.
quill::CRetrievalPreferences RetrievalPreferences();
// What the collection's add takes from the settings: the actor limit, the
// cover directory and the program's cover cache.
ICatalogue::AddFromInfoSettings RetrievalAddSettings();
