// The New Movie Wizard driven page by page, and the properties sheet of the
// disc it made.
#include <QCheckBox>
#include <QDateEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScopeGuard>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>

#include "StatementFault.h"
#include "WizardFixture.h"
#include "entry/DiscPropertiesCommand.h"
#include "entry/NumberEdit.h"
#include "entry/OrdersDialog.h"
#include "gui/QtStrings.h"
#include "shell/BrowserRetrieval.h"

namespace {

// Selects each named item in turn; a missing name fails the check, which returns from this helper
// only, so the calling test goes on. Earlier selections are expected to stay selected, since two
// formats picked here give two tracks.
void SelectInList(QWidget *parent, const char *list, const QStringList &texts)
{
    auto *widget = Child<QListWidget>(parent, list);
    for (const QString &text : texts) {
        const auto items = widget->findItems(text, Qt::MatchExactly);
        QVERIFY2(!items.isEmpty(), qPrintable(text));
        widget->setCurrentItem(items.first());
        items.first()->setSelected(true);
    }
}

// Goes through every page of the wizard with a new movie; stops on
// "Finished" (the store has run when it returns).
// `stored`: whether leaving the last page stores the disc (else the page stays).
void EnterHeat(CAddMovieWizard &wizard, bool existingMovie = false, bool stored = true)
{
    QWizard *flow = wizard.Wizard();
    QCOMPARE(flow->currentId(), int(pageBegin));
    // The existing-movie path finds the stored title, which fills the movie page, and then passes
    // the movie pages untouched.
    if (existingMovie) {
        Click(&wizard, "beginExistingMovie");
        flow->next();
        QCOMPARE(flow->currentId(), int(pageFindMovie));
        TypeInCombo(&wizard, "existingTitle", QStringLiteral("Heat"));
        flow->next();
        QCOMPARE(flow->currentId(), int(pageMovie));
        QCOMPARE(Child<QLineEdit>(&wizard, "title")->text(), QStringLiteral("Heat"));
        // One Next for each id from pageMovie up to pageDisc, so it reaches the disc page only
        // while the pages in between keep those consecutive ids.
        for (int page = pageMovie; page < pageDisc; ++page)
            flow->next();
    } else {
        flow->next();
        QCOMPARE(flow->currentId(), int(pageMovie));
        // Next stays disabled on the movie page until a title is typed.
        QVERIFY(!flow->button(QWizard::NextButton)->isEnabled());
        Type(&wizard, "title", QStringLiteral("Heat"));
        QVERIFY(flow->button(QWizard::NextButton)->isEnabled());
        Type(&wizard, "year", QStringLiteral("1995"));
        // Index 4 is read back later as the rating shown as R and stored as rating 4.
        Child<QComboBox>(&wizard, "rating")->setCurrentIndex(4);
        Child<QSpinBox>(&wizard, "runtime")->setValue(171);
        TypeInCombo(&wizard, "studio", QStringLiteral("Warner Brothers"));
        Choose(&wizard, "categories", {QStringLiteral("Drama")});
        TypeInCombo(&wizard, "country", QStringLiteral("USA"));
        TypeInCombo(&wizard, "language", QStringLiteral("English"));
        QVERIFY(Child<QCheckBox>(&wizard, "color")->isChecked()); // most movies are
        flow->next();

        QCOMPARE(flow->currentId(), int(pageCast));
        // The third row repeats the first actor in other letter case with a new role. The list
        // still holds two rows afterwards, and the stored cast has that actor at billing order 0
        // with the later role, so the repeat updates the first row instead of adding one.
        const std::pair<const char *, const char *> cast[] = {
            {"Al Pacino", "Hanna"}, {"Robert De Niro", "Neil McCauley"}, {"al pacino", "Vincent Hanna"}};
        for (const auto &[actor, character] : cast) {
            TypeInCombo(&wizard, "actor", QString::fromLatin1(actor));
            Type(&wizard, "character", QString::fromLatin1(character));
            Click(&wizard, "castAdd");
        }
        QCOMPARE(Child<QTreeWidget>(&wizard, "castList")->topLevelItemCount(), 2);
        flow->next();

        QCOMPARE(flow->currentId(), int(pageCrew));
        Choose(&wizard, "directors", {QStringLiteral("Michael Mann")});
        Choose(&wizard, "composers", {QStringLiteral("Elliot Goldenthal")});
        flow->next();
        // The Next after the crew page leads to the synopsis page, which has no id check here; one
        // more Next reaches the personal page.
        Child<QPlainTextEdit>(&wizard, "synopsis")->setPlainText(QStringLiteral("A thief and a detective."));
        flow->next();
        QCOMPARE(flow->currentId(), int(pagePersonal));
        flow->next();
    }

    QCOMPARE(flow->currentId(), int(pageDisc));
    if (!existingMovie) // the release studio defaults to the movie's
        QCOMPARE(Child<QComboBox>(&wizard, "releaseStudio")->currentText(), QStringLiteral("Warner Brothers"));
    TypeInCombo(&wizard, "format", existingMovie ? QStringLiteral("Laserdisc") : QStringLiteral("DVD"));
    TypeInCombo(&wizard, "aspectRatio", QStringLiteral("2.35:1"));
    // Region index 2 is stored, and later shown, as 2.
    Child<QComboBox>(&wizard, "region")->setCurrentIndex(2);
    QCOMPARE(Child<QLineEdit>(&wizard, "releaseDate")->text(), QString()); // not known yet
    // The trailing letter is dropped as it is typed, leaving 24.98; it is stored multiplied by
    // 100, as 2498.
    Type(&wizard, "msrp", QStringLiteral("24.98x"));
    QCOMPARE(Child<QLineEdit>(&wizard, "msrp")->text(), QStringLiteral("24.98"));
    Click(&wizard, "anamorphic");
    flow->next();

    QCOMPARE(flow->currentId(), int(pageLanguages));
    SelectInList(&wizard, "audioLanguages", {QStringLiteral("English")});
    // Two formats picked for one language make one track each, in list order.
    SelectInList(&wizard, "audioFormats", {QStringLiteral("Dolby Digital 5.1"), QStringLiteral("dts")});
    Click(&wizard, "audioAdd");
    QCOMPARE(Child<QListWidget>(&wizard, "audioTracks")->count(), 2);
    QCOMPARE(Child<QListWidget>(&wizard, "audioTracks")->item(1)->text(), QStringLiteral("English - dts"));
    // Choose sets the subtitle names directly; the sheet later shows them joined with a comma.
    Choose(&wizard, "subtitles", {QStringLiteral("English"), QStringLiteral("Spanish")});
    flow->next();

    QCOMPARE(flow->currentId(), int(pageFeatures));
    // Two features are added one at a time with the Add button.
    for (const char *feature : {"Commentary", "Trailer"}) {
        TypeInCombo(&wizard, "feature", QString::fromLatin1(feature));
        Click(&wizard, "featureAdd");
    }
    flow->next();

    QCOMPARE(flow->currentId(), int(pageStatus));
    // Next stays off on the status page until a status is picked; owned leads on to the purchase
    // page.
    QVERIFY(!flow->button(QWizard::NextButton)->isEnabled());
    Click(&wizard, "statusOwned");
    QVERIFY(flow->button(QWizard::NextButton)->isEnabled());
    flow->next();
    QCOMPARE(flow->currentId(), int(pagePurchase));
    // Vendor and price typed on the purchase page; 12.50 is stored as 1250.
    TypeInCombo(&wizard, "purchaseVendor", QStringLiteral("Amazon"));
    Type(&wizard, "purchasePrice", QStringLiteral("12.50"));
    flow->next();
    QCOMPARE(flow->currentId(), int(pageFolders));
    // Westerns sits under Genres, so checking it shows the recursive search reaching nested
    // folders; the two checked folders become two dvdfolder rows.
    CheckFolder(&wizard, QStringLiteral("Crime"));
    CheckFolder(&wizard, QStringLiteral("Westerns"));
    // Leaving the folders page is what runs the store: on success the wizard moves to the finished
    // page, on failure it stays here.
    flow->next();
    QCOMPARE(flow->currentId(), int(stored ? pageFinished : pageFolders));
}

// Each statement counts the rows it names.
void ExpectCounts(CWizardCollection &c, std::initializer_list<std::pair<std::string, long long>> expected)
{
    // Each pair is a query and the exact value it must give; the failure message runs the query
    // again to show what it gave.
    for (const auto &[sql, count] : expected)
        QVERIFY2(c.Count(sql) == count,
                 qPrintable(QString::fromStdString(sql) + " gave " + QString::number(c.Count(sql))));
}

} // namespace

