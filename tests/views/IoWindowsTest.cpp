// The import wizard, the spending report and the printed catalogue, driven
// as a user would drive them (offscreen).
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QProcess>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <filesystem>

#include "CollectionFixtures.h"
#include "LocalOnly.h"
#include "PdfPages.h"
#include "ScriptedMessages.h"
#include "TempDir.h"
#include "db/QuillDatabase.h"
#include "gui/QuillDoc.h"
#include "io/ReportQueries.h"
#include "query/DVDMovieQuery.h"
#include "query/DiscColumns.h"
#include "views/DVDHtmlView.h"
#include "views/DVDListView.h"
#include "views/DiscListModel.h"
#include "views/ImportWizard.h"
#include "views/PrintCatalog.h"
#include "views/ReportView.h"

// Each slot builds its own temporary collection; the scripted messages and the local-only watch
// are shared across slots, and the watch is checked after every slot.
class IoWindowsTest : public QObject {
    Q_OBJECT
private:
    // Creates c.dvd with one person through a plain database whose scope ends before the document
    // opens the same file. It returns null if either step fails, which callers check with
    // QVERIFY(doc).
    std::unique_ptr<CQuillDoc> NewCollection(CTempDir &dir)
    {
        {
            CQuillDatabase db;
            if (!CreateAndOpen(db, dir.File("c.dvd")))
                return nullptr;
            db.ListSet(kindPerson)->AddName("Me");
        }
        auto doc = std::make_unique<CQuillDoc>(&m_messages);
        if (!doc->OnOpenDocument(QString::fromStdString(dir.File("c.dvd"))))
            return nullptr;
        // The current person is the lowest person id in the new file, not a fixed number.
        doc->GetDatabase().SetCurrentPersonId(
            static_cast<long>(doc->GetDatabase().Connection().QueryValue("SELECT min(personid) FROM person").AsInt()));
        return doc;
    }
    // Shows the wizard and walks it to the kind page of the file.
    static void OpenFile(CImportWizard &wizard, const std::string &path)
    {
        // The first next() leaves the start page. The file choice page stays incomplete until a
        // path is typed, and the second next() lands on the type page.
        wizard.show();
        wizard.next();
        auto *choose = static_cast<CImportWizardFileChoose *>(wizard.page(CImportWizard::pageFileChoose));
        QVERIFY(!choose->isComplete());
        choose->PathEdit()->setText(QString::fromStdString(path));
        QVERIFY(choose->isComplete());
        wizard.next();
        QCOMPARE(wizard.currentId(), int(CImportWizard::pageFileType));
    }
    // Records each message the collection shows; slots clear its log before counting.
    CScriptedMessages m_messages;
    CLocalOnlyEverywhere m_localOnly;

private slots:
    // No page of a test asked for anything beyond this machine.
    void cleanup()
    {
        // Runs after every slot; StayedLocal fills report with whatever went beyond this machine.
        QString report;
        QVERIFY2(m_localOnly.StayedLocal(report), qPrintable(report));
    }

