// Pictures of a disc page whose disc lacks most details (no label stands
// without its value), and of the explorer and a disc page on a dark desktop
// palette, written to the folder given (not a test: run it under Xvfb).
#include <QApplication>
#include <QDir>
#include <QPalette>
#include <QProcess>
#include <QSettings>
#include <QStyleFactory>
#include <QTest>

#include "SampleDiscs.h"
#include "TempDir.h"
#include "db/QuillDatabase.h"
#include "db/UserMessages.h"
#include "gui/QuillDoc.h"
#include "gui/QuillSettings.h"
#include "views/DVDHtmlView.h"
#include "views/ExplorerFolderView.h"
#include "views/ExplorerView.h"

namespace {

// Writes three PNG pictures into the folder named by the first argument, or into the current
// folder. The first is a disc page for a disc that holds little more than a title; then, under a
// dark application palette, come the explorer with its first top-level item selected and the page
// of disc 1. The demo collection is made by the command-line tool in a temporary folder and opened
// as a document. Grab shows each window, waits a fixed 2.5 seconds for it to load and paint, and
// saves it.
void Grab(QWidget &window, const QDir &out, const char *name)
{
    window.show();
    QTest::qWait(2500);
    window.grab().save(out.filePath(QString::fromLatin1(name)));
}

// Colours for the dark desktop look; roles that are not set keep the default palette's values.
QPalette DarkPalette()
{
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(0x2b, 0x2d, 0x31));
    dark.setColor(QPalette::WindowText, QColor(0xdd, 0xdd, 0xdd));
    dark.setColor(QPalette::Base, QColor(0x1e, 0x1f, 0x22));
    dark.setColor(QPalette::AlternateBase, QColor(0x26, 0x28, 0x2c));
    dark.setColor(QPalette::Text, QColor(0xdd, 0xdd, 0xdd));
    dark.setColor(QPalette::Button, QColor(0x35, 0x37, 0x3c));
    dark.setColor(QPalette::ButtonText, QColor(0xdd, 0xdd, 0xdd));
    dark.setColor(QPalette::Highlight, QColor(0x2f, 0x65, 0xca));
    dark.setColor(QPalette::HighlightedText, Qt::white);
    dark.setColor(QPalette::Mid, QColor(0x3a, 0x3b, 0x40));
    return dark;
}

} // namespace

int main(int argc, char **argv)
{
    // Set before the application object exists, so it is in place when WebEngine starts.
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QApplication app(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    const QDir out(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath());
    CTempDir dir;
    // Settings are read from an INI file in the temporary folder, so no stored user settings are
    // used.
    QSettings store(QString::fromStdString(dir.File("settings.ini")), QSettings::IniFormat);
    QuillSettings().Load(store, QStringLiteral(QUILL_SOURCE_DIR "/res"));

    const QString demoPath = QString::fromStdString(dir.File("demo.dvd"));
    // The demo collection comes from the command-line tool; if the tool fails, nothing is drawn
    // and the exit code is 1.
    if (QProcess::execute(QStringLiteral(QUILLCTL), {QStringLiteral("demo"), demoPath}) != 0)
        return 1;
    CSilentMessages messages;
    CQuillDoc doc(&messages);
    if (!doc.OnOpenDocument(demoPath))
        return 1;
    CQuillDatabase &db = doc.GetDatabase();
    db.SetCurrentPersonId(1);
    // A disc known by little more than its title, as a quick entry leaves it.
    std::string title = "A Film Known By Its Title";
    // A movie with only a title, tied to a disc made from no texts and marked owned, so most
    // fields on its page are empty.
    const long movie = db.AddMovie(title, std::nullopt, 0, 0, -1, -1, -1, 1);
    const long bare = db.AddDiscFromTexts({});
    db.LinkMovieDisc(movie, bare);
    db.MarkOwned(bare, std::nullopt, -1, 0, -1, std::nullopt);

    PageViewSettings pages;
    pages.themeDirectory = QuillSettings().GetThemeDirectory();
    pages.noCoverImage = QuillSettings().GetNoCoverImagePath();
    {
        CDVDHtmlView page(db, pages);
        page.resize(900, 640);
        page.ShowDisc(movie, bare);
        Grab(page, out, "page-empty-fields.png");
    }

    // Set after the first picture, so only the last two are dark.
    QApplication::setPalette(DarkPalette());
    {
        CExplorerView explorer(&doc);
        explorer.resize(1180, 720);
        explorer.OnInitialUpdate();
        explorer.show();
        explorer.Tree()->setCurrentItem(explorer.Tree()->topLevelItem(0)); // "All"
        Grab(explorer, out, "dark-explorer.png");
    }
    {
        CDVDHtmlView page(db, pages);
        page.resize(900, 640);
        page.ShowDisc(-1, 1);
        Grab(page, out, "dark-page.png");
    }
    return 0;
}
