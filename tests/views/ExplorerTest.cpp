// The explorer window on a small collection (offscreen): discs dropped on
// the tree's nodes, folders dropped into their own subfolders, and the
// list and the counts following a change made by another view.
#include <QComboBox>
#include <QDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QListView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QPointer>
#include <QPrinter>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidgetItem>
#include <QWebEngineView>
#include <QtTest>

#include "ProgramTestPlace.h"
#include "SampleDiscs.h"
#include "ScriptedMessages.h"
#include "app/MainFrame.h"
#include "app/QuillApp.h"
#include "db/QuillDatabase.h"
#include "gui/ChildFrame.h"
#include "gui/QtStrings.h"
#include "gui/QuillDoc.h"
#include "gui/QuillSettings.h"
#include "query/DropActions.h"
#include "views/DVDHtmlView.h"
#include "views/DVDListView.h"
#include "views/DiscListModel.h"
#include "views/ExplorerFolderView.h"
#include "views/ExplorerView.h"
#include "views/FindMovieResultView.h"

using namespace quill;

// Each test gets a fresh collection written by init and a program started on it by StartProgram;
// cleanup drops the program. m_dir lives for the whole run, so the collections and PDF files of
// earlier tests stay in it.
class ExplorerTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Scripted message handler given both to CreateCollection and to the program; a test sets
    // answers before a command that asks, then reads back the questions that were put through
    // Questions().
    CScriptedMessages m_ui;
    // Owns the running program; m_doc and m_explorer point into it and are only usable while it
    // lives, so every reset here is followed by a new StartProgram or by cleanup clearing them.
    std::unique_ptr<CQuillApp> m_app;
    CQuillDoc *m_doc = nullptr;
    CExplorerView *m_explorer = nullptr;
    // Filled by init for each test from the ids AddSampleDisc returns; -1 until then.
    long m_heat = -1, m_ran = -1, m_alien = -1, m_brazil = -1; // owned, owned, wished, unclassified

    CQuillDatabase &Db() { return m_doc->GetDatabase(); }
    // Only valid after StartProgram has found the explorer as the active view.
    CExplorerFolderView *Tree() { return m_explorer->Tree(); }

    // Builds drag data carrying the given disc ids, encoded by EncodeIdBlock under the list
    // model's movie MIME type. The caller owns the new object; every test wraps it in a
    // unique_ptr.
    QMimeData *Discs(const std::vector<long> &ids)
    {
        auto *data = new QMimeData;
        const std::string block = EncodeIdBlock(ids);
        // The size is passed so the byte array takes the whole block, zero bytes included, rather
        // than stopping at the first one.
        data->setData(CDiscListModel::MovieMimeType(), QByteArray(block.data(), qsizetype(block.size())));
        return data;
    }
    // Finds a value under a grouping label of a root, for example Value(nodeAll, "By Category",
    // "Drama"); returns nullptr when either the label or the value is absent.
    QTreeWidgetItem *Value(uint32_t root, const char *grouping, const QString &text)
    {
        QTreeWidgetItem *label =
            CExplorerFolderView::ChildByText(Tree()->RootItem(root), QString::fromLatin1(grouping));
        if (!label)
            return nullptr;
        // Groupings hold only a "Please wait..." placeholder until first expanded, so the label is
        // expanded before its children are searched; without it only the placeholder would be
        // there.
        label->setExpanded(true);
        return CExplorerFolderView::ChildByText(label, text);
    }
    // Category names of the movie behind a disc, sorted by name so comparisons do not depend on
    // insertion order. Categories are joined through the movie id that MovieOfDisc gives, not the
    // disc id.
    std::vector<std::string> Categories(long dvdid)
    {
        std::vector<std::string> names;
        auto stmt =
            Db().Connection().Prepare("SELECT c.categoryname FROM moviecategory mc JOIN category c ON c.categoryid = "
                                      "mc.categoryid WHERE mc.movieid = " +
                                      std::to_string(Db().MovieOfDisc(dvdid)) + " ORDER BY c.categoryname");
        // A failed prepare leaves stmt empty and the result is an empty vector.
        while (stmt && stmt->Step())
            names.push_back(stmt->GetText(0));
        return names;
    }

    // Starts the program on the collection at path with the scripted messages and no visible main
    // window. Returns false if the start fails, does not open exactly one document, or the active
    // view is not an explorer. refresh turns folder counts on and redraws every view; paint grabs
    // the window once. Tests pass refresh false to see the state the program restores by itself,
    // and paint false to see the window before its first paint.
    bool StartProgram(const QString &path, bool refresh = true, bool paint = true)
    {
        CQuillApp::Options options;
        options.messages = &m_ui;
        options.showMainWindow = false;
        options.programDirectory = QStringLiteral(QUILL_SOURCE_DIR "/res");
        // Makes Morgan, the person init creates and marks current, the current person at start,
        // and returns that id.
        options.settleCurrentPerson = [](CQuillDoc &doc) {
            const long id = doc.GetDatabase().LookupListItem(kindPerson, "Morgan", false);
            doc.GetDatabase().SetCurrentPersonId(id);
            return id;
        };
        m_app = std::make_unique<CQuillApp>(options);
        // The argument list stands for a command line: the program name, then the collection to
        // open.
        if (!m_app->InitInstance({QStringLiteral("quill"), path}) || m_app->Documents().size() != 1)
            return false;
        m_doc = m_app->Documents().first();
        if (refresh) {
            // With folder counts on, root labels read like "All  (4)", the form the tests compare;
            // the views are then told to redraw.
            QuillSettings().SetFolderCounts(true);
            m_doc->UpdateAllViews(nullptr, hintNone);
        }
        // qobject_cast yields null when the active view is of another kind, which ends the start
        // with false.
        m_explorer = qobject_cast<CExplorerView *>(m_app->MainFrame()->ActiveChildFrame()->GetActiveView());
        if (!m_explorer)
            return false;
        // The counts come after the window's first paint; the hidden window
        // is painted once by hand.
        if (paint) {
            // grab renders the widget and so paints it although hidden; processEvents then lets
            // the work started by that paint run before any count is read.
            m_explorer->grab();
            QCoreApplication::processEvents();
        }
        return true;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        UseProgramTestPlace(m_dir.path());
    }

    // Runs before every test: empty settings, a fresh collection file for this test, and a started
    // program.
    void init()
    {
        // Clearing the program's native user-scope settings makes each test a first start, which
        // firstStartShowsAllMaximisedWithTheList relies on.
        QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Quill"), QStringLiteral("DVD Quill"))
            .clear();
        {
            // No tip of the day in these runs.
            QSettings store(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Quill"),
                            QStringLiteral("DVD Quill"));
            // store is destroyed at the end of this block, so the value is written back before the
            // program reads its settings.
            store.setValue(QStringLiteral("1.0/preferences"), 0);
        }
        // The file is named after the test function, e.g.
        // "explorertreeShowsRootsWithCountsAndFolders.dvd", so no test opens a collection changed
        // by another.
        const QString path = m_dir.filePath(QStringLiteral("explorer%1.dvd").arg(QTest::currentTestFunction()));
        {
            // db goes out of scope at the end of the block, before the program opens the same
            // file.
            CQuillDatabase db;
            QVERIFY(CQuillDatabase::CreateCollection(ToStdString(path), m_ui));
            QVERIFY(db.OpenCollectionFile(ToStdString(path), CQuillDatabase::openShared));
            // Morgan is the current person; Pat is the second person and the borrower in the loan
            // tests.
            db.SetCurrentPersonId(db.AddListItem(kindPerson, "Morgan"));
            db.AddListItem(kindPerson, "Pat");
            // Two owned dramas, one wished horror film and one comedy with no status: hence All
            // (4), Wishlist (1) and two discs in My Collection. Ran and Brazil share 1985.
            m_heat = AddSampleDisc(db, {"Heat", "1995", "Warner", "", 170, {}, {}, {}, {"Drama"}, SampleDisc::owned});
            m_ran = AddSampleDisc(db, {"Ran", "1985", "Orion", "", 160, {}, {}, {}, {"Drama"}, SampleDisc::owned});
            m_alien = AddSampleDisc(db, {"Alien", "1979", "Fox", "", 117, {}, {}, {}, {"Horror"}, SampleDisc::wished});
            m_brazil = AddSampleDisc(db, {"Brazil", "1985", "Fox", "", 132, {}, {}, {}, {"Comedy"}});
            // -1 as parent makes a top-level folder; Child is placed under Parent.
            const long parent = db.AddFolder("Parent", -1);
            db.AddFolder("Child", parent);
        }
        QVERIFY(StartProgram(path));
        // Emptied so that messages from the start do not appear among a test's questions.
        m_ui.log.clear();
    }

    // The program goes before the next init clears the settings and writes a new file.
    void cleanup()
    {
        m_app.reset();
        m_doc = nullptr;
        m_explorer = nullptr;
    }

    void treeShowsRootsWithCountsAndFolders()
    {
        // Eight roots, then the one top-level folder with its subfolder.
        QCOMPARE(Tree()->topLevelItemCount(), 9);
        // Roots at 0, 3 and 5 carry the counts that follow from init's four discs: all 4, none
        // overdue, one wished.
        QCOMPARE(Tree()->topLevelItem(0)->text(0), QStringLiteral("All  (4)"));
        QCOMPARE(Tree()->topLevelItem(3)->text(0), QStringLiteral("Overdue  (0)"));
        QCOMPARE(Tree()->topLevelItem(5)->text(0), QStringLiteral("Wishlist  (1)"));
        QCOMPARE(Tree()->topLevelItem(8)->text(0), QStringLiteral("Parent"));
        QCOMPARE(Tree()->topLevelItem(8)->child(0)->text(0), QStringLiteral("Child"));
        // Groupings wait for their first expansion.
        QTreeWidgetItem *actors = Tree()->RootItem(nodeAll)->child(0);
        QCOMPARE(actors->text(0), QStringLiteral("By Actor"));
        QCOMPARE(actors->child(0)->text(0), QStringLiteral("Please wait..."));
        QTreeWidgetItem *format = Value(nodeAll, "By Format", QStringLiteral("Unknown"));
        QVERIFY(format);
        // "Unknown" must be the last value under By Format: its index equals the child count minus
        // one.
        QCOMPARE(format->parent()->indexOfChild(format), format->parent()->childCount() - 1);
    }

    void discsDroppedOnWishlistAndOnACategory()
    {
        std::unique_ptr<QMimeData> brazil(Discs({m_brazil}));
        // A drop on the Wishlist root marks Brazil wished without asking anything.
        QVERIFY(Tree()->DropData(Tree()->RootItem(nodeWishlist), brazil.get(), false));
        QVERIFY(Db().IsWished(m_brazil));
        QVERIFY(m_ui.Questions().empty());

        // One disc moved into a category: its categories are replaced.
        QTreeWidgetItem *drama = Value(nodeAll, "By Category", QStringLiteral("Drama"));
        QVERIFY(drama);
        QString status;
        Qt::DropAction action;
        // CanDrop fills in the status text and the drop action; without Ctrl a single disc on a
        // category is a move that replaces its categories.
        QVERIFY(Tree()->CanDrop(drama, brazil.get(), false, status, action));
        QCOMPARE(status, QStringLiteral("Replace movie category"));
        QCOMPARE(action, Qt::MoveAction);
        QVERIFY(Tree()->DropData(drama, brazil.get(), false));
        // Brazil had only Comedy before; after the move it has only Drama.
        QCOMPARE(Categories(m_brazil), (std::vector<std::string>{"Drama"}));
        QVERIFY(m_ui.Questions().empty());

        // Three with Ctrl: the add question first, then each keeps its own.
        QTreeWidgetItem *war = Value(nodeAll, "By Category", QStringLiteral("Thriller"));
        QVERIFY(war);
        std::unique_ptr<QMimeData> three(Discs({m_heat, m_alien, m_brazil}));
        // With Ctrl the same kind of target offers a copy that adds the category.
        QVERIFY(Tree()->CanDrop(war, three.get(), true, status, action));
        QCOMPARE(status, QStringLiteral("Add movie into category"));
        QCOMPARE(action, Qt::CopyAction);
        // One yes, for the one question a drop of several discs asks.
        m_ui.answers = {true};
        QVERIFY(Tree()->DropData(war, three.get(), true));
        QCOMPARE(m_ui.Questions(), (std::vector<std::string>{"Add the 3 selected movies to the category 'Thriller'?"}));
        // Alien keeps Horror and gains Thriller, now sorted after it.
        QCOMPARE(Categories(m_alien), (std::vector<std::string>{"Horror", "Thriller"}));

        // Grouping labels never take a drop.
        QVERIFY(
            !Tree()->CanDrop(CExplorerFolderView::ChildByText(Tree()->RootItem(nodeAll), QStringLiteral("By Category")),
                             three.get(), false, status, action));
    }

    void discsDroppedOnAFolderAndOnABorrower()
    {
        // The list's own drag data: the selected disc of "My Collection".
        Tree()->setCurrentItem(Tree()->RootItem(nodeMyCollection));
        CDVDListView *list = m_explorer->List();
        // My Collection shows the two owned discs, Heat and Ran.
        QCOMPARE(list->Count(), 2L);
        list->SelectRow(0);
        const long first = list->SelectedDiscs().front();
        // The model's own mimeData for row 0 is dropped here, not data built by Discs.
        std::unique_ptr<QMimeData> dragged(list->Model()->mimeData({list->Model()->index(0, 0)}));
        QTreeWidgetItem *folder = Tree()->FolderItem(QStringLiteral("Parent"));
        QVERIFY(Tree()->DropData(folder, dragged.get(), false));
        QVERIFY(Db().IsDiscInFolderByName(first, "Parent"));

        // A borrower takes owned discs; others are refused with a note.
        QTreeWidgetItem *pat = Value(nodeLoaned, "By Borrower", QStringLiteral("Pat"));
        QVERIFY(pat);
        // Morgan, the current person, is not among the borrowers; only Pat is.
        QVERIFY(!Value(nodeLoaned, "By Borrower", QStringLiteral("Morgan")));
        std::unique_ptr<QMimeData> two(Discs({m_alien, m_heat}));
        // The question names both discs; the refusal for Alien comes after it as a status note,
        // not as a second question.
        m_ui.answers = {true};
        QVERIFY(Tree()->DropData(pat, two.get(), false));
        QCOMPARE(m_ui.Questions(), (std::vector<std::string>{"Loan the 2 selected movies to Pat?"}));
        QCOMPARE(Tree()->LastStatusText(), QStringLiteral("You can't loan 'Alien' since you don't own it!"));
        // Heat is owned and so is loaned; Alien is only wished and stays unloaned.
        QVERIFY(Db().IsLoaned(m_heat));
        QVERIFY(!Db().IsLoaned(m_alien));
    }

    void dragOverTheTreeHighlightsWhereItWouldDrop()
    {
        // The main window is shown so the tree has real geometry for visualItemRect and the
        // viewport events.
        m_app->MainFrame()->show();
        QTreeWidgetItem *wishlist = Tree()->RootItem(nodeWishlist);
        QTreeWidgetItem *label =
            CExplorerFolderView::ChildByText(Tree()->RootItem(nodeAll), QStringLiteral("By Category"));
        QVERIFY(label);
        std::unique_ptr<QMimeData> heat(Discs({m_heat}));
        // Sends a drag move at the centre of the item's rectangle, in viewport coordinates, with
        // the same disc data each time.
        auto dragTo = [&](QTreeWidgetItem *item) {
            QDragMoveEvent move(Tree()->visualItemRect(item).center(), Qt::CopyAction | Qt::MoveAction, heat.get(),
                                Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(Tree()->viewport(), &move);
        };
        // The drag enters the viewport first; the later moves belong to that drag.
        QDragEnterEvent enter(QPoint(1, 1), Qt::CopyAction | Qt::MoveAction, heat.get(), Qt::LeftButton,
                              Qt::NoModifier);
        QApplication::sendEvent(Tree()->viewport(), &enter);
        // Scrolled so the Wishlist rectangle lies inside the viewport when the drag reaches it.
        Tree()->scrollToItem(wishlist);
        dragTo(wishlist);
        QCOMPARE(Tree()->DropTargetItem(), wishlist);
        dragTo(label); // a grouping label takes no drop: nothing is highlighted
        QCOMPARE(Tree()->DropTargetItem(), nullptr);
        dragTo(wishlist);
        // Leaving the viewport clears the highlight left on Wishlist by the last move.
        QDragLeaveEvent leave;
        QApplication::sendEvent(Tree()->viewport(), &leave);
        QCOMPARE(Tree()->DropTargetItem(), nullptr);
    }

    void folderDroppedIntoItsOwnSubfolderIsRefused()
    {
        QTreeWidgetItem *parent = Tree()->FolderItem(QStringLiteral("Parent"));
        QTreeWidgetItem *child = Tree()->FolderItem(QStringLiteral("Child"));
        QVERIFY(parent && child && child->parent() == parent);
        // Folder drag data: the id kept in the item's Qt::UserRole + 3 data, encoded under the
        // folder MIME type.
        auto folderData = [](QTreeWidgetItem *item) {
            auto *data = new QMimeData;
            const std::string block = EncodeIdBlock({long(item->data(0, Qt::UserRole + 3).toLongLong())});
            data->setData(CDiscListModel::FolderMimeType(), QByteArray(block.data(), qsizetype(block.size())));
            return std::unique_ptr<QMimeData>(data);
        };
        // Parent dropped on its own Child is refused with a status note, and Child stays under
        // Parent.
        QVERIFY(!Tree()->DropData(child, folderData(parent).get(), false));
        QCOMPARE(Tree()->LastStatusText(), QString::fromLatin1(kFolderIntoSubtree));
        QCOMPARE(child->parent(), parent);
        QVERIFY(!Tree()->DropData(parent, folderData(parent).get(), false));
        QCOMPARE(Tree()->LastStatusText(), QString::fromLatin1(kFolderOntoItself));

        // A new top-level folder takes the child, in the tree and stored.
        Tree()->setCurrentItem(Tree()->RootItem(nodeAll));
        Tree()->OnNewFolder();
        Tree()->setCurrentItem(Tree()->RootItem(nodeAll));
        Tree()->OnNewFolder();
        QTreeWidgetItem *second = Tree()->FolderItem(QStringLiteral("New Folder (2)"));
        QVERIFY(second && !second->parent());
        QVERIFY(Tree()->DropData(second, folderData(child).get(), false));
        QCOMPARE(child->parent(), second);
        // The folder tree read back from the database shows the move was stored, not only shown in
        // the tree.
        const auto stored = Db().LoadFolderTree();
        bool moved = false;
        for (const auto &node : stored)
            moved = moved ||
                    (node.name == "New Folder (2)" && node.children.size() == 1 && node.children[0].name == "Child");
        QVERIFY(moved);
    }

    void listSortsTypesAheadAndKeepsItsColumns()
    {
        Tree()->setCurrentItem(Tree()->RootItem(nodeAll));
        CDVDListView *list = m_explorer->List();
        CDiscListModel *model = list->Model();
        auto titles = [&] {
            QStringList texts;
            for (int row = 0; row < model->rowCount(); ++row)
                texts.append(model->TitleAt(row));
            return texts;
        };
        // Sorted by title, ascending, at the start.
        QCOMPARE(titles(), (QStringList{"Alien", "Brazil", "Heat", "Ran"}));
        // A click on Title turns the order round; Cast changes nothing.
        list->SortBy(colTitle);
        QCOMPARE(titles(), (QStringList{"Ran", "Heat", "Brazil", "Alien"}));
        list->SortBy(colCast);
        QCOMPARE(titles(), (QStringList{"Ran", "Heat", "Brazil", "Alien"}));
        // The sort state still names Title, descending, after the click on Cast.
        QCOMPARE(list->GetSortState().column, int(colTitle));
        QVERIFY(!list->GetSortState().ascending);

        // Type-ahead from the focused row on, round to the top.
        list->SelectRow(1); // Heat
        // From Heat at row 1 the search goes Brazil, Alien, then wraps to row 0, Ran. From Ran,
        // "b" then finds Brazil at row 2; no title starts with "z", so the last call returns
        // false.
        QVERIFY(list->TypeAhead(QStringLiteral("r"), false));
        QCOMPARE(list->SelectedDiscs(), (std::vector<long>{m_ran}));
        QVERIFY(list->TypeAhead(QStringLiteral("b"), false));
        QCOMPARE(list->SelectedDiscs(), (std::vector<long>{m_brazil}));
        QVERIFY(!list->TypeAhead(QStringLiteral("z"), false));

        // A column moved in the header goes into the settings.
        QHeaderView *header = list->DetailsView()->horizontalHeader();
        // Moves the Year column to the first visual position; the settings take the new order at
        // once.
        header->moveSection(header->visualIndex(model->SectionOf(colYear)), 0);
        auto storedOrder = [] {
            return QString::fromStdString(quill::ColumnOrderText(QuillSettings().ColumnSets()[0]));
        };
        QCOMPARE(storedOrder(), QStringLiteral("4,0,2,1,3,5,6,7,18"));
        // Put back for the other tests of this run.
        header->moveSection(0, header->visualIndex(model->SectionOf(colRuntime)));
        QCOMPARE(storedOrder(), QStringLiteral("0,2,1,3,4,5,6,7,18"));

        // Outside details the list prints its titles, here on one page.
        list->SetViewMode(viewList);
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(m_dir.filePath(QStringLiteral("titles.pdf")));
        QCOMPARE(list->PrintTitlePages(printer), 1);
        QVERIFY(QFileInfo(printer.outputFileName()).size() > 0);
    }

    void overdueRootListsLateLoansWithTheirDueDatesInTheirColour()
    {
        const long pat = Db().LookupListItem(kindPerson, "Pat", false);
        // A loan due long ago is overdue; the second loan, from today and due in 30 days, is only
        // loaned.
        QVERIFY(Db().LoanDisc(m_heat, pat, COleDateTime(2000, 1, 1), COleDateTime(2000, 1, 31)));
        QVERIFY(Db().LoanDisc(m_ran, pat, COleDateTime::GetToday(), COleDateTime::GetToday() + 30));
        // hintDataChanged refreshes the counts: Overdue (1) and Loaned (2).
        m_doc->UpdateAllViews(nullptr, hintDataChanged);
        QCOMPARE(Tree()->RootItem(nodeOverdue)->text(0), QStringLiteral("Overdue  (1)"));
        QCOMPARE(Tree()->RootItem(nodeLoaned)->text(0), QStringLiteral("Loaned  (2)"));
        Tree()->setCurrentItem(Tree()->RootItem(nodeOverdue));
        CDiscListModel *model = m_explorer->List()->Model();
        QCOMPARE(model->rowCount(), 1);
        QCOMPARE(model->TitleAt(0), QStringLiteral("Heat"));
        // The loaned columns, with the due date, and the overdue colour.
        const int due = model->SectionOf(colDue);
        QVERIFY(due != -1);
        // The due date is shown in the locale's short date format.
        QCOMPARE(model->data(model->index(0, due), Qt::DisplayRole).toString(),
                 QLocale().toString(QDate(2000, 1, 31), QLocale::ShortFormat));
        // Overdue rows take the red foreground (192, 0, 0).
        QCOMPARE(model->data(model->index(0, 0), Qt::ForegroundRole).value<QColor>(), QColor(192, 0, 0));
        QCOMPARE(m_app->MainFrame()->StatusText(), QStringLiteral("1 disc; overdue: Heat"));
        // By borrower, as under Loaned.
        QTreeWidgetItem *byPat = Value(nodeOverdue, "By Borrower", QStringLiteral("Pat"));
        QVERIFY(byPat);
        Tree()->setCurrentItem(byPat);
        QCOMPARE(model->rowCount(), 1);
        // A loan not yet due keeps the loaned colour in the Loaned root.
        Tree()->setCurrentItem(Tree()->RootItem(nodeLoaned));
        QCOMPARE(model->rowCount(), 2);
        // The order of the two loaned rows is not checked, so Ran's row is found by its title.
        const int ran = model->TitleAt(0) == QStringLiteral("Ran") ? 0 : 1;
        QCOMPARE(model->data(model->index(ran, 0), Qt::ForegroundRole).value<QColor>().rgb(), QColor(Qt::black).rgb());
    }

    void changeFromAnotherViewRefreshesListAndCounts()
    {
        Tree()->setCurrentItem(Tree()->RootItem(nodeAll));
        QCOMPARE(m_explorer->List()->Count(), 4L);
        QCOMPARE(Tree()->RootItem(nodeAll)->text(0), QStringLiteral("All  (4)"));
        QCOMPARE(m_app->MainFrame()->StatusText(), QStringLiteral("4 discs"));
        // Another window adds a disc; the collection tells the views.
        CFindMovieResultView *other =
            CFindMovieResultView::OpenFindResult(m_doc, CDVDMovieQuery(&Db()), QStringLiteral("Search Results"));
        QVERIFY(other);
        // The disc count belongs to the explorer: gone while another kind of
        // window is the active one.
        QCOMPARE(m_app->MainFrame()->StatusText(), QString());
        QCOMPARE(other->ListView()->Count(), 4L);
        AddSampleDisc(Db(), {"Zelig", "1983", "Orion", "", 79, {}, {}, {}, {"Comedy"}, SampleDisc::owned});
        QCoreApplication::processEvents(); // the document tells its views once the command is done
        QCOMPARE(m_explorer->List()->Count(), 5L);
        QCOMPARE(Tree()->RootItem(nodeAll)->text(0), QStringLiteral("All  (5)"));
        // Zelig is owned, so My Collection grows from 2 to 3 along with All.
        QCOMPARE(Tree()->RootItem(nodeMyCollection)->text(0), QStringLiteral("My Collection  (3)"));
        QCOMPARE(other->ListView()->Count(), 5L);
        QMdiArea *area = m_app->MainFrame()->MdiArea();
        // With the explorer's window active again, its count comes back, now 5.
        area->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(m_explorer->parentWidget()));
        QCOMPARE(m_app->MainFrame()->StatusText(), QStringLiteral("5 discs"));
    }

    void aFolderRenamedElsewhereIsFollowedWithTheTreeAsItWas()
    {
        // Heat goes into Child, and processEvents lets the views follow before the tree is read.
        QVERIFY(Db().AddDiscToFolderByName(m_heat, "Child"));
        QCoreApplication::processEvents();
        QTreeWidgetItem *parent = Tree()->FolderItem(QStringLiteral("Parent"));
        QVERIFY(parent);
        // Parent and My Collection expanded and Child current: the tree state that has to outlast
        // the rename.
        parent->setExpanded(true);
        Tree()->RootItem(nodeMyCollection)->setExpanded(true);
        Tree()->setCurrentItem(Tree()->FolderItem(QStringLiteral("Child")));
        QCOMPARE(m_explorer->List()->Count(), 1L);
        // Another window renames the folder shown here.
        QVERIFY(Db().RenameFolderByName("Child", "Kids"));
        QCoreApplication::processEvents();
        QVERIFY(Tree()->currentItem());
        // startsWith, since the label may carry a count after the name.
        QVERIFY(Tree()->currentItem()->text(0).startsWith(QStringLiteral("Kids")));
        QCOMPARE(m_explorer->ListCaption(), QStringLiteral("Kids"));
        QCOMPARE(m_explorer->List()->Count(), 1L);
        QVERIFY(Tree()->FolderItem(QStringLiteral("Parent"))->isExpanded());
        QVERIFY(Tree()->RootItem(nodeMyCollection)->isExpanded());
    }

    void selectionOutlivesStatusCommandsAndSorts()
    {
        Tree()->setCurrentItem(Tree()->RootItem(nodeAll));
        CDVDListView *list = m_explorer->List();
        list->SelectRow(1); // Alien, Brazil, Heat, Ran
        QCOMPARE(list->SelectedDiscs(), (std::vector<long>{m_brazil}));
        // The status changes: the disc stays selected and the preview is
        // told to show it anew.
        QSignalSpy shown(list, &CDVDListView::discSelected);
        list->OnMarkWished();
        QVERIFY(Db().IsWished(m_brazil));
        QCOMPARE(list->SelectedDiscs(), (std::vector<long>{m_brazil}));
        QVERIFY(!shown.isEmpty());
        QCOMPARE(shown.last().at(0).toLongLong(), qlonglong(m_brazil));
        QCOMPARE(m_explorer->Preview()->GetDiscId(), m_brazil);

        // A sort moves the rows; the selection and the current row follow
        // their discs.
        list->DetailsView()->selectionModel()->select(list->Model()->index(3, 0),
                                                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
        list->SortBy(colTitle); // Ran, Heat, Brazil, Alien
        // Descending by title puts Ran at row 0 and Brazil at row 2; the current row follows
        // Brazil to 2.
        QCOMPARE(list->SelectedRows(), (std::vector<int>{0, 2}));
        QCOMPARE(list->DetailsView()->selectionModel()->currentIndex().row(), 2);

        // A drop on the tree refreshes the list: the selection stays.
        std::unique_ptr<QMimeData> heat(Discs({m_heat}));
        // The drop into Parent refreshes the list, yet rows 0 and 2 stay selected.
        QVERIFY(Tree()->DropData(Tree()->FolderItem(QStringLiteral("Parent")), heat.get(), false));
        QCOMPARE(list->SelectedRows(), (std::vector<int>{0, 2}));

        // A disc that leaves the node leaves the selection; another node
        // starts with none.
        Tree()->setCurrentItem(Tree()->RootItem(nodeWishlist));
        // The Wishlist holds Alien and Brazil, since Brazil was marked wished above.
        QCOMPARE(list->Count(), 2L); // Alien, Brazil
        list->SelectRow(1);
        list->OnMarkOwned();
        // The disc marked owned leaves the Wishlist, so its row and its selection go.
        QCOMPARE(list->Count(), 1L);
        QVERIFY(list->SelectedDiscs().empty());
        Tree()->setCurrentItem(Tree()->RootItem(nodeAll));
        QVERIFY(list->SelectedDiscs().empty());
    }

    void searchResultsTakeTheViewModesAndTheMainWindowMakesFolders()
    {
        CMainFrame *frame = m_app->MainFrame();
        CFindMovieResultView *results =
            CFindMovieResultView::OpenFindResult(m_doc, CDVDMovieQuery(&Db()), QStringLiteral("Search Results"));
        QVERIFY(results);
        // Refreshes the enabled and checked state of the actions for the active window, here the
        // search results.
        frame->UpdateCommands();
        QAction *list = frame->FindAction(QStringLiteral("View/List"));
        QVERIFY(list && list->isEnabled());
        list->trigger();
        QCOMPARE(results->ListView()->GetViewMode(), viewList);
        QVERIFY(list->isChecked());
        // The results window has no preview pane and makes no folders, so both actions are off.
        QVERIFY(!frame->FindAction(QStringLiteral("View/Preview Pane"))->isEnabled());
        QAction *newFolder = frame->FindAction(QStringLiteral("File/New/Folder"));
        QVERIFY(newFolder && !newFolder->isEnabled());
        // The list's pages show in a preview first.
        QAction *preview = frame->FindAction(QStringLiteral("File/Print Preview..."));
        QVERIFY(preview && preview->isEnabled());
        QString shown;
        // A zero timer runs inside the modal loop of the dialog that trigger opens; it records the
        // dialog's class and rejects it so trigger returns.
        QTimer::singleShot(0, this, [&shown] {
            if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
                shown = QString::fromLatin1(dialog->metaObject()->className());
                dialog->reject();
            }
        });
        preview->trigger();
        QCOMPARE(shown, QStringLiteral("QPrintPreviewDialog"));

        // The explorer keeps its own mode; File > New > Folder makes a folder
        // in its tree.
        frame->MdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(m_explorer->parentWidget()));
        frame->UpdateCommands();
        QCOMPARE(m_explorer->GetViewMode(), viewDetails);
        QVERIFY(frame->FindAction(QStringLiteral("View/Details"))->isChecked());
        QVERIFY(newFolder->isEnabled());
        newFolder->trigger();
        QVERIFY(Tree()->FolderItem(QStringLiteral("New Folder")));
    }

    void hiddenPreviewMakesNoWebViewUntilShown()
    {
        // Counts every QWebEngineView among the application's widgets.
        auto webViews = [] {
            int count = 0;
            for (QWidget *widget : QApplication::allWidgets())
                count += qobject_cast<QWebEngineView *>(widget) != nullptr;
            return count;
        };
        // Shown, the preview is made after the window's first paint.
        const QString path = m_doc->GetPathName();
        m_app.reset();
        // paint is false: before the first paint there is no preview; after grab, QTRY_VERIFY
        // waits until it is made.
        QVERIFY(StartProgram(path, true, false));
        QVERIFY(!m_explorer->Preview());
        m_explorer->grab();
        QTRY_VERIFY(m_explorer->Preview());
        QCOMPARE(webViews(), 1);

        m_app.reset();
        // Written while no program runs, so the next start reads it.
        ProgramSettingsStore().setValue(QStringLiteral("1.0/preferences"), 0x2000000); // preview hidden
        QVERIFY(StartProgram(path));
        QVERIFY(m_explorer->IsListShown() && !m_explorer->IsPreviewShown());
        Tree()->setCurrentItem(Tree()->RootItem(nodeAll));
        m_explorer->List()->SelectRow(1); // Brazil
        QCoreApplication::processEvents();
        QVERIFY(!m_explorer->Preview());
        QCOMPARE(webViews(), 0);

        // Shown at last, it starts on the disc chosen meanwhile.
        m_explorer->TogglePreview();
        QVERIFY(m_explorer->Preview());
        QCOMPARE(m_explorer->Preview()->GetDiscId(), m_brazil);
        QCOMPARE(webViews(), 1);
    }

    void exitKeepsTheExplorerStateForTheNextStart()
    {
        Tree()->setCurrentItem(Tree()->RootItem(nodeAll));
        m_explorer->SetViewMode(viewSmallIcons);
        // The preview was shown, so this hides it.
        m_explorer->TogglePreview();
        QVERIFY(!m_explorer->IsPreviewShown());
        qobject_cast<QMdiSubWindow *>(m_explorer->parentWidget())->showMaximized();
        const QString path = m_doc->GetPathName();

        QAction *exit = m_app->MainFrame()->FindAction(QStringLiteral("File/Exit"));
        QVERIFY(exit);
        // Exit writes the explorer state to the settings; they are read before the program is
        // dropped.
        exit->trigger();
        QCOMPARE(ProgramSettingsStore().value(QStringLiteral("1.0/explorerstate")).toInt(), 3); // maximised
        m_app.reset();

        QVERIFY(StartProgram(path));
        QCOMPARE(m_explorer->GetViewMode(), viewSmallIcons);
        QVERIFY(qobject_cast<QMdiSubWindow *>(m_explorer->parentWidget())->isMaximized());
        Tree()->setCurrentItem(Tree()->RootItem(nodeAll));
        QVERIFY(m_explorer->IsListShown());
        QVERIFY(!m_explorer->IsPreviewShown());
    }

    void firstStartShowsAllMaximisedWithTheList()
    {
        // init started on an empty settings store: the first start.
        const QString path = m_doc->GetPathName();
        m_app.reset();
        // refresh is false so the helper writes no setting of its own before the checks.
        QVERIFY(StartProgram(path, false));
        QVERIFY(qobject_cast<QMdiSubWindow *>(m_explorer->parentWidget())->isMaximized());
        QVERIFY(m_explorer->IsListShown());
        QCOMPARE(Tree()->currentItem(), Tree()->RootItem(nodeAll));
        QCOMPARE(m_explorer->ChosenNodeFlags(), uint32_t(nodeAll));
        QCOMPARE(m_explorer->List()->Count(), 4L);
        QCOMPARE(m_explorer->List()->FilterField()->text(), QString());
    }

    void nodeSortAndSearchSiteAreKeptAcrossARestart()
    {
        Tree()->setCurrentItem(Value(nodeMyCollection, "By Category", QStringLiteral("Drama")));
        QCOMPARE(m_explorer->List()->Count(), 2L);
        m_explorer->List()->SortBy(colYear);
        // The second click on the same column turns the order to descending.
        m_explorer->List()->SortBy(colYear); // descending
        QList<QComboBox *> sites =
            m_app->MainFrame()->findChild<QToolBar *>(QStringLiteral("SearchBar"))->findChildren<QComboBox *>();
        QCOMPARE(sites.size(), 2);
        QComboBox *site = sites.at(1);
        QVERIFY(site->count() > 2);
        // Picks index 1 or 2, whichever is not current; more than two entries means both exist.
        const int other = site->currentIndex() == 1 ? 2 : 1;
        site->setCurrentIndex(other);
        // setCurrentIndex does not emit activated, so the signal is emitted by hand as a user's
        // choice would.
        emit site->activated(other);
        const QString chosenSite = site->currentText();
        const QString path = m_doc->GetPathName();
        // Exit stores the node, the sort and the site for the next start.
        m_app->MainFrame()->FindAction(QStringLiteral("File/Exit"))->trigger();
        m_app.reset();

        QVERIFY(StartProgram(path, false));
        QVERIFY(Tree()->currentItem());
        QCOMPARE(
            CExplorerFolderView::PathOf(Tree()->currentItem()),
            (QStringList{QStringLiteral("My Collection"), QStringLiteral("By Category"), QStringLiteral("Drama")}));
        QCOMPARE(m_explorer->List()->Count(), 2L);
        QCOMPARE(m_explorer->List()->GetSortState().column, int(colYear));
        QVERIFY(!m_explorer->List()->GetSortState().ascending);
        QCOMPARE(m_explorer->List()->Model()->TitleAt(0), QStringLiteral("Heat")); // 1995 before 1985
        sites = m_app->MainFrame()->findChild<QToolBar *>(QStringLiteral("SearchBar"))->findChildren<QComboBox *>();
        QCOMPARE(sites.at(1)->currentText(), chosenSite);
        // The first combo box is the search field, whose placeholder mentions the web.
        QVERIFY(sites.at(0)->lineEdit()->placeholderText().contains(QStringLiteral("web")));
    }

    // The program can close every window while a list's question is open
    // (the desktop ending the session, a collection closed from elsewhere):
    // the question goes with its window and the command ends there.
    void closingTheWindowsWhileAListAsksEndsTheQuestion()
    {
        using Command = void (CDVDListView::*)();
        // Each command comes with a name used in the failure messages.
        const std::pair<const char *, Command> commands[] = {
            {"loan to new person", &CDVDListView::OnLoanToNewPerson},
            {"quick add", &CDVDListView::OnInsert},
        };
        for (const auto &[name, command] : commands) {
            // The first pass uses the program started by init; later passes start again, since
            // each pass ends by dropping the program.
            if (!m_app)
                QVERIFY(
                    StartProgram(m_dir.filePath(QStringLiteral("explorer%1.dvd").arg(QTest::currentTestFunction()))));
            // QPointer becomes null once the list is deleted, which the checks below test.
            QPointer<CDVDListView> list = m_explorer->List();
            bool asked = false;
            // The timer fires inside the command's question: it records that a modal window is
            // open, closes the main window and delivers deferred deletions, so the list is gone
            // while its command is still running.
            QTimer::singleShot(0, m_app->MainFrame(), [this, &asked] {
                asked = QApplication::activeModalWidget() != nullptr;
                m_app->MainFrame()->close();
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            });
            (list->*command)();
            QVERIFY2(asked, name);
            QVERIFY2(!list, name);
            QVERIFY2(!QApplication::activeModalWidget(), name);
            // Dropped so the next pass starts a new program.
            m_app.reset();
        }
    }

    void filterFieldNarrowsAsTypedAndEscapeClearsIt()
    {
        Tree()->setCurrentItem(Tree()->RootItem(nodeAll));
        CDVDListView *list = m_explorer->List();
        QCOMPARE(list->Count(), 4L);
        QLineEdit *filter = list->FilterField();
        QTest::keyClicks(filter, QStringLiteral("ra"));
        // "ra" matches Ran and Brazil; QTRY_COMPARE waits out the pause before the list follows.
        QTRY_COMPARE(list->Count(), 2L); // Ran, Brazil: the list follows once typing pauses
        QTest::keyClicks(filter, QStringLiteral("n"));
        // Return applies the filter, now "ran", without waiting.
        QTest::keyClick(filter, Qt::Key_Return); // at once
        QCOMPARE(list->Count(), 1L);
        QCOMPARE(list->Model()->TitleAt(0), QStringLiteral("Ran"));
        // Another node keeps the filter.
        Tree()->setCurrentItem(Tree()->RootItem(nodeMyCollection));
        QCOMPARE(list->Count(), 1L);
        // Escape empties the field, and both owned discs come back.
        QTest::keyClick(filter, Qt::Key_Escape);
        QCOMPARE(filter->text(), QString());
        QCOMPARE(list->Count(), 2L);
    }

    void iconModesFillRowsAcrossTheWidth()
    {
        // Twelve more owned discs, "Extra 0" to "Extra 11", make 16 in all, enough for several
        // rows of icons.
        for (int i = 0; i < 12; ++i)
            AddSampleDisc(Db(),
                          {"Extra " + std::to_string(i), "2000", "Fox", "", 90, {}, {}, {}, {}, SampleDisc::owned});
        CMainFrame *frame = m_app->MainFrame();
        // A real size and a shown window give the icon view a width to lay out against.
        frame->resize(900, 700);
        frame->show();
        QVERIFY(QTest::qWaitForWindowExposed(frame));
        Tree()->setCurrentItem(Tree()->RootItem(nodeAll));
        CDVDListView *list = m_explorer->List();
        // The discs were added straight to the database, so the list reloads to see them.
        list->OnRefresh();
        QCOMPARE(list->Count(), 16L);
        for (ViewMode mode : {viewLargeIcons, viewThumbnails}) {
            m_explorer->SetViewMode(viewList); // a list mode first: its flow must not stay
            m_explorer->SetViewMode(mode);
            QListView *icons = list->IconView();
            QVERIFY(icons->isVisible());
            // Lays the items out at once so visualRect gives the current positions.
            icons->doItemsLayout();
            const QRect first = icons->visualRect(list->Model()->index(0, 0));
            const QRect second = icons->visualRect(list->Model()->index(1, 0));
            const QRect last = icons->visualRect(list->Model()->index(15, 0));
            QCOMPARE(second.top(), first.top()); // side by side
            QVERIFY(second.left() > first.left());
            QVERIFY(last.top() > first.top());                   // and on to the next row
            QVERIFY(last.right() <= icons->viewport()->width()); // within the width
        }
    }
};

// QTEST_MAIN supplies main, which makes the application object and runs every private slot as a
// test.
QTEST_MAIN(ExplorerTest)
#include "ExplorerTest.moc"
