// Shows a disc page, an actor page, the about page and a report of a small
// collection with the Default theme, one after the other, and saves a
// picture of each (run under Xvfb: pageshots OUTDIR).
#include <QApplication>
#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "CollectionFixtures.h"
#include "SampleDiscs.h"
#include "db/QuillDatabase.h"
#include "gui/QtStrings.h"
#include "pages/PageAddress.h"
#include "query/DVDMovieQuery.h"
#include "views/DVDHtmlView.h"

namespace {

// Builds a new collection in a temporary folder from the four sample discs in kDiscs, with one
// current person. In a single page view it then shows a disc page, an actor page, the about page
// and a report of every movie, one after the other, and saves a PNG of each into the folder named
// by the first argument. Each step goes through Show, which waits for the view's pageShown signal.
// A collection that cannot be made exits with 1, and a page not shown within 30 seconds exits with
// 2.
const SampleDisc kDiscs[] = {
    {"Heat",
     "1995",
     "Warner Bros.",
     "A group of professional bank robbers start to feel the heat from police when they unknowingly leave a clue "
     "at their latest heist.",
     170,
     {"Al Pacino", "Robert De Niro", "Val Kilmer", "Jon Voight", "Tom Sizemore", "Diane Venora", "Amy Brenneman"},
     {"Michael Mann"},
     {"Michael Mann"},
     {"Crime", "Drama", "Thriller"},
     SampleDisc::owned,
     "Sam"},
    {"Ronin",
     "1998",
     "United Artists",
     "A freelancing former US intelligence agent tries to track down a case.",
     122,
     {"Robert De Niro", "Jean Reno", "Natascha McElhone"},
     {"John Frankenheimer"},
     {"J.D. Zeik", "David Mamet"},
     {"Action", "Thriller"},
     SampleDisc::wished,
     ""},
    {"Taxi Driver",
     "1976",
     "Columbia",
     "A mentally unstable veteran works as a nighttime taxi driver.",
     114,
     {"Robert De Niro", "Jodie Foster", "Cybill Shepherd"},
     {"Martin Scorsese"},
     {"Paul Schrader"},
     {"Crime", "Drama"},
     SampleDisc::ordered,
     ""},
    {"Brazil (2)",
     "1985",
     "Universal",
     "A bureaucrat in a dystopic society becomes an enemy of the state.",
     132,
     {"Jonathan Pryce", "Robert De Niro", "Katherine Helmond"},
     {"Terry Gilliam"},
     {"Terry Gilliam", "Tom Stoppard"},
     {"Comedy", "Sci-Fi"},
     SampleDisc::none,
     ""},
};

// Checks the count before waiting, because the page may already be shown by the time action
// returns; otherwise it waits up to 30 seconds.
bool Show(CDVDHtmlView &view, const std::function<void()> &action)
{
    QSignalSpy shown(&view, &CDVDHtmlView::pageShown);
    action();
    return shown.count() || shown.wait(30000);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    QTemporaryDir dir;
    CQuillDatabase db;
    if (!CreateAndOpen(db, ToStdString(dir.filePath(QStringLiteral("shots.dvd")))))
        return 1;
    db.SetCurrentPersonId(db.AddListItem(kindPerson, "Morgan"));
    long heat = -1;
    for (const SampleDisc &disc : kDiscs) {
        const long id = AddSampleDisc(db, disc);
        // Keeps the id of the first disc added, for the disc shot.
        if (heat == -1)
            heat = id;
    }
    PageViewSettings settings;
    settings.themeDirectory = QStringLiteral(QUILL_SOURCE_DIR "/res/Themes/Default");
    settings.noCoverImage = QStringLiteral(QUILL_SOURCE_DIR "/res/no_cover.gif");
    CDVDHtmlView view(db, settings);
    view.resize(1100, 780);
    view.move(0, 0);
    view.show();
    const QString prefix = QString::fromLatin1(quill::kInternalPrefix);
    // Each shot pairs a file name with the call that brings up its page.
    const struct {
        const char *file;
        std::function<void()> show;
    } shots[] = {
        {"disc.png", [&] { view.ShowDisc(-1, heat); }},
        {"actor.png", [&] { view.ShowAddress(prefix + QStringLiteral("actor/name/Robert%20De%20Niro")); }},
        {"about.png", [&] { view.ShowAddress(prefix + QStringLiteral("about/")); }},
        {"report.png", [&] { view.ShowQuery(std::make_unique<CDVDMovieQuery>(&db)); }},
    };
    for (const auto &shot : shots) {
        if (!Show(view, shot.show))
            return 2;
        // Painting follows the load and gives no signal of its own.
        QTest::qWait(700);
        view.grab().save(QDir(out).filePath(QString::fromLatin1(shot.file)));
    }
    return 0;
}