// init opens a new collection before every test and cleanup drops it after, so no rows, messages
// or hints carry over from one test to the next.
class WizardTest : public QObject {
    Q_OBJECT

private:
    // The collection for the running test, replaced by init.
    std::unique_ptr<CWizardCollection> c;

    // The disc the wizard adds, with its movie.
    long AddHeat()
    {
        // Runs the whole new-movie entry, clicks Finish on the finished page and returns the new
        // disc's id; the wizard is destroyed on return.
        CAddMovieWizard wizard;
        wizard.SetDocument(c->doc.get());
        wizard.Start();
        EnterHeat(wizard);
        // The store already ran on leaving the folders page; Finish only closes the wizard.
        wizard.Wizard()->button(QWizard::FinishButton)->click();
        return wizard.DiscId();
    }

private slots:
    void init()
    {
        c = std::make_unique<CWizardCollection>();
        QVERIFY(c->Open());
    }
    void cleanup() { c.reset(); }

    void AddModeStoresExactlyWhatWasEntered()
    {
        CAddMovieWizard wizard;
        wizard.SetDocument(c->doc.get());
        wizard.Start();
        EnterHeat(wizard);
        // An empty log shows no message was put up while the entry ran.
        QVERIFY(c->messages.log.empty());
        // Finished: one button, the report of the store, the views told.
        QWizard *flow = wizard.Wizard();
        QVERIFY(!flow->button(QWizard::BackButton)->isVisible());
        QVERIFY(flow->button(QWizard::FinishButton)->isVisible());
        auto *report = Child<QListWidget>(&wizard, "report");
        // Two report lines: the movie added and its rating, read from index 4 as R.
        QCOMPARE(report->count(), 2);
        QCOMPARE(report->item(0)->text(), QStringLiteral("Adding movie Heat"));
        QCOMPARE(report->item(1)->text(), QStringLiteral("Rated: R"));
        QCoreApplication::processEvents(); // the collection's commits reach the views after the command
        // A single hint, however many tables the store wrote.
        QCOMPARE(c->view->hints, QList<int>{hintNamesChanged});

        // The disc id as text, to build the per-disc queries below.
        const std::string dvd = std::to_string(wizard.DiscId());
        QCOMPARE(c->Count("SELECT count(*) FROM movie"), 1LL);
        QCOMPARE(c->Count("SELECT count(*) FROM dvd"), 1LL);
        QCOMPARE(c->Count("SELECT count(*) FROM movie WHERE title = 'Heat' AND year = '1995' AND rating = 4 AND "
                          "runtime = 171 AND color = 1"),
                 1LL);
        // Billing order counts from 0 in cast-list order; the first actor has the role from the
        // repeated row.
        QCOMPARE(c->Count("SELECT count(*) FROM movieactor m JOIN actor a ON a.actorid = m.actorid WHERE "
                          "(a.actorname = 'Al Pacino' AND m.role = 'Vincent Hanna' AND m.billingorder = 0) OR "
                          "(a.actorname = 'Robert De Niro' AND m.role = 'Neil McCauley' AND m.billingorder = 1)"),
                 2LL);
        // Prices are stored multiplied by 100 (12.50 gives 1250, 24.98 gives 2498), region index 2
        // is stored as 2, and the owned status leaves the wishlist and order tables empty.
        ExpectCounts(*c, {
                             {"SELECT count(*) FROM movieactor", 2},
                             {"SELECT count(*) FROM moviecategory", 1},
                             {"SELECT count(*) FROM moviedirector", 1},
                             {"SELECT count(*) FROM moviecomposer", 1},
                             {"SELECT count(*) FROM moviesynopsis", 1},
                             {"SELECT count(*) FROM dvdaudio WHERE dvdid = " + dvd, 2},
                             {"SELECT count(*) FROM dvdsubtitle WHERE dvdid = " + dvd, 2},
                             {"SELECT count(*) FROM dvdfeature WHERE dvdid = " + dvd, 2},
                             {"SELECT purchaseprice FROM owneddvd WHERE dvdid = " + dvd, 1250},
                             {"SELECT msrp FROM dvd", 2498},
                             {"SELECT regioncode FROM dvd", 2},
                             {"SELECT count(*) FROM owneddvd", 1},
                             {"SELECT count(*) FROM dvdfolder WHERE dvdid = " + dvd, 2},
                             {"SELECT count(*) FROM wishlistdvd", 0},
                             {"SELECT count(*) FROM ordereddvd", 0},
                         });
    }