    void ImportWizardDescribesColumnsAndImports()
    {
        CTempDir dir;
        auto doc = NewCollection(dir);
        QVERIFY(doc);
        // Semicolon-separated with a header: one film "Own It", one "Want It".
        WriteFileBytes(dir.File("in.txt"), "Name;Status;Paid\nAlien;Own It;12.50\nHeat;Want It;9\n");
        CImportWizard wizard(doc.get());
        OpenFile(wizard, dir.File("in.txt"));
        auto *type = wizard.page(CImportWizard::pageFileType);
        // The separator field must match the file's ';' or the columns do not split.
        type->findChild<QLineEdit *>()->setText(QStringLiteral(";"));
        for (QCheckBox *box : type->findChildren<QCheckBox *>())
            box->setChecked(true); // "Header in first line"
        // One list entry per header column: Name, Status, Paid.
        QCOMPARE(type->findChild<QListWidget *>()->count(), 3);
        wizard.next();
        QCOMPARE(wizard.currentId(), int(CImportWizard::pageFileColumns));

        auto *columns = static_cast<CImportWizardFileColumns *>(wizard.page(CImportWizard::pageFileColumns));
        QTableWidget *grid = columns->Grid();
        // Two data rows, because the header line becomes the grid's column titles.
        QCOMPARE(grid->rowCount(), 2);
        QCOMPARE(grid->columnCount(), 3);
        QCOMPARE(grid->horizontalHeaderItem(0)->text(), QStringLiteral("Name"));
        QCOMPARE(grid->item(1, 0)->text(), QStringLiteral("Heat"));
        QCOMPARE(grid->horizontalHeader()->sectionSize(0), 100);
        // Number of import targets offered before any mapping is loaded.
        QCOMPARE(columns->Available()->count(), 53);

        // The preset maps nine file columns, but only eight targets leave the available list: 53 -
        // 8 = 45.
        columns->LoadConfiguration(QStringLiteral("DVD Tracker"));
        QCOMPARE(columns->FileColumns()->count(), 9);
        QCOMPARE(columns->FileColumns()->item(1)->text(), QStringLiteral("DVDTracker Status"));
        // The mapped columns left the available list; "<Ignore>" stays.
        QCOMPARE(columns->Available()->count(), 53 - 8);
        QVERIFY(!columns->Available()->findItems(QStringLiteral("<Ignore>"), Qt::MatchExactly).isEmpty());
        // Loading again starts over rather than adding to the mapping.
        columns->LoadConfiguration(QStringLiteral("DVD Tracker"));
        QCOMPARE(columns->FileColumns()->count(), 9);
        // Same totals as after the first load.
        QCOMPARE(columns->Available()->count(), 45);

        wizard.next();
        QCOMPARE(wizard.currentId(), int(CImportWizard::pagePreImport));
        wizard.next();
        QCOMPARE(wizard.currentId(), int(CImportWizard::pageDone));
        QLabel *result = wizard.page(CImportWizard::pageDone)->findChild<QLabel *>();
        // QTRY polls while events run, since the done page's text arrives after the page shows.
        QTRY_COMPARE(result->text(), QStringLiteral("Read 2 lines.\nImported 2 movies successfully."));
        CQuillDatabase &db = doc->GetDatabase();
        // "Own It" became an owned disc and "Want It" a wished one.
        QCOMPARE(db.CountOwned(), 1L);
        QCOMPARE(db.CountWished(), 1L);
    }

