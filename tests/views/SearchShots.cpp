// Pictures of the search dialog's pages, a result window and the actor
// list editor over a small collection (run under Xvfb: searchshots OUTDIR).
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QSettings>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include "ProgramTestPlace.h"
#include "SampleDiscs.h"
#include "app/MainFrame.h"
#include "app/QuillApp.h"
#include "db/QuillDatabase.h"
#include "gui/QtStrings.h"
#include "gui/QuillDoc.h"
#include "views/FindMovieDialog.h"
#include "views/ListEditorWindowView.h"

namespace {

// Builds the sample collection at path and returns false as soon as creating, opening or adding
// any disc fails. AddSampleDisc signals a failed disc with -1.
bool MakeCollection(const QString &path)
{
    // The same quiet object is handed to the file creation and to the opened database, so both
    // report through it.
    CSilentMessages quiet;
    if (!CQuillDatabase::CreateCollection(ToStdString(path), quiet))
        return false;
    CQuillDatabase db;
    db.SetMessages(&quiet);
    if (!db.Open(ToStdString(path)))
        return false;
    // Morgan becomes the current person. Sam is only added as a list entry, which the first disc
    // names in its last field.
    db.SetCurrentPersonId(db.AddListItem(kindPerson, "Morgan"));
    db.AddListItem(kindPerson, "Sam");
    // The three discs carry three different states (owned, wished and ordered), and two of the
    // titles contain an r.
    const SampleDisc discs[] = {
        {"Heat",
         "1995",
         "Warner Bros.",
         "",
         170,
         {"Al Pacino", "Robert De Niro", "Val Kilmer"},
         {"Michael Mann"},
         {"Michael Mann"},
         {"Crime", "Drama", "Thriller"},
         SampleDisc::owned,
         "Sam"},
        {"Ronin",
         "1998",
         "United Artists",
         "",
         122,
         {"Robert De Niro", "Jean Reno"},
         {"John Frankenheimer"},
         {"David Mamet"},
         {"Action", "Thriller"},
         SampleDisc::wished,
         ""},
        {"Taxi Driver",
         "1976",
         "Columbia",
         "",
         114,
         {"Robert De Niro", "Jodie Foster"},
         {"Martin Scorsese"},
         {"Paul Schrader"},
         {"Crime", "Drama"},
         SampleDisc::ordered,
         ""},
    };
    for (const SampleDisc &disc : discs)
        if (AddSampleDisc(db, disc) == -1)
            return false;
    return true;
}

// Waits 300 ms while still handling events, so windows can lay out and paint before they are
// grabbed.
void Settle() { QTest::qWait(300); }

} // namespace

int main(int argc, char **argv)
{
    // Set before the QApplication and any web view exist, because the engine reads it when it
    // starts.
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QApplication qapp(argc, argv);
    // With no argument the pictures go to the current directory.
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    QTemporaryDir dir;
    UseProgramTestPlace(dir.path());
    ProgramSettingsStore().setValue(QStringLiteral("1.0/preferences"), 0);
    const QString path = dir.filePath(QStringLiteral("shots.dvd"));
    if (!MakeCollection(path))
        return 1;

    CQuillApp::Options options;
    // When the program settles its current person, it looks up Morgan in the opened collection,
    // makes that the current person and returns its id.
    options.settleCurrentPerson = [](CQuillDoc &doc) {
        const long me = doc.GetDatabase().LookupListItem(kindPerson, "Morgan", false);
        doc.GetDatabase().SetCurrentPersonId(me);
        return me;
    };
    CQuillApp app(options);
    // Takes the program name and the collection path as a command line. Exit code 2 marks a failed
    // start, apart from 1 for a failed collection.
    if (!app.InitInstance({QStringLiteral("quill"), path}))
        return 2;
    // value(0) yields a null pointer when no document is open.
    CQuillDoc *doc = app.Documents().value(0);
    app.MainFrame()->resize(1100, 720);
    Settle();

    CListEditorWindowView::Open(app, doc, kindActor);
    Settle();
    app.MainFrame()->grab().save(out + QStringLiteral("/listeditor-actors.png"));

    CFindMovieDialog *dialog = CFindMovieDialog::OpenSearch(doc, app.MainFrame());
    // Each page of the dialog's sheet is shown and grabbed in turn, and the files are numbered
    // from 1.
    for (int page = 0; page < dialog->Sheet()->count(); ++page) {
        dialog->Sheet()->setCurrentIndex(page);
        Settle();
        dialog->grab().save(out + QStringLiteral("/find-page-%1.png").arg(page + 1));
    }
    dialog->Sheet()->setCurrentIndex(0);
    auto *title = dialog->findChild<QLineEdit *>(QStringLiteral("title"));
    title->setText(QStringLiteral("r"));
    // Unchecks the first check box under the title field's parent before the search runs.
    title->parentWidget()->findChild<QCheckBox *>()->setChecked(false);
    dialog->OnFind();
    Settle();
    app.MainFrame()->grab().save(out + QStringLiteral("/results.png"));
    app.ExitInstance();
    return 0;
}