    void PropertiesShowEveryValueAndStoreTheEdits()
    {
        const long dvd = AddHeat();
        QVERIFY(dvd != -1);
        // Cleared so only hints caused by the sheets are counted.
        c->view->hints.clear();
        {
            CAddMovieWizard sheet;
            sheet.SetDocument(c->doc.get());
            // With a movie id of -1 and an existing disc id, the same class opens as the
            // properties sheet, and SetIds returns true for the stored disc.
            QVERIFY(sheet.SetIds(-1, dvd));
            sheet.Start();
            QCOMPARE(sheet.windowTitle(), QStringLiteral("DVD Properties - Heat"));
            QTabWidget *tabs = sheet.Tabs();
            QStringList titles;
            for (int i = 0; i < tabs->count(); ++i)
                titles << tabs->tabText(i);
            // Ten tabs in this order for an owned disc; the ninth, at index 8, is the one that
            // changes with the disc's status.
            QCOMPARE(titles, (QStringList{"Basic Movie Info", "Cast", "Crew", "Synopsis", "Personal", "Basic Disc Info",
                                          "Languages", "Features", "Purchase Info", "Folders"}));
            QCOMPARE(Child<QLineEdit>(&sheet, "year")->text(), QStringLiteral("1995"));
            QCOMPARE(Child<QComboBox>(&sheet, "rating")->currentText(), QStringLiteral("R"));
            QCOMPARE(Child<QSpinBox>(&sheet, "runtime")->value(), 171);
            QCOMPARE(Child<QComboBox>(&sheet, "studio")->currentText(), QStringLiteral("Warner Brothers"));
            QCOMPARE(Child<CLinkChooser>(&sheet, "categories")->text(), QStringLiteral("Drama"));
            QCOMPARE(Child<QComboBox>(&sheet, "country")->currentText(), QStringLiteral("USA"));
            QVERIFY(Child<QCheckBox>(&sheet, "color")->isChecked());
            auto *cast = Child<QTreeWidget>(&sheet, "castList");
            QCOMPARE(cast->topLevelItemCount(), 2);
            // The first cast row shows the role from the repeated entry.
            QCOMPARE(cast->topLevelItem(0)->text(1), QStringLiteral("Vincent Hanna"));
            QCOMPARE(Child<CLinkChooser>(&sheet, "directors")->text(), QStringLiteral("Michael Mann"));
            QCOMPARE(Child<QPlainTextEdit>(&sheet, "synopsis")->toPlainText(),
                     QStringLiteral("A thief and a detective."));
            QCOMPARE(Child<QComboBox>(&sheet, "aspectRatio")->currentText(), QStringLiteral("2.35:1"));
            QCOMPARE(Child<QComboBox>(&sheet, "region")->currentText(), QStringLiteral("2"));
            QCOMPARE(Child<QLineEdit>(&sheet, "msrp")->text(), QStringLiteral("24.98"));
            QVERIFY(Child<QCheckBox>(&sheet, "anamorphic")->isChecked());
            QCOMPARE(Child<QListWidget>(&sheet, "audioTracks")->count(), 2);
            QCOMPARE(Child<CLinkChooser>(&sheet, "subtitles")->text(), QStringLiteral("English, Spanish"));
            QCOMPARE(Child<QListWidget>(&sheet, "features")->count(), 2);
            QCOMPARE(Child<QComboBox>(&sheet, "purchaseVendor")->currentText(), QStringLiteral("Amazon"));
            QCOMPARE(Child<QLineEdit>(&sheet, "purchasePrice")->text(), QStringLiteral("12.50"));
            // Wildcard * with recursion visits every folder item, nested ones too; exactly the two
            // folders checked in the wizard come back checked.
            int checked = 0;
            for (QTreeWidgetItem *item : Child<QTreeWidget>(&sheet, "folders")
                                             ->findItems(QStringLiteral("*"), Qt::MatchWildcard | Qt::MatchRecursive))
                checked += item->checkState(0) == Qt::Checked;
            QCOMPARE(checked, 2);
            sheet.accept(); // nothing changed: nothing stored, nobody told
            QVERIFY(!sheet.IsModified());
        }
        QVERIFY(c->view->hints.isEmpty());

        // On the wishlist (as the disc list would put it), the sheet marks it ordered.
        QVERIFY(c->Db().MarkWished(dvd, 255));
        {
            CAddMovieWizard sheet;
            sheet.SetDocument(c->doc.get());
            QVERIFY(sheet.SetIds(-1, dvd));
            sheet.Start();
            // For a wished disc the ninth tab reads Wishlist Info instead.
            QCOMPARE(sheet.Tabs()->tabText(8), QStringLiteral("Wishlist Info"));
            Type(&sheet, "title", QStringLiteral("Heat (1995)"));
            // The window title follows the title field at once.
            QCOMPARE(sheet.windowTitle(), QStringLiteral("DVD Properties - Heat (1995)"));
            auto *cast = Child<QTreeWidget>(&sheet, "castList");
            // Selecting the second cast row and deleting it leaves only the first actor.
            cast->topLevelItem(1)->setSelected(true);
            Click(&sheet, "castDelete");
            // Marking it ordered turns the ninth tab into Order Info and switches to it; the tab
            // count stays 10.
            Click(&sheet, "markOrdered");
            QCOMPARE(sheet.Tabs()->tabText(sheet.Tabs()->currentIndex()), QStringLiteral("Order Info"));
            QCOMPARE(sheet.Tabs()->count(), 10);
            TypeInCombo(&sheet, "orderVendor", QStringLiteral("DVD Planet"));
            TypeInCombo(&sheet, "orderNumber", QStringLiteral("A-17"));
            Type(&sheet, "orderPrice", QStringLiteral("19.99"));
            // Index 1 of the status list is stored as orderstatus 1.
            Child<QComboBox>(&sheet, "orderStatus")->setCurrentIndex(1);
            sheet.accept();
            QVERIFY(sheet.IsModified());
        }
        // Commits reach the view only after events are processed; one hint comes for all the
        // edits.
        QCoreApplication::processEvents();
        QCOMPARE(c->view->hints, QList<int>{hintNamesChanged});
        QCOMPARE(c->Count("SELECT count(*) FROM movie WHERE title = 'Heat (1995)' AND year = '1995'"), 1LL);
        QCOMPARE(c->Count("SELECT count(*) FROM movieactor"), 1LL);
        QCOMPARE(c->Count("SELECT count(*) FROM movieactor m JOIN actor a ON a.actorid = m.actorid "
                          "WHERE a.actorname = 'Al Pacino'"),
                 1LL);
        // The wishlist row is gone once the disc is ordered; 19.99 is stored as 1999. The order
        // table is quoted because order is an SQL keyword.
        QCOMPARE(c->Count("SELECT count(*) FROM wishlistdvd"), 0LL);
        QCOMPARE(c->Count("SELECT count(*) FROM ordereddvd o JOIN \"order\" r ON r.orderid = o.orderid "
                          "WHERE o.orderprice = 1999 AND r.storeordernumber = 'A-17' AND r.orderstatus = 1"),
                 1LL);
        // Everything else as it was.
        ExpectCounts(*c, {
                             {"SELECT count(*) FROM dvdaudio", 2},
                             {"SELECT count(*) FROM dvdfeature", 2},
                             {"SELECT count(*) FROM dvdfolder", 2},
                             {"SELECT count(*) FROM moviecategory", 1},
                             {"SELECT msrp FROM dvd", 2498},
                         });
    }