    void CsvPresetAndDateFormShowInTheGridAndTheResultListsWhatWasLeft()
    {
        CTempDir dir;
        auto doc = NewCollection(dir);
        QVERIFY(doc);
        // Three-row ratings export: a quoted title holding a comma, and a TV series row.
        WriteFileBytes(dir.File("ratings.csv"), "Const,Your Rating,Title,Title Type,Year,Release Date,Directors\n"
                                                "tt1,7,\"Crouching Tiger, Hidden Dragon\",Movie,2000,3/4/2001,Ang Lee\n"
                                                "tt2,9,Breaking Bad,TV Series,2008,1/20/2008,\n");
        CImportWizard wizard(doc.get());
        OpenFile(wizard, dir.File("ratings.csv"));
        auto *type = wizard.page(CImportWizard::pageFileType);
        QCheckBox *csv = nullptr;
        for (QCheckBox *box : type->findChildren<QCheckBox *>())
            if (box->text() == QStringLiteral("&Quoted fields (CSV)"))
                csv = box;
        QVERIFY(csv && csv->isChecked()); // on for a ".csv" file
        wizard.next();
        auto *columns = static_cast<CImportWizardFileColumns *>(wizard.page(CImportWizard::pageFileColumns));
        // With quoted fields on, the grid shows the title unquoted and whole, comma included.
        columns->LoadConfiguration(QStringLiteral("IMDb list export"));
        QTableWidget *grid = columns->Grid();
        QCOMPARE(grid->rowCount(), 2);
        QCOMPARE(grid->horizontalHeaderItem(2)->text(), QStringLiteral("Title"));
        QCOMPARE(grid->item(0, 2)->text(), QStringLiteral("Crouching Tiger, Hidden Dragon"));
        QCOMPARE(columns->FileColumns()->item(2)->text(), QStringLiteral("Title"));
        // Mapping the release date shows how its dates read, and a change of
        // form shows at once.
        auto *release = columns->FileColumns()->item(5);
        // The item's user data holds the target column; this maps the file's sixth column to the
        // release date.
        release->setData(Qt::UserRole, int(quill::colReleaseDate));
        columns->Dates()->setCurrentIndex(quill::importDatesDmy);
        // The cell shows the raw text, an arrow, and the date as read under the chosen form;
        // 3/4/2001 reads as April 3 day-first and March 4 month-first.
        QCOMPARE(grid->item(0, 5)->text(), QStringLiteral("3/4/2001 -> 2001-04-03"));
        columns->Dates()->setCurrentIndex(quill::importDatesMdy);
        QCOMPARE(grid->item(0, 5)->text(), QStringLiteral("3/4/2001 -> 2001-03-04"));
        // 1/20/2008 is only checked month-first, where 20 is the day.
        QCOMPARE(grid->item(1, 5)->text(), QStringLiteral("1/20/2008 -> 2008-01-20"));
        // Columns page to pre-import, then to done, where the import runs.
        wizard.next();
        wizard.next();
        QCOMPARE(wizard.currentId(), int(CImportWizard::pageDone));
        QTRY_COMPARE(wizard.page(CImportWizard::pageDone)->findChild<QLabel *>()->text(),
                     QStringLiteral("Read 2 lines.\nImported 1 movies successfully.\nLines not imported:\n"
                                    "line 3: not a movie (Title Type \"TV Series\")"));
        CQuillDatabase &db = doc->GetDatabase();
        QCOMPARE(db.CountOwned(), 1L);
    }

    void XmlExportIsTheThirdKind()
    {
        CTempDir dir;
        auto doc = NewCollection(dir);
        QVERIFY(doc);
        // CRLF line ends, with the title on its own indented line, still give one movie.
        WriteFileBytes(dir.File("quill.xml"), "<?xml version=\"1.0\"?>\r\n<QuillCollection>\r\n  <DVD>\r\n"
                                              "    <title>\r\nHeat\r\n    </title>\r\n  </DVD>\r\n"
                                              "</QuillCollection>\r\n");
        CImportWizard wizard(doc.get());
        OpenFile(wizard, dir.File("quill.xml"));
        // The XML kind is already chosen when the type page appears.
        QCOMPARE(wizard.page(CImportWizard::pageFileType)->findChild<QButtonGroup *>()->checkedId(),
                 int(quill::importXml));
        // The XML kind skips the column page.
        wizard.next();
        QCOMPARE(wizard.currentId(), int(CImportWizard::pagePreImport));
        wizard.next();
        QTRY_COMPARE(wizard.page(CImportWizard::pageDone)->findChild<QLabel *>()->text(),
                     QStringLiteral("Read 1 lines.\nImported 1 movies successfully."));
        QCOMPARE(doc->GetDatabase().CountOwned(), 1L);
    }

    void TitleListSkipsTheColumnPage()
    {
        CTempDir dir;
        auto doc = NewCollection(dir);
        QVERIFY(doc);
        WriteFileBytes(dir.File("titles.txt"), "Alien\nHeat\n");
        CImportWizard wizard(doc.get());
        OpenFile(wizard, dir.File("titles.txt"));
        // Button 0 is the title-list kind: next() goes straight to pre-import, and back() returns
        // to the type page rather than the column page.
        wizard.page(CImportWizard::pageFileType)->findChild<QButtonGroup *>()->button(0)->setChecked(true);
        wizard.next();
        QCOMPARE(wizard.currentId(), int(CImportWizard::pagePreImport));
        wizard.back();
        QCOMPARE(wizard.currentId(), int(CImportWizard::pageFileType));
        wizard.next();
        wizard.next();
        QTRY_COMPARE(wizard.page(CImportWizard::pageDone)->findChild<QLabel *>()->text(),
                     QStringLiteral("Read 2 lines.\nImported 2 movies successfully."));
    }

