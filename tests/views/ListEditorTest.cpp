// The list editors and the search dialog inside the running program
// (offscreen): merging, deleting, drops, inserting, renaming, and searches
// that open result windows.
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QSet>
#include <QSettings>
#include <QStatusBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <set>

#include "LocalOnly.h"
#include "ProgramTestPlace.h"
#include "SampleDiscs.h"
#include "ScriptedMessages.h"
#include "app/MainFrame.h"
#include "app/QuillApp.h"
#include "db/QuillDatabase.h"
#include "gui/ChildFrame.h"
#include "gui/QtStrings.h"
#include "gui/QuillDoc.h"
#include "query/DropActions.h"
#include "query/ListEditor.h"
#include "views/DVDListView.h"
#include "views/FindMovieDialog.h"
#include "views/FindMovieResultView.h"
#include "views/ListEditorWindowView.h"
#include "views/ListTreeView.h"
#include "views/PageWindowView.h"
#include "views/PickListDialog.h"

// Drives the list editors, the movie search and filter dialog and the name picker inside a whole
// program instance, with no main window shown. Before each test, init writes a fresh collection
// file named after the test function. The file holds two owned discs with one actor and one
// category each, plus a category with no disc. init then starts the app on that file with m_ui as
// its message sink, so the questions asked can be read back and answers can be set in advance.
// OpenEditor, Cast, Categories, ResultViews and Discs let each test open an editor, read the
// database back and build drops. cleanup tears the app down before asking whether any page reached
// beyond this machine.
class ListEditorTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Checked in cleanup after every test and kept for the whole run.
    CLocalOnlyEverywhere m_localOnly;
    // Shared with the app as its message sink: tests queue answers in order and read back the
    // questions asked, and init clears both before each test.
    CScriptedMessages m_ui;
    std::unique_ptr<CQuillApp> m_app;
    CQuillDoc *m_doc = nullptr;
    // Disc ids of the two sample discs, set afresh by each init and -1 until then.
    long m_heat = -1, m_ronin = -1;

    CQuillDatabase &Db() { return m_doc->GetDatabase(); }
    // Opens the editor window for the list kind and returns its tree, or null when no frame opens
    // or the frame's active view is not a list editor view.
    CListTreeView *OpenEditor(ListKind kind)
    {
        CChildFrame *frame = CListEditorWindowView::Open(*m_app, m_doc, kind);
        auto *view = frame ? qobject_cast<CListEditorWindowView *>(frame->GetActiveView()) : nullptr;
        return view ? view->Tree() : nullptr;
    }
    // Actor names linked to the movie on the given disc, read straight from the tables so that a
    // merge or drop is checked in the data rather than in the view; the set makes the result
    // independent of order and drops repeats.
    std::set<std::string> Cast(long dvdid)
    {
        std::set<std::string> names;
        auto stmt =
            Db().Connection().Prepare("SELECT actorname FROM actor a, movieactor m WHERE a.actorid = m.actorid AND "
                                      "m.movieid = ?");
        stmt->BindInt(1, Db().MovieOfDisc(dvdid));
        while (stmt->Step())
            names.insert(stmt->GetText(0));
        return names;
    }
    // Category names of the movie on the given disc, read the same way as Cast.
    std::set<std::string> Categories(long dvdid)
    {
        std::set<std::string> names;
        auto stmt = Db().Connection().Prepare("SELECT categoryname FROM category c, moviecategory m WHERE "
                                              "c.categoryid = m.categoryid AND m.movieid = ?");
        stmt->BindInt(1, Db().MovieOfDisc(dvdid));
        while (stmt->Step())
            names.insert(stmt->GetText(0));
        return names;
    }
    // Result windows open as MDI subwindows, whose default list order is creation order, so the
    // last entry returned is the newest result window.
    QList<CFindMovieResultView *> ResultViews() const
    {
        QList<CFindMovieResultView *> views;
        for (QMdiSubWindow *sub : m_app->MainFrame()->MdiArea()->subWindowList())
            if (auto *view = qobject_cast<CFindMovieResultView *>(sub->widget()))
                views.append(view);
        return views;
    }
    // Mime data shaped like a drag of discs, under the movie list's mime type; the caller owns the
    // returned object, and the tests hand it to a unique_ptr.
    QMimeData *Discs(const std::vector<long> &ids)
    {
        auto *data = new QMimeData;
        data->setData(CListTreeView::MimeType(kindMovie), QByteArray::fromStdString(quill::EncodeIdBlock(ids)));
        return data;
    }