    void ExistingMovieGetsASecondDisc()
    {
        const long first = AddHeat();
        CAddMovieWizard wizard;
        wizard.SetDocument(c->doc.get());
        wizard.Start();
        // The second pass takes the existing-movie path with a different format.
        EnterHeat(wizard, true);
        QVERIFY(wizard.DiscId() != -1 && wizard.DiscId() != first);
        // No report lines, since no movie was added.
        QCOMPARE(Child<QListWidget>(&wizard, "report")->count(), 0);
        // One movie, two discs both linked to it, and the cast rows not doubled.
        ExpectCounts(*c, {
                             {"SELECT count(*) FROM movie", 1},
                             {"SELECT count(*) FROM dvd", 2},
                             {"SELECT count(DISTINCT movieid) FROM dvdmovie", 1},
                             {"SELECT count(*) FROM movieactor", 2},
                         });
    }

    void UnknownExistingTitleKeepsTheUserOnTheFindPage()
    {
        CAddMovieWizard wizard;
        wizard.SetDocument(c->doc.get());
        wizard.Start();
        Click(&wizard, "beginExistingMovie");
        wizard.Wizard()->next();
        TypeInCombo(&wizard, "existingTitle", QStringLiteral("Nothing Like It"));
        wizard.Wizard()->next();
        // An unknown title keeps the wizard on the find page and puts up one message.
        QCOMPARE(wizard.Wizard()->currentId(), int(pageFindMovie));
        QCOMPARE(c->messages.log.size(), size_t(1));
        // Back to a new movie: the find page leaves the set again.
        wizard.Wizard()->back();
        Click(&wizard, "beginNewMovie");
        wizard.Wizard()->next();
        QCOMPARE(wizard.Wizard()->currentId(), int(pageMovie));
    }

    void AFailureDuringTheStoreLeavesNoRowBehind()
    {
        CAddMovieWizard wizard;
        wizard.SetDocument(c->doc.get());
        wizard.Start();
        {
            // The fault lives only inside this block: while it exists, the store run by leaving
            // the folders page fails, and it is gone before the retry below.
            CStatementFault fault(c->Db(), "dvdfolder");
            EnterHeat(wizard, false, false);
        }
        // A failed store leaves DiscId at -1.
        QCOMPARE(wizard.DiscId(), -1L);
        QCOMPARE(c->messages.log.size(), size_t(1));
        QVERIFY(c->messages.log[0].text.rfind("There was an unexpected error adding the movie \"Heat\".", 0) == 0);
        // Every table the store writes is empty afterwards, so the rows written before the failing
        // one were undone too.
        for (const char *table : {"movie", "dvd", "movieactor", "dvdaudio", "dvdfeature", "dvdsubtitle", "owneddvd",
                                  "dvdfolder", "moviecategory", "moviedirector", "dvdmovie"})
            QCOMPARE(c->Count(std::string("SELECT count(*) FROM ") + table), 0LL);
        QVERIFY(c->view->hints.isEmpty());
        // The last page stays with what was typed: Next stores it once the fault is gone.
        QCOMPARE(wizard.Wizard()->currentId(), int(pageFolders));
        // The retry uses the values still on the pages; both folder rows are written.
        wizard.Wizard()->next();
        QCOMPARE(wizard.Wizard()->currentId(), int(pageFinished));
        QVERIFY(wizard.DiscId() != -1);
        QCOMPARE(c->Count("SELECT count(*) FROM dvdfolder"), 2LL);
    }