    // The window under the wizard closes while the import lets events
    // through: the import stops there and nothing of the wizard is touched.
    void AWizardClosedWhileImportingStopsTheImport()
    {
        CTempDir dir;
        auto doc = NewCollection(dir);
        QVERIFY(doc);
        // Fifty titles, so the import is still running when the timer fires.
        std::string titles;
        for (int i = 0; i < 50; ++i)
            titles += "Title " + std::to_string(i) + "\n";
        WriteFileBytes(dir.File("titles.txt"), titles);
        // QPointer goes null on deletion, letting the test see the window go and, as its child,
        // the wizard with it.
        QPointer<QWidget> window = new QWidget;
        window->show();
        QPointer<CImportWizard> wizard = new CImportWizard(doc.get(), window);
        OpenFile(*wizard, dir.File("titles.txt"));
        wizard->page(CImportWizard::pageFileType)->findChild<QButtonGroup *>()->button(0)->setChecked(true);
        wizard->next();
        wizard->next();
        QCOMPARE(wizard->currentId(), int(CImportWizard::pageDone));
        // Comes after the import's start, so it runs while the import does.
        QTimer::singleShot(0, [window] { delete window.data(); });
        // Polling lets the queued delete run. With the wizard gone and fewer than 50 owned discs,
        // the import stopped partway.
        QTRY_VERIFY(window.isNull());
        QVERIFY(wizard.isNull());
        QVERIFY(doc->GetDatabase().CountOwned() < 50);
    }

