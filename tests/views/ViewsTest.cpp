/*
 * Tests the expert SQL window, printing of its result list, the clean-up dialog and the compact
 * and repair commands, each over small collections in a temporary directory. initTestCase creates
 * one shared collection with three movies, every test builds its own view over it, and init
 * empties the message log so a test sees only its own messages. Statement texts start at the
 * select list, after SELECT. RunStatement waits for statementFinished. A modal dialog is answered
 * by a zero-delay timer that is queued before the call that opens it, because that call does not
 * return until the dialog closes.
 */
#include <QApplication>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include "CollectionFixtures.h"
#include "PdfPages.h"
#include "ScriptedMessages.h"
#include "TempDir.h"
#include "db/QuillDatabase.h"
#include "views/CleanUpDialog.h"
#include "views/ExpertResultModel.h"
#include "views/ExpertSqlView.h"
#include "views/ListPrinter.h"
#include "views/MaintenanceCommands.h"

namespace {

// Rows 1 to n of one column "x", made by the engine itself.
QString Numbers(int n)
{
    // A recursive query counts from 1 up to n inside the engine, so no table is needed. For
    // example, Numbers(3) gives the rows 1, 2 and 3 under the column name x.
    return QString("x FROM (WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < %1) "
                   "SELECT x FROM c)")
        .arg(n);
}

// Lacks the bound on x, so it yields rows without end and finishes only when the view is stopped.
const char *const kEndless = "x FROM (WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT x FROM c)";

} // namespace

class ViewsTest : public QObject {
    Q_OBJECT

private:
    // Holds every file the tests create: the collections, the PDFs and the compact backup.
    CTempDir m_dir;
    CQuillDatabase m_db;
    // Records each message shown and supplies scripted answers such as the paths a save prompt
    // returns.
    CScriptedMessages m_messages;

    // Runs a statement to its end; false when it did not end in time.
    bool RunStatement(CDbExpertView &view, const QString &text)
    {
        // The spy exists before Execute because a statement can finish inside Execute, as on an
        // exclusive collection. For that reason count() is checked before waiting up to 10 s.
        QSignalSpy finished(&view, &CDbExpertView::statementFinished);
        view.SetStatementText(text);
        view.Execute();
        return finished.count() > 0 || finished.wait(10000);
    }
    // Reads the display text of every row in one column of the result.
    static QStringList Column(const CExpertResultModel &model, int column)
    {
        QStringList texts;
        for (int row = 0; row < model.rowCount(); ++row)
            texts.append(model.data(model.index(row, column)).toString());
        return texts;
    }
    // Reads the horizontal header names, one per result column.
    static QStringList Headers(const CExpertResultModel &model)
    {
        QStringList names;
        for (int c = 0; c < model.columnCount(); ++c)
            names.append(model.headerData(c, Qt::Horizontal).toString());
        return names;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(CreateAndOpen(m_db, m_dir.File("small.dvd")));
        // All three movies get year 1979 and length 117; -1 is passed for each of the remaining
        // arguments.
        for (std::string title : {"Alien", "Brazil", "Casablanca"})
            QVERIFY(m_db.AddMovie(title, std::string("1979"), 117, -1, -1, -1, -1, -1) > 0);
    }
    void init() { m_messages.log.clear(); }

    void expertCountShowsTheResult()
    {
        CDbExpertView view(m_db, m_messages);
        QCOMPARE(view.windowTitle(), QString("SQL Database Access"));
        QVERIFY(RunStatement(view, "COUNT(*) FROM movie"));
        QCOMPARE(Headers(view.Result()), QStringList{"COUNT(*)"});
        QCOMPARE(Column(view.Result(), 0), QStringList{"3"});
        // The result list sizes its column to 100 pixels.
        QCOMPARE(view.ResultList()->horizontalHeader()->sectionSize(0), 100);
        QVERIFY(m_messages.log.empty());
        QVERIFY(!view.IsRunning());
    }