    void StatusLeftBackwardsMovesItsPageAfterTheFolders()
    {
        CAddMovieWizard wizard;
        wizard.SetDocument(c->doc.get());
        wizard.Start();
        QWizard *flow = wizard.Wizard();
        flow->next();
        Type(&wizard, "title", QStringLiteral("Ronin"));
        // With only a title filled in, Next runs through every page up to status.
        while (flow->currentId() != pageStatus)
            flow->next();
        flow->back(); // no choice made: neither "Purchase Info" nor "Finished" remains
        QCOMPARE(flow->currentId(), int(pageFeatures));
        flow->next();
        // Wished leads to the folders page first and then to the wishlist page, instead of the
        // purchase page.
        Click(&wizard, "statusWished");
        flow->next();
        QCOMPARE(flow->currentId(), int(pageFolders));
        flow->next();
        QCOMPARE(flow->currentId(), int(pageWishlist));
        // Priority index 1 is expected to store the value of the priority row named high.
        Child<QComboBox>(&wizard, "priority")->setCurrentIndex(1);
        flow->next();
        QCOMPARE(flow->currentId(), int(pageFinished));
        QCOMPARE(c->Count("SELECT priority FROM wishlistdvd"), c->Count("SELECT priorityvalue FROM priority "
                                                                        "WHERE priorityname = 'high'"));
    }

    void MarkReceivedTakesTheOrdersDiscsOver()
    {
        CQuillDatabase &db = c->Db();
        std::vector<long> discs;
        // Two movies, each with one disc, are marked ordered with the same arguments directly
        // through the database.
        for (const char *title : {"Alien", "Aliens"}) {
            std::string name = title;
            const long movie = db.AddMovie(name, std::nullopt, 0, 255, -1, -1, -1, 1);
            const long dvd = db.AddDiscFromTexts({});
            QVERIFY(db.LinkMovieDisc(movie, dvd));
            QVERIFY(db.MarkOrderedByNames(dvd, 0, COleDateTime(2007, 1, 5), "Planet", 9.5f, std::string("77")));
            discs.push_back(dvd);
        }
        CAddMovieWizard sheet;
        sheet.SetDocument(c->doc.get());
        QVERIFY(sheet.SetIds(-1, discs[0]));
        sheet.Start();
        // A disc on order shows Order Info as its ninth tab.
        QCOMPARE(sheet.Tabs()->tabText(8), QStringLiteral("Order Info"));
        int rows = 0;
        // Runs inside the orders dialog's modal loop: it counts the rows selected when the dialog
        // opens and accepts; both discs of the order are expected to come preselected.
        QTimer::singleShot(0, this, [&rows] {
            auto *dialog = qobject_cast<COrdersDialog *>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            rows = dialog->List()->selectedItems().size();
            dialog->accept();
        });
        Click(&sheet, "markReceived");
        QCOMPARE(rows, 2);
        // Receiving the order makes both discs owned, not only the one the sheet shows.
        QVERIFY(db.IsOwned(discs[0]) && db.IsOwned(discs[1]));
        // The sheet then switches to the Purchase Info tab, carrying over the order's vendor and
        // price; 9.5 shows as 9.50 and is stored as 950.
        QCOMPARE(sheet.Tabs()->tabText(sheet.Tabs()->currentIndex()), QStringLiteral("Purchase Info"));
        QCOMPARE(Child<QComboBox>(&sheet, "purchaseVendor")->currentText(), QStringLiteral("Planet"));
        QCOMPARE(Child<QLineEdit>(&sheet, "purchasePrice")->text(), QStringLiteral("9.50"));
        sheet.accept();
        QVERIFY(sheet.IsModified());
        QCOMPARE(c->Count("SELECT purchaseprice FROM owneddvd WHERE dvdid = " + std::to_string(discs[0])), 950LL);
    }

    void LinkChooserChoosesAmongItsOfferedNames()
    {
        // The argument becomes the chooser dialog's window title.
        CLinkChooser chooser(QStringLiteral("Edit Categories"));
        chooser.SetOffered({QStringLiteral("Crime"), QStringLiteral("Drama")});
        chooser.SetChosen({QStringLiteral("Drama")});
        // Inside the chooser's modal loop: the offered names are listed in order with the chosen
        // one ticked; ticking the other and accepting makes Choose return true.
        QTimer::singleShot(0, this, [] {
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Edit Categories"));
            auto *list = Child<QListWidget>(dialog, "choices");
            QCOMPARE(list->count(), 2);
            QCOMPARE(list->item(1)->checkState(), Qt::Checked);
            list->item(0)->setCheckState(Qt::Checked);
            dialog->accept();
        });
        QVERIFY(chooser.Choose());
        // The text joins the chosen names with a comma and space, in offered order.
        QCOMPARE(chooser.text(), QStringLiteral("Crime, Drama"));
    }

    void TheChooserTakesATypedNameAndTypingNeverTicksOne()
    {
        CLinkChooser chooser(QStringLiteral("Edit Directors"));
        chooser.SetOffered({QStringLiteral("Michael Bay"), QStringLiteral("Michael Mann")});
        QTimer::singleShot(0, this, [] {
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            auto *list = Child<QListWidget>(dialog, "choices");
            auto *name = Child<QLineEdit>(dialog, "chooserName");
            // Typed into the list, as a person types: the keys go where the focus goes.
            list->setFocus();
            // Each key goes to whatever holds the focus; the typed characters end up in the name
            // field, so typing in the list passes the keys on to it.
            for (const QChar ch : QStringLiteral("Michael M "))
                QTest::keyClick(dialog->focusWidget(), ch.toLatin1());
            QCOMPARE(name->text(), QStringLiteral("Michael M "));
            QCOMPARE(list->currentItem()->text(), QStringLiteral("Michael Mann")); // found
            for (int i = 0; i < list->count(); ++i)
                QCOMPARE(list->item(i)->checkState(), Qt::Unchecked); // and nothing ticked
            name->clear();
            QTest::keyClicks(name, QStringLiteral("Kathryn Bigelow"));
            // Return on a name not in the list adds it at the end, already ticked.
            QTest::keyClick(name, Qt::Key_Return);
            QVERIFY(dialog->isVisible()); // Enter added the name, it did not close the chooser
            QCOMPARE(list->count(), 3);
            QCOMPARE(list->item(2)->text(), QStringLiteral("Kathryn Bigelow"));
            QCOMPARE(list->item(2)->checkState(), Qt::Checked);
            // The field is empty again after each Return, as the later Return on an empty field
            // shows; a name matching an offered one in other letter case ticks that item instead
            // of adding a row.
            QTest::keyClicks(name, QStringLiteral("michael mann"));
            QTest::keyClick(name, Qt::Key_Return);
            QCOMPARE(list->count(), 3);
            QCOMPARE(list->item(1)->checkState(), Qt::Checked);
            QTest::keyClick(name, Qt::Key_Return); // the empty field confirms
        });
        QVERIFY(chooser.Choose());
        // Chosen lists the ticked names in list order, offered names before added ones.
        QCOMPARE(chooser.Chosen(), (QStringList{"Michael Mann", "Kathryn Bigelow"}));
    }