    void SpendingReportIsADiscListWithEditablePrices()
    {
        CTempDir dir;
        auto doc = NewCollection(dir);
        QVERIFY(doc);
        CQuillDatabase &db = doc->GetDatabase();
        // Prices are in cents, so 6000 is $60.00; paid -1 leaves Brazil with no price.
        for (const auto &[title, msrp, paid] :
             {std::tuple{"Alien", 6000, 5000}, std::tuple{"Heat", 4000, 3000}, std::tuple{"Brazil", 2000, -1}}) {
            std::string t = title;
            const long movie = db.AddMovie(t, std::nullopt, -1, -1, -1, -1, -1, 1);
            CQuillDatabase::DiscTexts disc;
            disc.msrp = msrp;
            const long dvd = db.AddDiscFromTexts(disc);
            QVERIFY(db.LinkMovieDisc(movie, dvd));
            QVERIFY(db.MarkOwned(dvd, std::nullopt, -1, paid, -1, std::nullopt));
        }
        QCoreApplication::processEvents(); // the collection tells of these writes before the report opens
        CReportView view(doc.get());
        view.resize(700, 400);
        view.show();
        view.OnInitialUpdate();
        // Only priced discs count while the box is checked: 2. Savings are (100.00 - 80.00) /
        // 100.00 of MSRP, which is 20%.
        QCOMPARE(view.CountText()->text(), QStringLiteral("2"));
        QCOMPARE(view.SavingsText()->text(), QStringLiteral("20%"));

        // The disc list, with the report's own columns, by title.
        CDVDListView *list = view.DiscList();
        QVERIFY(list);
        CDiscListModel *model = list->Model();
        QTableView *table = list->DetailsView();
        QStringList headers;
        // Headers are read in visual order through logicalIndex, so a moved section would show
        // here.
        for (int visual = 0; visual < table->horizontalHeader()->count(); ++visual)
            headers << model
                           ->headerData(table->horizontalHeader()->logicalIndex(visual), Qt::Horizontal,
                                        Qt::DisplayRole)
                           .toString();
        QCOMPARE(headers, (QStringList{"Title", "Paid", "MSRP"}));
        QCOMPARE(model->rowCount(), 3); // the boxes never filter the list
        QCOMPARE(model->TitleAt(0), QStringLiteral("Alien"));
        // Ascending by paid, Alien's 50.00 is highest and sorts last.
        list->SortBy(quill::colPaid);
        QCOMPARE(model->TitleAt(2), QStringLiteral("Alien"));
        list->SortBy(quill::colTitle);
        // By title the order is Alien, Brazil, Heat, so row 1 is Brazil.
        QCOMPARE(model->TitleAt(1), QStringLiteral("Brazil"));

        // Unchecking brings Brazil in: MSRP 60 + 40 + 20 = $120.00, average $40.00 over three
        // discs.
        view.WithoutPriceBox()->setChecked(false);
        QCOMPARE(view.CountText()->text(), QStringLiteral("3"));
        QCOMPARE(view.MsrpText()->text(), QStringLiteral("$120.00"));
        QCOMPARE(view.AverageText()->text(), QStringLiteral("$40.00"));
        QCOMPARE(model->rowCount(), 3);

        // Only the prices are edited in place; an edit is stored and the
        // list and the totals follow.
        const int paid = model->SectionOf(quill::colPaid);
        QVERIFY(!(model->flags(model->index(1, model->SectionOf(quill::colTitle))) & Qt::ItemIsEditable));
        QVERIFY(model->flags(model->index(1, paid)) & Qt::ItemIsEditable);
        table->setFocus();
        table->setCurrentIndex(model->index(1, paid)); // Brazil, no price yet
        // F2 opens the delegate's editor, a line edit inside the view's viewport.
        QTest::keyClick(table, Qt::Key_F2);
        QLineEdit *editor = table->viewport()->findChild<QLineEdit *>();
        QVERIFY(editor);
        editor->setText(QStringLiteral("10.00"));
        QTest::keyClick(editor, Qt::Key_Return);
        // Paid total becomes 50 + 30 + 10 = $90.00, stored as 1000 cents.
        QTRY_COMPARE(view.PaidText()->text(), QStringLiteral("$90.00"));
        QCOMPARE(model->data(model->index(1, paid), Qt::DisplayRole).toString(), QStringLiteral("10.00"));
        QCOMPARE(db.Connection().QueryValue("SELECT COUNT(*) FROM owneddvd WHERE purchaseprice = 1000").AsInt(), 1);

        // A text that is no amount changes nothing and says why.
        m_messages.log.clear();
        // setData returns false, logs one message and leaves the stored 10.00 and the totals as
        // they were.
        QVERIFY(!model->setData(model->index(1, paid), QStringLiteral("ten"), Qt::EditRole));
        QTRY_COMPARE(m_messages.log.size(), size_t(1));
        QCOMPARE(model->data(model->index(1, paid), Qt::DisplayRole).toString(), QStringLiteral("10.00"));
        QCOMPARE(view.PaidText()->text(), QStringLiteral("$90.00"));

        // The list's own commands for owned discs, printing and view modes.
        list->SelectRow(0);
        std::unique_ptr<QMenu> menu(list->CreateContextMenu(nullptr));
        QStringList entries;
        for (QAction *action : menu->actions())
            entries << action->text();
        QVERIFY2(entries.contains(QStringLiteral("Loan to")) && entries.contains(QStringLiteral("Edit Properties")),
                 qPrintable(entries.join(QLatin1Char(','))));
        QVERIFY(view.CanPrint() && view.CanPrintPreview());
        list->SetViewMode(viewLargeIcons);
        // Large icons swap the details table for the icon view.
        QCOMPARE(list->CurrentView(), static_cast<QAbstractItemView *>(list->IconView()));
    }