    void expertNextStatementReplacesColumnsAndRows()
    {
        CDbExpertView view(m_db, m_messages);
        QVERIFY(RunStatement(view, "title, year FROM movie ORDER BY title"));
        QCOMPARE(Headers(view.Result()), (QStringList{"title", "year"}));
        QCOMPARE(Column(view.Result(), 0), (QStringList{"Alien", "Brazil", "Casablanca"}));
        // No row: the headers alone.
        QVERIFY(RunStatement(view, "movieid FROM movie WHERE movieid < 0"));
        QCOMPARE(Headers(view.Result()), QStringList{"movieid"});
        QCOMPARE(view.Result().rowCount(), 0);
    }

    void expertErrorsShowTheMessageAndKeepTheList()
    {
        CDbExpertView view(m_db, m_messages);
        QVERIFY(RunStatement(view, "COUNT(*) FROM movie"));

        // This spy is made after the first statement, so its first entry belongs to the failing
        // one, whose argument is false.
        QSignalSpy finished(&view, &CDbExpertView::statementFinished);
        QVERIFY(RunStatement(view, "nosuchfield FROM movie"));
        QCOMPARE(finished.takeFirst().at(0).toBool(), false);
        QCOMPARE(m_messages.Messages(), std::vector<std::string>{"no such column: nosuchfield"});
        // A failed statement leaves the previous result in the list.
        QCOMPARE(Column(view.Result(), 0), QStringList{"3"});

        m_messages.log.clear();
        // An empty select list is refused with a message and nothing starts, so the old result
        // stays.
        view.SetStatementText(QString());
        view.Execute();
        QCOMPARE(m_messages.Messages(), std::vector<std::string>{"You must specify a SELECT field!"});
        QVERIFY(!view.IsRunning());
        QCOMPARE(Column(view.Result(), 0), QStringList{"3"});
    }

    void expertStaysResponsiveAndStops()
    {
        CDbExpertView view(m_db, m_messages);
        QSignalSpy finished(&view, &CDbExpertView::statementFinished);
        view.SetStatementText(kEndless);
        view.Execute();
        // Execute returns while the statement still runs.
        QVERIFY(view.IsRunning());
        // Rows arrive while the statement still runs: the window's events go on.
        QTRY_VERIFY_WITH_TIMEOUT(view.Result().rowCount() > 0, 10000);
        QVERIFY(view.IsRunning());
        // Stopping counts as a normal end: finished reports true and no message is shown.
        view.Stop();
        QVERIFY(finished.wait(10000));
        QCOMPARE(finished.takeFirst().at(0).toBool(), true);
        QVERIFY(m_messages.log.empty());
        // Rows received before the stop stay in the list, starting with 1.
        QCOMPARE(view.ResultList()->model()->data(view.ResultList()->model()->index(0, 0)).toString(), QString("1"));
        // The window takes the next statement.
        QVERIFY(RunStatement(view, "COUNT(*) FROM movie"));
        QCOMPARE(Column(view.Result(), 0), QStringList{"3"});

        // A statement that reads without end and yields no row stops as well.
        finished.clear();
        // Wrapping the endless rows in COUNT(*) means no row arrives until the end, yet Stop must
        // still end the statement.
        view.SetStatementText(QString("COUNT(*) FROM (SELECT %1)").arg(kEndless));
        view.Execute();
        QVERIFY(view.IsRunning());
        view.Stop();
        QVERIFY(finished.wait(10000));
        QCOMPARE(finished.takeFirst().at(0).toBool(), true);
        QVERIFY(m_messages.log.empty());
    }