    void ANewTypedDirectorIsStoredWithTheMovie()
    {
        CAddMovieWizard wizard;
        wizard.SetDocument(c->doc.get());
        wizard.Start();
        QWizard *flow = wizard.Wizard();
        flow->next();
        Type(&wizard, "title", QStringLiteral("The Hurt Locker"));
        // Two Nexts from the movie page pass the cast page and reach the crew page.
        flow->next();
        flow->next();
        QCOMPARE(flow->currentId(), int(pageCrew));
        // Names no list holds yet, set on the choosers; the store adds them along with their
        // links.
        Choose(&wizard, "directors", {QStringLiteral("Kathryn Bigelow")});
        Choose(&wizard, "writers", {QStringLiteral("Mark Boal")});
        while (flow->currentId() != pageStatus)
            flow->next();
        // Choosing wished skips the purchase page.
        Click(&wizard, "statusWished");
        while (flow->currentId() != pageFinished)
            flow->next();
        QVERIFY2(c->messages.log.empty(), c->messages.log.empty() ? "" : c->messages.log[0].text.c_str());
        QCOMPARE(c->Count("SELECT count(*) FROM moviedirector m JOIN director d ON d.directorid = m.directorid "
                          "WHERE d.directorname = 'Kathryn Bigelow'"),
                 1LL);
        QCOMPARE(c->Count("SELECT count(*) FROM moviewriter m JOIN writer w ON w.writerid = m.writerid "
                          "WHERE w.writername = 'Mark Boal'"),
                 1LL);
    }

    void ANameAddedThroughListsIsOfferedAtOnce()
    {
        CAddMovieWizard wizard;
        wizard.SetDocument(c->doc.get());
        wizard.Start();
        wizard.Wizard()->next();
        // Half-typed text is left in the studio box before the lists change.
        TypeInCombo(&wizard, "studio", QStringLiteral("Half-typed"));
        c->Db().ListSet(kindDirector)->AddName("Kathryn Bigelow");
        c->Db().ListSet(kindStudio)->AddName("Summit");
        // The data-changed hint makes the open wizard refill its lists; the checks show the new
        // names offered and the typed text kept.
        c->doc->UpdateAllViews(nullptr, hintDataChanged); // as the Lists window does
        auto *studio = Child<QComboBox>(&wizard, "studio");
        QVERIFY(studio->findText(QStringLiteral("Summit")) >= 0);
        QCOMPARE(studio->currentText(), QStringLiteral("Half-typed")); // what was typed stays
        // Checks the new director is offered, then closes the dialog with reject.
        QTimer::singleShot(0, this, [] {
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            QVERIFY(!Child<QListWidget>(dialog, "choices")
                         ->findItems(QStringLiteral("Kathryn Bigelow"), Qt::MatchExactly)
                         .isEmpty());
            dialog->reject();
        });
        Child<CLinkChooser>(&wizard, "directors")->Choose();
    }

    void EnterNeverLeavesAPageOrDropsWhatWasTyped()
    {
        CAddMovieWizard wizard;
        wizard.SetDocument(c->doc.get());
        wizard.Start();
        QWizard *flow = wizard.Wizard();
        flow->next();
        Type(&wizard, "title", QStringLiteral("Heat"));
        // Return in the title and Enter in the year both leave the wizard on the movie page.
        QTest::keyClick(Child<QLineEdit>(&wizard, "title"), Qt::Key_Return);
        QTest::keyClick(Child<QLineEdit>(&wizard, "year"), Qt::Key_Enter);
        QCOMPARE(flow->currentId(), int(pageMovie));
        flow->next();
        // On the cast page Enter in either field adds the row.
        auto *actor = Child<QComboBox>(&wizard, "actor");
        actor->setEditText(QStringLiteral("Al Pacino"));
        // Return in the actor box adds a cast row and keeps the page.
        QTest::keyClick(actor->lineEdit(), Qt::Key_Return);
        QCOMPARE(flow->currentId(), int(pageCast));
        QCOMPARE(Child<QTreeWidget>(&wizard, "castList")->topLevelItemCount(), 1);
        Type(&wizard, "character", QStringLiteral("Chris"));
        actor->setEditText(QStringLiteral("Val Kilmer"));
        // Return in the character field adds a row just the same.
        QTest::keyClick(Child<QLineEdit>(&wizard, "character"), Qt::Key_Return);
        QCOMPARE(Child<QTreeWidget>(&wizard, "castList")->topLevelItemCount(), 2);
        while (flow->currentId() != pageFeatures)
            flow->next();
        auto *feature = Child<QComboBox>(&wizard, "feature");
        feature->setEditText(QStringLiteral("Trailer"));
        // Return in the feature box adds the feature; the page stays.
        QTest::keyClick(feature->lineEdit(), Qt::Key_Return);
        QCOMPARE(flow->currentId(), int(pageFeatures));
        QCOMPARE(Child<QListWidget>(&wizard, "features")->count(), 1);

        // The properties sheet: Enter in a field leaves it open with the text.
        const long dvd = AddHeat();
        // The disc was stored by a separate wizard run; the first wizard is left unfinished and
        // this sheet opens on the stored disc.
        CAddMovieWizard sheet;
        sheet.SetDocument(c->doc.get());
        QVERIFY(sheet.SetIds(-1, dvd));
        sheet.Start();
        Type(&sheet, "title", QStringLiteral("Heat (1995)"));
        // Return in the title field neither accepts nor rejects the sheet: it stays visible,
        // result stays 0, and the new title is not stored.
        QTest::keyClick(Child<QLineEdit>(&sheet, "title"), Qt::Key_Return);
        QVERIFY(sheet.isVisible());
        QCOMPARE(sheet.result(), 0);
        QCOMPARE(Child<QLineEdit>(&sheet, "title")->text(), QStringLiteral("Heat (1995)"));
        QCOMPARE(c->Count("SELECT count(*) FROM movie WHERE title = 'Heat (1995)'"), 0LL);
    }