    void CatalogueOfTheDemoCollectionPrintsToPdfInBothKinds()
    {
        CTempDir dir;
        QProcess demo;
        demo.start(QStringLiteral(QUILLCTL), {QStringLiteral("demo"), QString::fromStdString(dir.File("demo.dvd"))});
        // The demo collection is built by quillctl, allowing up to 60 seconds.
        QVERIFY(demo.waitForFinished(60000));
        QCOMPARE(demo.exitCode(), 0);
        CQuillDoc doc(&m_messages);
        QVERIFY(doc.OnOpenDocument(QString::fromStdString(dir.File("demo.dvd"))));
        CQuillDatabase &db = doc.GetDatabase();
        db.SetCurrentPersonId(1);

        auto owned = quill::BuildCatalogQuery(db, quill::catalogOwned, {});
        std::vector<quill::CatalogPage> rows;
        QVERIFY(quill::ListCatalogPages(db, *owned, rows));
        // Needs more than five discs so the at-a-glance file can have fewer pages than discs.
        QVERIFY(rows.size() > 5);
        PageViewSettings pages;
        pages.themeDirectory = QStringLiteral(QUILL_SOURCE_DIR "/res/Themes/Default/");
        const QString perDisc = QString::fromStdString(dir.File("perdisc.pdf"));
        // PrintCatalog returns the number of discs printed, and one per page gives that many PDF
        // pages.
        QCOMPARE(PrintCatalog(&doc, quill::catalogOnePerPage, *owned, m_messages, nullptr, {perDisc, &pages}),
                 int(rows.size()));
        QCOMPARE(PdfPageCount(perDisc), int(rows.size()));
        // Readable as any file of the user's, not owner-only as the page engine writes it.
        QCOMPARE(unsigned(std::filesystem::status(perDisc.toStdString()).permissions()),
                 0666u & ~quill::CurrentUmask());
        // Each page is its own disc's, in the list's order.
        QString error;
        const QStringList perDiscTexts = PdfPageTexts(perDisc, error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(perDiscTexts.size(), int(rows.size()));
        for (size_t i = 0; i < rows.size(); ++i) {
            const QString title = QString::fromStdString(rows[i].title);
            // simplified() collapses whitespace on both sides, so line breaks in the PDF text do
            // not hide a title.
            QVERIFY2(
                perDiscTexts[int(i)].simplified().contains(title.simplified()),
                qPrintable(QStringLiteral("page %1 is not %2's:\n%3").arg(i + 1).arg(title, perDiscTexts[int(i)])));
        }

        const QString glance = QString::fromStdString(dir.File("glance.pdf"));
        QCOMPARE(PrintCatalog(&doc, quill::catalogAtAGlance, *owned, m_messages, nullptr, {glance, &pages}),
                 int(rows.size()));
        const int glancePages = PdfPageCount(glance);
        // Several discs share a page, so the count lies between 1 and the number of discs.
        QVERIFY2(glancePages >= 1 && glancePages < int(rows.size()), qPrintable(QString::number(glancePages)));
        // At a glance: every disc's title, in the list's order, across the pages.
        const QStringList glanceTexts = PdfPageTexts(glance, error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(glanceTexts.size(), glancePages);
        // Pages are joined into one string, and each title is searched from just past the previous
        // match, so a missing or misordered title fails.
        const QString all = glanceTexts.join(QLatin1Char(' ')).simplified();
        qsizetype at = 0;
        for (const quill::CatalogPage &row : rows) {
            const qsizetype found = all.indexOf(QString::fromStdString(row.title).simplified(), at);
            QVERIFY2(
                found >= 0,
                qPrintable(QStringLiteral("%1 is missing or out of order").arg(QString::fromStdString(row.title))));
            at = found + 1;
        }

        // Selected titles: every disc of a chosen movie.
        auto selected = quill::BuildCatalogQuery(db, quill::catalogSelected, {rows[0].title});
        QVERIFY(quill::ListCatalogPages(db, *selected, rows));
        QVERIFY(!rows.empty());
        auto none = quill::BuildCatalogQuery(db, quill::catalogSelected, {});
        QVERIFY(quill::ListCatalogPages(db, *none, rows));
        QVERIFY(rows.empty());
    }
};

int main(int argc, char **argv)
{
    // Keeps a platform the caller set, otherwise runs offscreen; this must happen before the
    // application is constructed.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    // The web engine is started without its sandbox, as in the picture program.
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QApplication app(argc, argv);
    IoWindowsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "IoWindowsTest.moc"