    void expertReadsAnExclusiveCollectionThroughItsConnection()
    {
        // No second connection can read a file held exclusively: the
        // statement runs on the collection's own and is done at once.
        const std::string path = m_dir.File("exclusive.dvd");
        {
            CQuillDatabase created;
            QVERIFY(CreateAndOpen(created, path));
            std::string title = "Solaris";
            QVERIFY(created.AddMovie(title, std::string("1972"), 167, -1, -1, -1, -1, -1) > 0);
        }
        CQuillDatabase db;
        QVERIFY(db.OpenCollectionFile(path, CDbConnection::openExclusive) && db.ApplyCollectionSettings());
        CDbExpertView view(db, m_messages);
        QSignalSpy finished(&view, &CDbExpertView::statementFinished);
        view.SetStatementText("title FROM movie");
        view.Execute();
        // No wait is needed here, because the statement has already finished when Execute returns.
        QCOMPARE(finished.count(), 1);
        QCOMPARE(Column(view.Result(), 0), QStringList{"Solaris"});
    }

    void expertPrintsItsResultToPdf()
    {
        CDbExpertView view(m_db, m_messages);
        QVERIFY(RunStatement(view, "COUNT(*) FROM movie"));
        const QString pdf = QString::fromStdString(m_dir.File("count.pdf"));
        QVERIFY(view.PrintToPdf(pdf));
        const std::string bytes = ReadFileBytes(pdf.toStdString());
        // The file must begin with the PDF signature.
        QVERIFY(bytes.rfind("%PDF", 0) == 0);
        QCOMPARE(PdfPageCount(pdf), 1);
        QString error;
        const QStringList pages = PdfPageTexts(pdf, error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(pages.size(), 1);
        const QString page = pages.first();
        QVERIFY2(page.contains("DVD Quill"), qPrintable(page));
        QVERIFY2(page.contains("COUNT(*)"), qPrintable(page));
        // The value 3 and the page number 1 must each stand alone on a line of the single page.
        QVERIFY2(page.contains(QRegularExpression("^\\s*3\\s*$", QRegularExpression::MultilineOption)),
                 qPrintable(page));
        QVERIFY2(page.contains(QRegularExpression("^\\s*1\\s*$", QRegularExpression::MultilineOption)),
                 qPrintable(page)); // the page number
    }

    void printingBreaksPagesWithoutLosingARow()
    {
        CDbExpertView view(m_db, m_messages);
        view.resize(600, 400);
        // 150 rows do not fit on one page, so page breaks are needed.
        QVERIFY(RunStatement(view, Numbers(150)));
        QCOMPARE(view.Result().rowCount(), 150);
        const QString pdf = QString::fromStdString(m_dir.File("numbers.pdf"));
        QVERIFY(view.PrintToPdf(pdf));
        const int pageCount = PdfPageCount(pdf);
        QVERIFY2(pageCount >= 2, qPrintable(QString::number(pageCount)));
        QString error;
        const QStringList pages = PdfPageTexts(pdf, error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(pages.size(), pageCount);
        QList<int> seen;
        for (int p = 0; p < pages.size(); ++p) {
            const QStringList lines = PdfPageLines(pages.at(p));
            // Each page reads: title, column header x, the rows, then the page number last.
            // Joining the rows of all pages must give 1 to 150 in order, so a break neither loses
            // nor repeats a row.
            QCOMPARE(lines.first(), QString("DVD Quill"));
            QCOMPARE(lines.at(1), QString("x"));
            QCOMPARE(lines.last(), QString::number(p + 1)); // the page number, alone at the left
            for (int i = 2; i < lines.size() - 1; ++i)
                seen.append(lines.at(i).toInt());
        }
        QList<int> expected;
        for (int n = 1; n <= 150; ++n)
            expected.append(n);
        QCOMPARE(seen, expected);
    }

    void printingTheSelectionPacksTheChosenRows()
    {
        CDbExpertView view(m_db, m_messages);
        QVERIFY(RunStatement(view, Numbers(150)));
        QTableView *list = view.ResultList();
        // selectRow(4) picks the fifth row (value 5). After switching to MultiSelection,
        // selectRow(129) adds the row with value 130 without dropping the first.
        list->selectRow(4);
        list->setSelectionMode(QAbstractItemView::MultiSelection);
        list->selectRow(129);
        ListPrinter printer(list);
        printer.SetTexts("Chosen", "footer text");
        const QString pdf = QString::fromStdString(m_dir.File("selection.pdf"));
        QPrinter target(QPrinter::HighResolution);
        target.setOutputFormat(QPrinter::PdfFormat);
        target.setOutputFileName(pdf);
        // The second argument limits printing to the selected rows, so the two values fit on one
        // page.
        QCOMPARE(printer.PrintPages(target, true), 1);
        QString error;
        const QStringList pages = PdfPageTexts(pdf, error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QVERIFY(!pages.isEmpty());
        // Page text is split into lines, each line's whitespace is collapsed, and empty lines are
        // dropped. The last line joins the page number and the footer text.
        QStringList lines = pages.first().split('\n', Qt::SkipEmptyParts);
        for (QString &line : lines)
            line = line.simplified();
        lines.removeAll(QString());
        QCOMPARE(lines, (QStringList{"Chosen", "x", "5", "130", "1 footer text"}));
    }

    void previewShowsThePages()
    {
        CDbExpertView view(m_db, m_messages);
        QVERIFY(RunStatement(view, "COUNT(*) FROM movie"));
        int pages = -1;
        // Runs once the preview dialog's own event loop starts. It reads the page count and then
        // rejects the dialog so PrintPreview returns.
        QTimer::singleShot(0, [&] {
            QWidget *dialog = QApplication::activeModalWidget();
            QVERIFY(qobject_cast<QPrintPreviewDialog *>(dialog));
            if (auto *preview = dialog->findChild<QPrintPreviewWidget *>())
                pages = preview->pageCount();
            QMetaObject::invokeMethod(dialog, "reject");
        });
        view.PrintPreview();
        QCOMPARE(pages, 1);
    }

    void printingNothingSaysSo()
    {
        CDbExpertView view(m_db, m_messages);
        QVERIFY(RunStatement(view, "movieid FROM movie WHERE movieid < 0"));
        const QString pdf = QString::fromStdString(m_dir.File("empty.pdf"));
        // With no rows, both PDF output and printing fail with the same message, and no file is
        // written.
        QVERIFY(!view.PrintToPdf(pdf));
        QVERIFY(!view.Print());
        QCOMPARE(m_messages.Messages(),
                 (std::vector<std::string>{"There is nothing to print!", "There is nothing to print!"}));
        QVERIFY(!QFile::exists(pdf));
    }

    void printWithoutPrinterWritesTheChosenPdf()
    {
        // Print only falls back to a PDF file when there is no printer, so the test is skipped on
        // machines that have one.
        if (!QPrinterInfo::availablePrinters().isEmpty())
            QSKIP("this machine has a printer: the print dialog would be shown");
        CDbExpertView view(m_db, m_messages);
        QVERIFY(RunStatement(view, "COUNT(*) FROM movie"));
        const std::string chosen = m_dir.File("chosen");
        // The scripted save prompt returns this path, and the PDF is written to it with .pdf
        // added.
        m_messages.savePaths = {chosen};
        QVERIFY(view.Print());
        QVERIFY(ReadFileBytes(chosen + ".pdf").rfind("%PDF", 0) == 0);
        // An empty path answers the prompt as cancelled, so Print fails.
        m_messages.savePaths = {""}; // cancelled
        QVERIFY(!view.Print());
    }

    void cleanUpPreviewsThenDeletes()
    {
        CQuillDatabase db;
        QVERIFY(CreateAndOpen(db, m_dir.File("cleanup.dvd")));
        {
            // A new collection needs no clean-up, so the dialog offers nothing to do.
            CCleanUpDialog dialog(db, m_messages);
            QCOMPARE(dialog.HeadlineText(), QString("Everything looks good."));
            QVERIFY(!dialog.CanClean());
            QCOMPARE(dialog.ActionList()->topLevelItemCount(), 0);
        }
        const long actor = db.AddListItem(kindActor, "Walter Unused");
        // A disc made from empty texts is the second item the clean-up must find.
        const long disc = db.AddDiscFromTexts(CQuillDatabase::DiscTexts());
        QVERIFY(actor > 0 && disc > 0);

        CCleanUpDialog dialog(db, m_messages);
        QCOMPARE(dialog.windowTitle(), QString("Clean up database"));
        QCOMPARE(dialog.HeadlineText(), QString("Quill can perform the following actions"));
        QVERIFY(dialog.CanClean());
        QTreeWidget *list = dialog.ActionList();
        QCOMPARE(list->headerItem()->text(1), QString("ID"));
        QCOMPARE(list->topLevelItemCount(), 2);
        const QTreeWidgetItem *first = list->topLevelItem(0);
        QCOMPARE(first->text(0), QString("actor"));
        QCOMPARE(first->text(1), QString::number(actor));
        QCOMPARE(first->text(2), QString("Walter Unused"));
        QCOMPARE(first->text(3), QString("This item is no longer in use and will be deleted."));
        QCOMPARE(list->topLevelItem(1)->text(0), QString("DVD"));
        // The disc item has no name to show, so its name column reads N/A.
        QCOMPARE(list->topLevelItem(1)->text(2), QString("N/A"));
        QVERIFY(m_messages.log.empty()); // the preview changes nothing and asks nothing

        // Accepting performs the clean-up and reports success once.
        dialog.accept();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(m_messages.Messages(), std::vector<std::string>{"Quill successfully cleaned up the database."});
        std::vector<CQuillDatabase::CleanUpAction> left;
        // A second check finds nothing left, and the disc table is empty.
        QVERIFY(db.RunCleanUpChecks(false, left));
        QVERIFY(left.empty());
        QCOMPARE(db.Connection().QueryValue("SELECT count(*) FROM dvd").AsInt(), 0);
    }

    void compactAndRepairAskForTheFileFirst()
    {
        const QString path = QString::fromStdString(m_dir.File("closed.dvd"));
        {
            CQuillDatabase db;
            QVERIFY(CreateAndOpen(db, path.toStdString()));
        }
        QString title;
        QString preset;
        // Queues the answer before the command opens its file dialog. The answer records the
        // dialog's title and preset file, then accepts or rejects it.
        const auto answer = [&](bool accept) {
            QTimer::singleShot(0, [&, accept] {
                auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
                QVERIFY(dialog);
                title = dialog->windowTitle();
                preset = dialog->selectedFiles().value(0);
                QMetaObject::invokeMethod(dialog, accept ? "accept" : "reject");
            });
        };

        // Rejecting the file dialog makes the compact return false without any message.
        answer(false);
        QVERIFY(!CompactCollection(nullptr, path, m_messages));
        QCOMPARE(title, QString("Choose database to compact"));
        QCOMPARE(preset, path);
        QVERIFY(m_messages.log.empty());

        answer(true);
        // A successful compact shows one results message and leaves a .bak copy beside the file.
        QVERIFY(CompactCollection(nullptr, path, m_messages));
        QCOMPARE(m_messages.log.size(), size_t(1));
        QCOMPARE(m_messages.log[0].caption, std::string("Compact database - Results"));
        QVERIFY(QFile::exists(path + ".bak"));

        m_messages.log.clear();
        answer(true);
        QVERIFY(RepairCollection(nullptr, path, m_messages));
        // Repair asks for the file through the same compact dialog, and its message recommends
        // compacting afterwards.
        QCOMPARE(title, QString("Choose database to compact"));
        QCOMPARE(m_messages.Messages(),
                 std::vector<std::string>{
                     "The repair appears to be successful.\nCompacting the database is also recommended."});
    }
};

QTEST_MAIN(ViewsTest)
#include "ViewsTest.moc"