    void TheWizardKeepsItsSizeFromPageToPage()
    {
        CAddMovieWizard wizard;
        wizard.SetDocument(c->doc.get());
        wizard.Start();
        QWizard *flow = wizard.Wizard();
        const QSize size = wizard.size();
        flow->next();
        Type(&wizard, "title", QStringLiteral("Heat"));
        while (flow->currentId() != pageStatus) {
            flow->next();
            // Processing events lets any layout change on the new page take effect before the size
            // is compared.
            QCoreApplication::processEvents();
            QCOMPARE(wizard.size(), size);
        }
        // The ordered path is walked too, up to the folders page.
        Click(&wizard, "statusOrdered");
        while (flow->currentId() != pageFolders) {
            flow->next();
            QCoreApplication::processEvents();
            QCOMPARE(wizard.size(), size);
        }
    }

    // Each row sets a locale, a field on the disc page, the text put in, part of the refusal
    // message or empty when taken, a query reading the stored value as text, and that value;
    // refused rows leave the expected value empty, unused.
    void TypedValuesAreStoredOrRefusedWithTheirReason_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("refusal"); // empty: taken
        QTest::addColumn<QString>("stored");  // SQL giving the stored value as text
        QTest::addColumn<QString>("expected");
        const QString date = QStringLiteral("SELECT ifnull(releaseDate, 'none') FROM dvd");
        const QString msrp = QStringLiteral("SELECT msrp FROM dvd");
        const QString upc = QStringLiteral("SELECT ifnull(upc, 'none') FROM dvd");
        const QString isbn = QStringLiteral("SELECT isbn FROM dvd");
        // ISO dates are taken as they are; long forms in the row's locale are read and stored as
        // ISO.
        QTest::newRow("iso date") << "en_US"
                                  << "releaseDate"
                                  << "2007-12-18"
                                  << "" << date << "2007-12-18";
        QTest::newRow("long us date") << "en_US"
                                      << "releaseDate"
                                      << "Tuesday, December 18, 2007"
                                      << "" << date << "2007-12-18";
        QTest::newRow("long german date") << "de_DE"
                                          << "releaseDate"
                                          << "Dienstag, 18. Dezember 2007"
                                          << "" << date << "2007-12-18";
        // An empty date stores NULL, which ifnull turns into none.
        QTest::newRow("no date") << "en_US"
                                 << "releaseDate"
                                 << ""
                                 << "" << date << "none";
        // A date that does not exist in the calendar is refused just as a word is.
        QTest::newRow("impossible date") << "en_US"
                                         << "releaseDate"
                                         << "2007-02-30"
                                         << "is not a date" << date << "";
        QTest::newRow("word date") << "en_US"
                                   << "releaseDate"
                                   << "soon"
                                   << "is not a date" << date << "";
        // Group and decimal separators follow the locale: 1,099.00 in en_US and 1.099,00 in de_DE
        // both store 109900, which is 1099 times 100.
        QTest::newRow("grouped price") << "en_US"
                                       << "msrp"
                                       << "1,099.00"
                                       << "" << msrp << "109900";
        QTest::newRow("german price") << "de_DE"
                                      << "msrp"
                                      << "1.099,00"
                                      << "" << msrp << "109900";
        QTest::newRow("plain price") << "de_DE"
                                     << "msrp"
                                     << "1099"
                                     << "" << msrp << "109900";
        QTest::newRow("unreadable price") << "en_US"
                                          << "msrp"
                                          << "1.2.3"
                                          << "is not an amount" << msrp << "";
        // In en_US 1.099 reads as three decimals and is refused rather than taken as a thousands
        // group.
        QTest::newRow("three decimals") << "en_US"
                                        << "msrp"
                                        << "1.099"
                                        << "is not an amount" << msrp << "";
        // Spaces in a barcode are dropped before it is stored; a 13-digit code is taken too.
        QTest::newRow("upc") << "en_US"
                             << "barcode"
                             << "0 36000 29145 2"
                             << "" << upc << "036000291452";
        QTest::newRow("ean") << "en_US"
                             << "barcode"
                             << "4006381333931"
                             << "" << upc << "4006381333931";
        QTest::newRow("no barcode") << "en_US"
                                    << "barcode"
                                    << ""
                                    << "" << upc << "none";
        // Refused when the last digit does not check, and with the digit count when too short.
        QTest::newRow("wrong check digit") << "en_US"
                                           << "barcode"
                                           << "036000291453"
                                           << "does not check" << upc << "";
        QTest::newRow("short barcode") << "en_US"
                                       << "barcode"
                                       << "12345"
                                       << "has 5 digits" << upc << "";
        QTest::newRow("isbn") << "en_US"
                              << "isbn"
                              << "0306406152"
                              << "" << isbn << "0306406152";
        // The hyphenated 13-digit form has 14 characters, over the ten the field takes.
        QTest::newRow("long isbn") << "en_US"
                                   << "isbn"
                                   << "978-0306406157"
                                   << "The ISBN holds at most 10 characters" << isbn << "";
    }
    void TypedValuesAreStoredOrRefusedWithTheirReason()
    {
        QFETCH(QString, locale);
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, refusal);
        QFETCH(QString, stored);
        QFETCH(QString, expected);
        QLocale::setDefault(QLocale(locale));
        // The scope guard restores the C locale on every return, including the early return for
        // refused rows.
        const auto restore = qScopeGuard([] { QLocale::setDefault(QLocale::c()); });
        CAddMovieWizard wizard;
        wizard.SetDocument(c->doc.get());
        wizard.Start();
        QWizard *flow = wizard.Wizard();
        flow->next();
        Type(&wizard, "title", QStringLiteral("Heat"));
        while (flow->currentId() != pageDisc)
            flow->next();
        // The field column names the widget on the disc page.
        auto *edit = Child<QLineEdit>(&wizard, field.toLatin1().constData());
        edit->setText(typed); // as pasted: the whole text, unfiltered
        flow->next();
        if (!refusal.isEmpty()) {
            QCOMPARE(flow->currentId(), int(pageDisc)); // the page stays
            QCOMPARE(edit->text(), typed);              // with what was typed
            // Exactly one message, containing the expected refusal text.
            QCOMPARE(c->messages.Messages().size(), size_t(1));
            QVERIFY2(QString::fromStdString(c->messages.Messages()[0]).contains(refusal),
                     c->messages.Messages()[0].c_str());
            return;
        }
        QCOMPARE(flow->currentId(), int(pageLanguages));
        while (flow->currentId() != pageStatus)
            flow->next();
        Click(&wizard, "statusWished");
        while (flow->currentId() != pageFinished)
            flow->next();
        QVERIFY2(c->messages.log.empty(), c->messages.log.empty() ? "" : c->messages.log[0].text.c_str());
        // The stored value is read as text and compared with the expected column.
        QCOMPARE(QString::fromStdString(c->Db().Connection().QueryValue(stored.toStdString()).AsText()), expected);
    }

    void ThePurchasePriceIsReadInTheUsersFormAndTheSheetStaysOpenOnAnUnreadableOne()
    {
        const long dvd = AddHeat();
        // The locale is switched after the disc was stored, so the sheet reads the new values in
        // German form.
        QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
        const auto restore = qScopeGuard([] { QLocale::setDefault(QLocale::c()); });
        {
            CAddMovieWizard sheet;
            sheet.SetDocument(c->doc.get());
            QVERIFY(sheet.SetIds(-1, dvd));
            sheet.Start();
            // 1.099,50 in German form is 1099.50, stored later as 109950.
            Type(&sheet, "purchasePrice", QStringLiteral("1.099,50"));
            Child<QLineEdit>(&sheet, "msrp")->setText(QStringLiteral("12,345.6.7"));
            // The unreadable msrp refuses the whole accept: the sheet stays open on the tab
            // holding that field, shows one message and stores nothing, not even the readable
            // purchase price.
            sheet.accept();
            QVERIFY(sheet.isVisible()); // not closed, nothing stored
            QCOMPARE(sheet.Tabs()->tabText(sheet.Tabs()->currentIndex()), QStringLiteral("Basic Disc Info"));
            QCOMPARE(c->messages.Messages().size(), size_t(1));
            QCOMPARE(c->Count("SELECT purchaseprice FROM owneddvd"), 1250LL);
            // 24,98 reads as 24.98 in German form, so the accept goes through and closes the
            // sheet.
            Child<QLineEdit>(&sheet, "msrp")->setText(QStringLiteral("24,98"));
            sheet.accept();
            QVERIFY(!sheet.isVisible());
        }
        QCOMPARE(c->Count("SELECT purchaseprice FROM owneddvd"), 109950LL);
        QCOMPARE(c->Count("SELECT msrp FROM dvd"), 2498LL);
    }

    void ThePersonalRatingShowsItsScale()
    {
        CAddMovieWizard wizard;
        wizard.SetDocument(c->doc.get());
        wizard.Start();
        auto *rating = Child<QSpinBox>(&wizard, "personalRating");
        QCOMPARE(rating->maximum(), 100);
        // Values over the maximum are clamped to 100, and the text adds the scale.
        rating->setValue(250);
        QCOMPARE(rating->value(), 100);
        QCOMPARE(rating->text(), QStringLiteral("100 of 100"));
        // Setting -1 shows the text None instead of a number.
        rating->setValue(-1);
        QCOMPARE(rating->text(), QStringLiteral("None"));
    }

    void ConsultAsksForTheDiscFormatTheSheetShows()
    {
        CAddMovieWizard wizard;
        wizard.SetDocument(c->doc.get());
        wizard.Start();
        // A new disc shows no format yet: the site is asked for the DVD.
        TypeInCombo(&wizard, "format", QString());
        // An empty format box makes DiscFormat answer DVD.
        QCOMPARE(wizard.DiscFormat(), QStringLiteral("DVD"));
        TypeInCombo(&wizard, "format", QStringLiteral("Laserdisc"));
        QCOMPARE(wizard.DiscFormat(), QStringLiteral("Laserdisc"));
        // The typed format maps to the matching media format constant.
        QCOMPARE(quill::DiscFormatOfMedia(ToStdString(wizard.DiscFormat())), int(formatLaserdisc));
    }

    void EditDiscPropertiesRefusesAMissingDisc()
    {
        // An unknown disc id and a null document both make it return false.
        QVERIFY(!EditDiscProperties(c->doc.get(), 999, nullptr));
        QVERIFY(!EditDiscProperties(nullptr, 1, nullptr));
    }

    // The window a sheet was opened from may close while the sheet runs:
    // the sheet goes with it, and nothing is left to free twice.
    void SheetsSurviveTheirWindowClosing()
    {
        // A movie and an empty disc are added straight through the database, without the wizard.
        CQuillDatabase &db = c->Db();
        std::string title = "Heat";
        const long movie = db.AddMovie(title, std::nullopt, -1, -1, -1, -1, -1, 1);
        const long dvd = db.AddDiscFromTexts({});
        QVERIFY(db.LinkMovieDisc(movie, dvd));
        // Runs once with the properties sheet and once with the new-movie wizard.
        for (bool edit : {true, false}) {
            auto *window = new QWidget;
            QPointer<QDialog> sheet;
            // Fires inside the dialog's modal loop: it keeps the dialog in a QPointer, then
            // deletes the window the dialog was opened from.
            QTimer::singleShot(0, this, [&sheet, window] {
                sheet = qobject_cast<QDialog *>(QApplication::activeModalWidget());
                delete window;
            });
            // Both calls return false when their window goes away while they run.
            QVERIFY(
                !(edit ? EditDiscProperties(c->doc.get(), int(dvd), window) : RunNewMovieWizard(c->doc.get(), window)));
            // The QPointer is null, so the dialog was destroyed along with its window.
            QVERIFY(sheet.isNull());
        }
    }
};

// QTEST_MAIN supplies main, which runs every private slot as a test; the moc include is needed
// because the Q_OBJECT class is declared in this file.
QTEST_MAIN(WizardTest)
#include "WizardTest.moc"
