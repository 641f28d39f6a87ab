// Pictures of the import wizard's column page and of the spending report,
// and the demonstration collection's catalogue in both kinds, written to the
// folder given (not a test: run it under Xvfb and look at them).
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QProcess>
#include <QTest>

#include "TempDir.h"
#include "db/QuillDatabase.h"
#include "db/UserMessages.h"
#include "gui/QuillDoc.h"
#include "query/DVDMovieQuery.h"
#include "views/DVDHtmlView.h"
#include "views/ImportWizard.h"
#include "views/PrintCatalog.h"
#include "views/ReportView.h"

// Builds the demonstration collection in a temporary folder and opens it as a document. It then
// writes two window pictures and two catalogue PDFs into the output folder, and returns 1 if the
// collection cannot be made or opened.
int main(int argc, char **argv)
{
    // Set before the application object exists, so the web engine used by the views starts without
    // its sandbox.
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QApplication app(argc, argv);
    // The first argument names the output folder; with none, everything goes to the current
    // directory.
    const QDir out(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath());
    CTempDir dir;
    const QString demoPath = QString::fromStdString(dir.File("demo.dvd"));
    // The demo collection comes from quillctl, and a nonzero exit stops before any picture is
    // written.
    if (QProcess::execute(QStringLiteral(QUILLCTL), {QStringLiteral("demo"), demoPath}) != 0)
        return 1;
    CSilentMessages messages;
    CQuillDoc doc(&messages);
    if (!doc.OnOpenDocument(demoPath))
        return 1;
    doc.GetDatabase().SetCurrentPersonId(1);

    // A comma-separated file with a header line and three films, to be read through the wizard's
    // preset.
    WriteFileBytes(dir.File("tracker.txt"),
                   "Title,Status,Paid,Purchased,Store,Genre,Region,Synopsis,Rating\n"
                   "Am\xE9lie,Own It,12.99,3/21/2002,Amazon,Comedy,2,A shy waitress decides to change lives,R\n"
                   "Heat,Want It,9.50,1/5/2001,Best Buy,Crime,1,A thief and a detective,R\n"
                   "Brazil,Own It,14.00,6/2/2003,Corner Shop,Satire,1,A clerk in a retro-future,R\n");
    // Each next() moves one page: start, file choice (path typed in), type (every checkbox ticked,
    // the header one included), then columns.
    CImportWizard wizard(&doc);
    wizard.show();
    wizard.next();
    static_cast<CImportWizardFileChoose *>(wizard.page(CImportWizard::pageFileChoose))
        ->PathEdit()
        ->setText(QString::fromStdString(dir.File("tracker.txt")));
    wizard.next();
    for (QCheckBox *box : wizard.page(CImportWizard::pageFileType)->findChildren<QCheckBox *>())
        box->setChecked(true);
    wizard.next();
    // The preset's mapping fills the column page so the picture shows mapped columns.
    static_cast<CImportWizardFileColumns *>(wizard.page(CImportWizard::pageFileColumns))
        ->LoadConfiguration(QStringLiteral("DVD Tracker"));
    // Lets the pages lay out and paint before grab().
    QTest::qWait(300);
    wizard.grab().save(out.filePath(QStringLiteral("import-columns.png")));

    CReportView report(&doc);
    report.resize(760, 480);
    report.show();
    // Called after show() so the report fills its figures and list.
    report.OnInitialUpdate();
    QTest::qWait(300);
    report.grab().save(out.filePath(QStringLiteral("spending-report.png")));

    PageViewSettings pages;
    pages.themeDirectory = QStringLiteral(QUILL_SOURCE_DIR "/res/Themes/Default/");
    // One query of the owned discs, printed once per disc and once at a glance.
    const auto owned = quill::BuildCatalogQuery(doc.GetDatabase(), quill::catalogOwned, {});
    PrintCatalog(&doc, quill::catalogOnePerPage, *owned, messages, nullptr,
                 {out.filePath(QStringLiteral("catalog-per-disc.pdf")), &pages});
    PrintCatalog(&doc, quill::catalogAtAGlance, *owned, messages, nullptr,
                 {out.filePath(QStringLiteral("catalog-at-a-glance.pdf")), &pages});
    return 0;
}