private slots:
    void initTestCase()
    {
        // Every collection file and the program's own files go under this one temporary folder,
        // which lives for the whole run.
        QVERIFY(m_dir.isValid());
        UseProgramTestPlace(m_dir.path());
        ProgramSettingsStore().setValue(QStringLiteral("1.0/preferences"), 0); // no tips
    }

    void init()
    {
        // One file per test function, so no test sees the edits of another.
        const QString path = m_dir.filePath(QStringLiteral("lists%1.dvd").arg(QTest::currentTestFunction()));
        {
            // A separate message sink keeps setup messages out of m_ui, and the block ends the
            // local database before the app opens the same file.
            CScriptedMessages quiet;
            QVERIFY(CQuillDatabase::CreateCollection(ToStdString(path), quiet));
            CQuillDatabase db;
            db.SetMessages(&quiet);
            QVERIFY(db.Open(ToStdString(path)));
            // Created here, so the app's settleCurrentPerson can find this person without creating
            // it.
            db.SetCurrentPersonId(db.LookupListItem(kindPerson, "Me", true));
            auto add = [&](const char *title, std::vector<std::string> cast, std::vector<std::string> categories) {
                SampleDisc disc;
                disc.title = title;
                disc.year = "1995";
                disc.studio = "Warner";
                disc.cast = std::move(cast);
                disc.categories = std::move(categories);
                disc.status = SampleDisc::owned;
                return AddSampleDisc(db, disc);
            };
            m_heat = add("Heat", {"Al Pacino"}, {"Crime"});
            m_ronin = add("Ronin", {"Robert De Niro"}, {"Action"});
            // A category with no disc, used as a target by the drop tests.
            db.LookupListItem(kindCategory, "Thriller", true);
        }
        // Questions and answers left over from the previous test would otherwise shift every count
        // and answer in this one.
        m_ui.log.clear();
        m_ui.answers.clear();
        CQuillApp::Options options;
        options.messages = &m_ui;
        options.showMainWindow = false;
        options.programDirectory = m_dir.path();
        // Looks the person up without creating it (false), makes it current and returns its id.
        options.settleCurrentPerson = [](CQuillDoc &doc) {
            const long me = doc.GetDatabase().LookupListItem(kindPerson, "Me", false);
            doc.GetDatabase().SetCurrentPersonId(me);
            return me;
        };
        m_app = std::make_unique<CQuillApp>(options);
        // Starts the program as though it were run with the collection path as its one argument;
        // the opened document is then the first entry in Documents.
        QVERIFY(m_app->InitInstance({QStringLiteral("quill"), path}));
        m_doc = m_app->Documents().value(0);
        QVERIFY(m_doc);
    }

    void cleanup()
    {
        // The app goes first, so that everything it opened is closed before the local-only check
        // reads its report.
        m_app.reset();
        m_doc = nullptr;
        // No page of the test asked for anything beyond this machine.
        QString report;
        QVERIFY2(m_localOnly.StayedLocal(report), qPrintable(report));
    }

    void editorShowsTheListUnderItsRoot()
    {
        CListTreeView *tree = OpenEditor(kindActor);
        QVERIFY(tree);
        QCOMPARE(tree->Root()->text(0), QStringLiteral("Actors"));
        QVERIFY(tree->Root()->isExpanded());
        QCOMPARE(tree->Names(), (QStringList{"Al Pacino", "Robert De Niro"}));
        // The tree sits inside the editor view, which sits inside its MDI subwindow, hence two
        // steps up.
        auto *frame = qobject_cast<QMdiSubWindow *>(tree->parentWidget()->parentWidget());
        QVERIFY(frame);
        QCOMPARE(frame->windowTitle(), QStringLiteral("Actors"));
    }

    void mergingTwoActorsAsksOnceAndKeepsBothMovies()
    {
        CListTreeView *tree = OpenEditor(kindActor);
        // The second actor's name, packaged for a drag the way the editor itself does it.
        std::unique_ptr<QMimeData> data(tree->DragData({tree->FindName("Robert De Niro")}));
        QVERIFY(data);
        QVERIFY(tree->DropData(data.get(), tree->FindName("Al Pacino"), Qt::NoModifier));
        // The merge goes ahead with no answer queued, and exactly one confirmation is asked.
        QCOMPARE(m_ui.Questions(), (std::vector<std::string>{"Really merge the dragged actors into Al Pacino?"}));
        QCOMPARE(tree->Names(), (QStringList{"Al Pacino"}));
        // Both discs now list only the actor that remains, so the dragged actor's movie links
        // moved to the target.
        QCOMPARE(Cast(m_heat), (std::set<std::string>{"Al Pacino"}));
        QCOMPARE(Cast(m_ronin), (std::set<std::string>{"Al Pacino"}));
    }

    void deletingAMovieAsksDeletingAnActorDoesNot()
    {
        CListTreeView *movies = OpenEditor(kindMovie);
        // Answers are used in order: the first delete is refused and the second is accepted.
        m_ui.answers = {false, true};
        movies->setCurrentItem(movies->FindName("Heat"));
        movies->OnDelete();
        QCOMPARE(m_ui.Questions().size(), size_t(1));
        QVERIFY(movies->FindName("Heat")); // No keeps it
        movies->OnDelete();
        QCOMPARE(m_ui.Questions().size(), size_t(2));
        QVERIFY(!movies->FindName("Heat"));
        // The disc row itself is gone from the database, not just from the view.
        QCOMPARE(Db().Connection().QueryValue("SELECT COUNT(*) FROM dvd WHERE dvdid = ?", {m_heat}).AsInt(-1), 0);

        CListTreeView *actors = OpenEditor(kindActor);
        actors->setCurrentItem(actors->FindName("Robert De Niro"));
        actors->OnDelete();
        // Still two questions: an actor is removed without asking.
        QCOMPARE(m_ui.Questions().size(), size_t(2));
        QVERIFY(!actors->FindName("Robert De Niro"));
        QCOMPARE(quill::ListNameId(Db(), kindActor, "Robert De Niro"), -1L);
    }

    void discDroppedOnACategoryAddsOrWithCtrlReplaces()
    {
        CListTreeView *tree = OpenEditor(kindCategory);
        std::unique_ptr<QMimeData> data(Discs({m_heat}));
        // A plain drop adds the target category to the ones the disc already has.
        QVERIFY(tree->DropData(data.get(), tree->FindName("Thriller"), Qt::NoModifier));
        QCOMPARE(Categories(m_heat), (std::set<std::string>{"Crime", "Thriller"}));
        // With Ctrl held, the target replaces all of the disc's categories, including the one just
        // added.
        QVERIFY(tree->DropData(data.get(), tree->FindName("Action"), Qt::ControlModifier));
        QCOMPARE(Categories(m_heat), (std::set<std::string>{"Action"}));
        // The root and the empty space take nothing.
        QVERIFY(!tree->DropData(data.get(), tree->Root(), Qt::NoModifier));
        QVERIFY(!tree->DropData(data.get(), nullptr, Qt::NoModifier));
        // None of these drops asked a question.
        QVERIFY(m_ui.Questions().empty());
    }

    void draggingShowsWhatADropWouldDo()
    {
        CListTreeView *tree = OpenEditor(kindCategory);
        std::unique_ptr<QMimeData> data(Discs({m_heat}));
        auto dragOver = [&](QTreeWidgetItem *item, Qt::KeyboardModifiers keys) {
            // Over an item the point is its centre; with no item it is a point near the
            // bottom-left of the viewport, below the few rows, which stands for empty space.
            const QPoint at = item ? tree->visualItemRect(item).center() : QPoint(5, tree->viewport()->height() - 5);
            // A move reaches the widget that took the drag's entry.
            QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton, keys);
            QCoreApplication::sendEvent(tree->viewport(), &enter);
            QDragMoveEvent event(at, Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton, keys);
            QCoreApplication::sendEvent(tree->viewport(), &event);
            // An ignored move counts as IgnoreAction whatever dropAction holds; the status bar
            // text is what the tree showed for this position.
            return std::pair{event.isAccepted() ? event.dropAction() : Qt::IgnoreAction,
                             m_app->MainFrame()->statusBar()->currentMessage()};
        };
        QCOMPARE(dragOver(tree->FindName("Thriller"), Qt::NoModifier),
                 std::pair(Qt::CopyAction, QStringLiteral("Add dragged movie to category")));
        QCOMPARE(dragOver(tree->FindName("Thriller"), Qt::ControlModifier),
                 std::pair(Qt::MoveAction, QStringLiteral("Replace category of the dragged movie")));
        QCOMPARE(dragOver(tree->Root(), Qt::NoModifier), std::pair(Qt::IgnoreAction, QString()));

        // Names of the same list offer a merge; people are never merged.
        std::unique_ptr<QMimeData> names(tree->DragData({tree->FindName("Crime")}));
        // From here on the lambda sends the name drag instead of the disc drag.
        data.reset(names.release());
        QCOMPARE(dragOver(tree->FindName("Action"), Qt::NoModifier),
                 std::pair(Qt::MoveAction, QStringLiteral("Merge the categories")));
        CListTreeView *people = OpenEditor(kindPerson);
        // The lambda captures tree by reference, so reassigning it points the next drags at the
        // people editor.
        tree = people;
        data.reset(people->DragData({people->FindName("Me")}));
        // A person can still be packaged for a drag; only the drop onto a person is refused.
        QVERIFY(data);
        QCOMPARE(dragOver(people->FindName("Me"), Qt::NoModifier), std::pair(Qt::IgnoreAction, QString()));
        // Priorities stay where they are.
        QVERIFY(!OpenEditor(kindPriority)->dragEnabled());
    }

    void insertPicksAFreeNameAndRenameKeepsRefusedNames()
    {
        CListTreeView *tree = OpenEditor(kindActor);
        // The second insert finds the default name already taken and adds a counter to it.
        tree->OnInsert();
        tree->OnInsert();
        QVERIFY(tree->FindName("New Actor"));
        QVERIFY(tree->FindName("New Actor (2)"));
        // Setting the text stands in for a finished in-place edit, and it writes the new name to
        // the database.
        tree->FindName("New Actor")->setText(0, QStringLiteral("Val Kilmer"));
        QVERIFY(tree->FindName("Val Kilmer"));
        QVERIFY(quill::ListNameId(Db(), kindActor, "Val Kilmer") != -1);
        tree->FindName("New Actor (2)")->setText(0, QStringLiteral("Al Pacino")); // taken
        // The refused rename leaves the item with its old text and adds no second copy of the name
        // that is taken.
        QVERIFY(tree->FindName("New Actor (2)"));
        QCOMPARE(tree->Names().count(QStringLiteral("Al Pacino")), 1);
    }

    void escapeOnANewlyInsertedNameTakesTheInsertionBack()
    {
        CListTreeView *tree = OpenEditor(kindDirector);
        // Returns the visible line editor under the viewport; a hidden one belongs to an edit that
        // has already closed.
        const auto editorOf = [tree] {
            // The open editor: closed ones may wait for their deletion.
            for (QLineEdit *editor : tree->viewport()->findChildren<QLineEdit *>())
                if (!editor->isHidden())
                    return editor;
            // Ends the whole run, because every later step needs an open editor.
            qFatal("no editor open");
            return static_cast<QLineEdit *>(nullptr);
        };
        tree->OnInsert();
        QVERIFY(tree->FindName("New Director"));
        // Escape in the editor opened by the insert removes the new item.
        QTest::keyClick(editorOf(), Qt::Key_Escape);
        QVERIFY(!tree->FindName("New Director"));
        // Nothing is left in the database under the default name either.
        QCOMPARE(quill::ListNameId(Db(), kindDirector, "New Director"), -1L);

        // A name confirmed with Enter stays; Escape on a later rename keeps it too.
        tree->OnInsert();
        QLineEdit *editor = editorOf();
        editor->setText(QStringLiteral("Kathryn Bigelow"));
        // Return commits the typed name, but the commit is queued, which is why events are
        // processed next.
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents(); // the view commits an edit queued
        QVERIFY(tree->FindName("Kathryn Bigelow"));
        // This edits a name that is already committed, so Escape cancels only this rename.
        tree->editItem(tree->FindName("Kathryn Bigelow"));
        QTest::keyClick(editorOf(), Qt::Key_Escape);
        QVERIFY(tree->FindName("Kathryn Bigelow"));
        QVERIFY(quill::ListNameId(Db(), kindDirector, "Kathryn Bigelow") != -1);
    }

    void doubleClickAndFindOpenResultWindows()
    {
        CListTreeView *tree = OpenEditor(kindActor);
        // Emitting the signal stands in for a double click on the first actor, and a result window
        // opens with that actor's single disc.
        emit tree->itemDoubleClicked(tree->FindName("Al Pacino"), 0);
        QCOMPARE(ResultViews().size(), 1);
        QCOMPARE(ResultViews().last()->windowTitle(), QStringLiteral("Search Results - 1 match"));
        QCOMPARE(ResultViews().last()->ListView()->Count(), 1L);

        // The search form, opened with no parent widget.
        CFindMovieDialog *dialog = CFindMovieDialog::OpenSearch(m_doc, nullptr);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Find Movie"));
        // Turns null if the dialog is deleted, so the check below can tell closing apart from
        // hiding.
        QPointer<CFindMovieDialog> alive(dialog);
        // A title that no disc has.
        dialog->findChild<QLineEdit *>(QStringLiteral("title"))->setText(QStringLiteral("Zardoz"));
        dialog->OnFind();
        QCOMPARE(ResultViews().size(), 2);
        QCOMPARE(ResultViews().last()->windowTitle(), QStringLiteral("Search Results - No matches"));
        // An empty result shows its message label instead of a list.
        QVERIFY(ResultViews().last()->NothingFound()->isVisibleTo(ResultViews().last()));
        QCOMPARE(ResultViews().last()->NothingFound()->text(), QStringLiteral("No discs match."));
        // Runs any pending deleteLater, so a dialog scheduled for deletion would already be gone
        // at the next check.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(alive);
        QVERIFY(!dialog->isVisible()); // the search dialog goes out of the way

        // Opened again in the session it keeps its criteria; its next
        // results replace the last ones in their window.
        QCOMPARE(CFindMovieDialog::OpenSearch(m_doc, nullptr), dialog);
        QCOMPARE(dialog->findChild<QLineEdit *>(QStringLiteral("title"))->text(), QStringLiteral("Zardoz"));
        // Titles match in part, so this fragment finds the first disc.
        dialog->findChild<QLineEdit *>(QStringLiteral("title"))->setText(QStringLiteral("hea"));
        dialog->OnFind();
        // Still two windows: the new results went into the last result window.
        QCOMPARE(ResultViews().size(), 2);
        QCOMPARE(ResultViews().last()->windowTitle(), QStringLiteral("Search Results - 1 match")); // "Heat": in part
        // The no-match label is hidden again now that there is a result.
        QVERIFY(!ResultViews().last()->NothingFound()->isVisibleTo(ResultViews().last()));
    }

    void findOpensWithTitleInPartAndTabsOfTheirOwnNames()
    {
        // A search dialog built directly with the search title, not through OpenSearch.
        CFindMovieDialog dialog(m_doc, true, QString::fromLatin1(CFindMovieDialog::kSearchTitle));
        QStringList tabs;
        for (int i = 0; i < dialog.Sheet()->count(); ++i)
            tabs << dialog.Sheet()->tabText(i);
        QCOMPARE(tabs.size(), 8);
        // A set of the names is only as large as the list when no two tabs share a name.
        QCOMPARE(QSet<QString>(tabs.begin(), tabs.end()).size(), tabs.size());
        // Only the title matches in part at first; people's names whole.
        QVERIFY(!dialog.Fields().title.exact);
        QVERIFY(dialog.Fields().director.exact);
    }

    void filteredGlanceReportShowsTheChosenDiscs()
    {
        QAction *filtered = nullptr;
        // Found by its menu text; if several actions match, the last one wins.
        for (QAction *action : m_app->MainFrame()->findChildren<QAction *>())
            if (action->text() == QStringLiteral("&Filtered..."))
                filtered = action;
        QVERIFY(filtered);
        // Refreshes the enabled state of the commands before it is checked.
        m_app->MainFrame()->UpdateCommands();
        QVERIFY(filtered->isEnabled());
        const int windows = m_app->MainFrame()->MdiArea()->subWindowList().size();
        bool asked = false;
        // A zero timer runs only once an event loop turns; the action opens the dialog modally, so
        // this runs inside that dialog's loop and fills in and submits the form as a user would.
        QTimer::singleShot(0, this, [&] {
            auto *dialog = qobject_cast<CFindMovieDialog *>(QApplication::activeModalWidget());
            // With no modal CFindMovieDialog, asked stays false and the check below fails.
            if (!dialog)
                return;
            asked = dialog->windowTitle() == QStringLiteral("Filter Movies");
            dialog->findChild<QLineEdit *>(QStringLiteral("title"))->setText(QStringLiteral("Heat"));
            dialog->OnFind();
        });
        filtered->trigger();
        QVERIFY(asked);
        // One new subwindow, and it is a page view for the filtered discs.
        QCOMPARE(m_app->MainFrame()->MdiArea()->subWindowList().size(), windows + 1);
        QVERIFY(qobject_cast<CPageWindowView *>(m_app->MainFrame()->MdiArea()->subWindowList().last()->widget()));
    }

    void searchPagesTabInReadingOrder()
    {
        // Passing false gives the filter form, whose title the last test checks.
        CFindMovieDialog dialog(m_doc, false, QString::fromLatin1(CFindMovieDialog::kTitle));
        dialog.show();
        // Focus and Tab keys need an active window, even offscreen.
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        auto *title = dialog.findChild<QLineEdit *>(QStringLiteral("title"));
        auto *categories = dialog.findChild<QComboBox *>(QStringLiteral("categories"));
        title->setFocus();
        QStringList order;
        // Six Tab presses from the title field; each stop is named by its button text, or else by
        // its object name.
        for (int i = 0; i < 6; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget *w = QApplication::focusWidget();
            if (auto *button = qobject_cast<QAbstractButton *>(w))
                order << button->text();
            else
                order << (w == categories || w == categories->lineEdit() ? QStringLiteral("categories")
                                                                         : w->objectName());
        }
        QCOMPARE(order, (QStringList{"...", "Exact", "categories", "Add", "Find", "Delete"}));
    }

    void numberFieldsTakeNumbersOnly()
    {
        CFindMovieDialog dialog(m_doc, false, QString::fromLatin1(CFindMovieDialog::kTitle));
        auto *year = dialog.findChild<QLineEdit *>(QStringLiteral("year"));
        auto *msrp = dialog.findChild<QLineEdit *>(QStringLiteral("msrp"));
        // The year field takes digits only: the letter and the dot are dropped as they are typed,
        // so 19a9.5 becomes 1995.
        QTest::keyClicks(year, QStringLiteral("19a9.5"));
        QCOMPARE(year->text(), QStringLiteral("1995"));
        // An amount takes digits and both separators; the whole text is read
        // when it is used.
        QTest::keyClicks(msrp, QStringLiteral("1,2.3456x"));
        // Only the trailing letter is refused here.
        QCOMPARE(msrp->text(), QStringLiteral("1,2.3456"));
    }

    void pickerMatchKeepsTheChosenNames()
    {
        CPickListDialog picker(Db(), kindActor, true);
        QCOMPARE(picker.windowTitle(), QStringLiteral("Select Actor"));
        auto names = [&] {
            QStringList list;
            for (int i = 0; i < picker.NameList()->count(); ++i)
                list << picker.NameList()->item(i)->text();
            return list;
        };
        QCOMPARE(names(), (QStringList{"Al Pacino", "Robert De Niro"}));
        // Selects the second name before matching.
        picker.NameList()->item(1)->setSelected(true);
        picker.TextEdit()->setText(QStringLiteral("PAC"));
        picker.OnMatch();
        // The selected name stays and comes ahead of the name the text matches; case does not
        // matter, as PAC shows.
        QCOMPARE(names(), (QStringList{"Robert De Niro", "Al Pacino"}));
        // Chosen reports the selection, not the match.
        QCOMPARE(picker.Chosen(), QStringList{"Robert De Niro"});
        picker.NameList()->clearSelection();
        picker.TextEdit()->setText(QStringLiteral("'"));
        // With nothing selected and no name that contains the character, the list ends up empty.
        picker.OnMatch();
        QVERIFY(names().isEmpty()); // a quote is only a quote
    }

    void filterHandsTheQueryBackAndCountsShownPagesOnly()
    {
        CFindMovieDialog dialog(m_doc, false, QString::fromLatin1(CFindMovieDialog::kTitle));
        // The false flag gives the filter form.
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Filter Movies"));
        // It has the same eight pages as the search form.
        QCOMPARE(dialog.Sheet()->count(), 8);
        auto *title = dialog.findChild<QLineEdit *>(QStringLiteral("title"));
        title->setText(QStringLiteral("Heat"));
        // A value on a page never shown stays out.
        dialog.findChild<QComboBox *>(QStringLiteral("actors"))->setEditText(QStringLiteral("Robert De Niro"));
        dialog.OnFind();
        QVERIFY(dialog.Query());
        // OnFind did not show that page either.
        QVERIFY(!dialog.Fields().shown.WasShown(quill::findPagePeople));
        // So the query's condition leaves actors out.
        QCOMPARE(QString::fromStdString(dialog.Query()->GetWhere()).contains(QStringLiteral("actor")), false);
        // Showing the page marks it as shown, and the value typed earlier is still in the fields.
        dialog.Sheet()->setCurrentIndex(quill::findPagePeople);
        QVERIFY(dialog.Fields().shown.WasShown(quill::findPagePeople));
        QCOMPARE(dialog.Fields().actors.editText, std::string("Robert De Niro"));
    }
};

QTEST_MAIN(ListEditorTest)
#include "ListEditorTest.moc"
