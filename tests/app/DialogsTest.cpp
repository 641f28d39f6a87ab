// The dialogs through their widgets: the login rules, the tips, the about
// box, item properties and the splash window.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCommandLinkButton>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <deque>
#include <functional>

#include "CollectionFixtures.h"
#include "ScriptedMessages.h"
#include "TempDir.h"
#include "app/AboutDialog.h"
#include "app/LoginDialog.h"
#include "app/SplashWindow.h"
#include "app/TipDialog.h"
#include "app/WelcomeDialog.h"
#include "db/QuillDatabase.h"
#include "shell/ProgramVersions.h"
#include "shell/TipsOfTheDay.h"
#include "views/ItemPropertiesDialog.h"

namespace {

// Plays the user for the modal dialogs a call opens: each new modal dialog
// is handed to the next step. A dialog nobody expected is closed and counted.
class CDialogScript : public QObject {
public:
    // Handlers waiting for dialogs, used front first: the first new modal dialog gets the first
    // handler, the next new one gets the second, and so on.
    std::deque<std::function<void(QDialog *)>> steps;
    // Counts dialogs that came up while no handler was left; each of them is rejected so the call
    // that opened it can return.
    int unexpected = 0;
    // Counts every distinct modal dialog noticed, whether or not a handler was waiting for it.
    int shown = 0;

    // A modal dialog blocks the caller inside its own event loop, so polling from a timer is the
    // only way to reach it. The script must therefore be built before the call that opens the
    // dialog, and it keeps polling for as long as it lives.
    CDialogScript()
    {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            // One dialog stays the active modal widget over many ticks, so m_last makes sure its
            // handler runs only once. Because m_last is a QPointer, it turns null when its dialog
            // is deleted, and a later dialog is treated as new even if it reuses the same address.
            if (!dialog || dialog == m_last)
                return;
            m_last = dialog;
            ++shown;
            if (steps.empty()) {
                ++unexpected;
                dialog->reject();
                return;
            }
            // The handler is taken off the queue before it runs. If it opens another modal dialog,
            // that nested dialog then gets the next handler instead of the same one again.
            auto step = std::move(steps.front());
            steps.pop_front();
            step(dialog);
            // A step that failed part-way must not leave the call waiting.
            if (QTest::currentTestFailed() && dialog->isVisible())
                dialog->reject();
        });
        m_timer.start(5);
    }

private:
    QTimer m_timer;
    QPointer<QDialog> m_last;
};

// Returns the first descendant push button whose text matches exactly, mnemonic ampersand included
// (so "&Help", not "Help"). It returns null when there is none, so QVERIFY(Button(...)) checks
// that the button exists.
QPushButton *Button(QDialog *dialog, const QString &text)
{
    for (QPushButton *button : dialog->findChildren<QPushButton *>())
        if (button->text() == text)
            return button;
    return nullptr;
}

// The combo box's entries in list order, so they can be compared with one QStringList.
QStringList Items(QComboBox *box)
{
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    return items;
}

} // namespace

class DialogsTest : public QObject {
    Q_OBJECT

private:
    // Shared by all tests; each test opens its own file inside it.
    CTempDir m_dir;
    CScriptedMessages m_messages;
    // Recreated by init and destroyed by cleanup, so no test sees another test's data.
    std::unique_ptr<CQuillDatabase> m_db;
    // Numbers the files c1.dvd, c2.dvd, … so that each test gets a fresh collection file, because
    // the directory outlives the tests.
    int m_nFile = 0;

private slots:
    // Runs before every test. It makes a new collection with two persons and routes the database's
    // messages to m_messages, so each refusal text can be compared instead of being shown.
    void init()
    {
        // Empties the log, so the message counts checked in each test start from zero.
        m_messages = {};
        m_db = std::make_unique<CQuillDatabase>();
        QVERIFY(CreateAndOpen(*m_db, m_dir.File("c" + std::to_string(++m_nFile) + ".dvd")));
        m_db->SetMessages(&m_messages);
        QVERIFY(m_db->AddListItem(kindPerson, "Ann") != -1);
        QVERIFY(m_db->AddListItem(kindPerson, "Bob") != -1);
    }
    void cleanup() { m_db.reset(); }

    // The remembered name belongs to an existing person and the remember flag is set. The call
    // therefore returns that person's id and makes them current without any modal dialog
    // appearing.
    void rememberedPersonSkipsTheDialog()
    {
        CDialogScript script;
        LoginSettings settings{"Bob", true};
        const long bob = m_db->LookupListItem(kindPerson, "Bob", false);
        QCOMPARE(CLoginDialog::EstablishCurrentPerson(nullptr, *m_db, settings), bob);
        QCoreApplication::processEvents();
        QCOMPARE(script.shown, 0);
        QCOMPARE(m_db->GetCurrentPersonId(), bob);
    }

    // The remembered name matches nobody, so the dialog opens even though remember is set. A name
    // of only spaces is refused with one message and the dialog stays open. A new name then
    // becomes a new person, is made current and is written back to the settings along with the
    // ticked box. The unknown remembered name is never added.
    void emptyNameRefusedThenNewNameBecomesAPerson()
    {
        CDialogScript script;
        script.steps.push_back([this](QDialog *dialog) {
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Welcome to DVD Quill!"));
            auto *label = dialog->findChild<QLabel *>();
            QCOMPARE(label->text(), QStringLiteral("Please &identify yourself for this session."));
            auto *name = dialog->findChild<QComboBox *>();
            auto *dontAsk = dialog->findChild<QCheckBox *>();
            // The remembered name is nobody here: the first person listed.
            QCOMPARE(name->currentText(), QStringLiteral("Ann"));
            QCOMPARE(Items(name), (QStringList{"Ann", "Bob"}));
            QCOMPARE(dontAsk->text(), QStringLiteral("&Don't ask me again"));
            QVERIFY(!dontAsk->isChecked());
            QVERIFY(Button(dialog, "&Help"));

            // Three spaces: whitespace alone counts as no name.
            name->setEditText("   ");
            Button(dialog, "OK")->click();
            QVERIFY(dialog->isVisible());
            QCOMPARE(m_messages.log.size(), size_t(1));
            QCOMPARE(m_messages.log[0].text, std::string("Please enter a valid name!"));

            name->setEditText("Carl");
            dontAsk->setChecked(true);
            Button(dialog, "OK")->click();
        });
        // rememberUser is true here, yet the dialog still appears, because the remembered name is
        // not a person.
        LoginSettings settings{"Zoe", true};
        const long carl = CLoginDialog::EstablishCurrentPerson(nullptr, *m_db, settings);
        QCOMPARE(script.shown, 1);
        QCOMPARE(script.unexpected, 0);
        QVERIFY(carl != -1);
        QCOMPARE(m_db->GetPersonName(carl), std::string("Carl"));
        QCOMPARE(m_db->GetCurrentPersonId(), carl);
        QCOMPARE(settings.userName, std::string("Carl"));
        QVERIFY(settings.rememberUser);
        QVERIFY(m_db->LookupListItem(kindPerson, "Zoe", false) == -1);
    }

    // Escape rejects the dialog. The edits made in it are dropped: the person offered is used, and
    // the settings keep their name and their unset remember flag, even though the box was ticked.
    void closingTakesTheOfferedName()
    {
        CDialogScript script;
        script.steps.push_back([](QDialog *dialog) {
            dialog->findChild<QComboBox *>()->setEditText("Somebody else");
            dialog->findChild<QCheckBox *>()->setChecked(true);
            QTest::keyClick(dialog, Qt::Key_Escape);
        });
        // rememberUser is false, so the dialog opens even though the name exists.
        LoginSettings settings{"Bob", false};
        QCOMPARE(CLoginDialog::EstablishCurrentPerson(nullptr, *m_db, settings),
                 m_db->LookupListItem(kindPerson, "Bob", false));
        QCOMPARE(settings.userName, std::string("Bob"));
        QVERIFY(!settings.rememberUser);
    }

    void welcomeOffersThreeStartsAndCloses()
    {
        // Each case pairs a command link's object name with the choice that clicking it records.
        const struct {
            const char *button;
            WelcomeChoice choice;
        } cases[] = {{"NewCollection", WelcomeChoice::newCollection},
                     {"OpenCollection", WelcomeChoice::openCollection},
                     {"OpenDemonstration", WelcomeChoice::demonstration}};
        // Each case uses a fresh dialog, so no earlier click carries over into its result or its
        // choice.
        for (const auto &c : cases) {
            CWelcomeDialog dialog;
            QCOMPARE(dialog.windowTitle(), QStringLiteral("Welcome to DVD Quill"));
            QCOMPARE(dialog.findChildren<QCommandLinkButton *>().size(), 3);
            auto *button = dialog.findChild<QCommandLinkButton *>(QString::fromLatin1(c.button));
            QVERIFY(button);
            button->click();
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
            QVERIFY(dialog.Choice() == c.choice);
        }
        CWelcomeDialog dialog;
        // The zero-delay shot runs inside exec's event loop after the dialog is up, so Escape
        // reaches a shown dialog and exec returns.
        QTimer::singleShot(0, &dialog, [&dialog] { QTest::keyClick(&dialog, Qt::Key_Escape); });
        dialog.exec();
        QVERIFY(dialog.Choice() == WelcomeChoice::close);
    }

    void tipDialogShowsTipsAndKeepsTheChoice()
    {
        // The random numbers the dialog draws, one per pick. The first 7 gives tip 7. The second 7
        // equals the current tip, so the dialog moves on to 8. Then 40 wraps to 40 % kTipCount.
        std::deque<int> values{7, 7, 40};
        CTipDialog dialog(true, nullptr, [&] {
            const int value = values.front();
            values.pop_front();
            return value;
        });
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Quill's Tip o' the Day"));
        QCOMPARE(dialog.CurrentTip(), 7);
        auto *text = dialog.findChild<QLabel *>();
        QCOMPARE(text->text(), QString::fromUtf8(GetTipText(7)));
        Button(&dialog, "&Next")->click();
        QCOMPARE(dialog.CurrentTip(), 8); // never the same tip twice in a row
        QCOMPARE(text->text(), QString::fromUtf8(GetTipText(8)));
        Button(&dialog, "&Next")->click();
        QCOMPARE(dialog.CurrentTip(), 40 % kTipCount);

        // The box starts ticked because true was passed to the constructor, and a click clears
        // what ShowAtStartup reports. The last line checks that false passed in gives an unticked
        // start.
        auto *box = dialog.findChild<QCheckBox *>();
        QCOMPARE(box->text(), QStringLiteral("Show pointless tips on startup"));
        QVERIFY(dialog.ShowAtStartup());
        box->click();
        QVERIFY(!dialog.ShowAtStartup());
        QVERIFY(!CTipDialog(false, nullptr, [] { return 0; }).ShowAtStartup());
    }

    // The file list always has three rows, and the first row carries the program's own version,
    // formatted by FormatFileVersion. A web address passed in appears in a label as a link. The
    // file address passed to the second dialog yields no anchor in any label.
    void aboutBoxListsTheThreeFiles()
    {
        CAboutDialog dialog(QStringLiteral("https://quill.example.org/"));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("About quill"));
        QTreeWidget *files = dialog.FileList();
        QCOMPARE(files->headerItem()->text(0), QStringLiteral("File"));
        QCOMPARE(files->headerItem()->text(1), QStringLiteral("Version"));
        QCOMPARE(files->topLevelItemCount(), 3);
        QCOMPARE(files->topLevelItem(0)->text(0), QStringLiteral("quill"));
        QCOMPARE(files->topLevelItem(0)->text(1), QString::fromStdString(FormatFileVersion(QUILL_VERSION)));
        QCOMPARE(files->topLevelItem(1)->text(0), QStringLiteral("libquillfilter.so"));
        QCOMPARE(files->topLevelItem(2)->text(0), QStringLiteral("libquillhtml.so"));
        bool linked = false;
        for (QLabel *label : dialog.findChildren<QLabel *>())
            linked |= label->text().contains("<a href=\"https://quill.example.org/\">");
        QVERIFY(linked);

        CAboutDialog plain(QStringLiteral("file:///etc/passwd"));
        for (QLabel *label : plain.findChildren<QLabel *>())
            QVERIFY(!label->text().contains("<a "));
    }

    void actorPropertiesStoreNameAndBiography()
    {
        // The biography is stored before the dialog is built, so loading has to fill both editors.
        // The second actor exists only to be a clashing name.
        const long actor = m_db->AddListItem(kindActor, "Humphrey Bogart");
        QVERIFY(m_db->SetBiography(actor, "Born in New York."));
        m_db->AddListItem(kindActor, "Lauren Bacall");

        CItemPropertiesDialog dialog(*m_db, kindActor, actor);
        QVERIFY(dialog.IsLoaded());
        QCOMPARE(dialog.Sheet()->count(), 1);
        QCOMPARE(dialog.Sheet()->tabText(0), QStringLiteral("Actor"));
        QCOMPARE(dialog.NameEdit()->text(), QStringLiteral("Humphrey Bogart"));
        QCOMPARE(dialog.BiographyEdit()->toPlainText(), QStringLiteral("Born in New York."));
        // The sheet has a single tab named after the kind, and it offers no Apply button.
        QVERIFY(!Button(&dialog, "&Apply"));

        // A name another actor has: the sheet says so and keeps the edits.
        dialog.show();
        dialog.NameEdit()->setText("Lauren Bacall");
        dialog.BiographyEdit()->setPlainText("Star of The Big Sleep.");
        dialog.accept();
        QVERIFY(dialog.isVisible());
        QCOMPARE(m_messages.log.size(), size_t(1));
        QCOMPARE(m_messages.log[0].text, std::string("Another actor is already named \"Lauren Bacall\"."));
        // The refused accept wrote nothing: the biography edit was typed in but not saved.
        QCOMPARE(m_db->GetBiography(actor), std::string("Born in New York."));

        // With a name no one else has, accept saves the name and the pending biography together
        // and closes with Accepted.
        dialog.NameEdit()->setText("Humphrey DeForest Bogart");
        dialog.accept();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(m_db->GetActorName(actor), std::string("Humphrey DeForest Bogart"));
        QCOMPARE(m_db->GetBiography(actor), std::string("Star of The Big Sleep."));
    }

    // Run opens the sheet modally and returns true only when it is accepted with the change saved.
    // For a studio the sheet has a line edit but no biography editor. A rejected sheet returns
    // false. An id that was never added returns false and logs the reason before any sheet opens,
    // and unexpected stays 0.
    void otherKindsGetTheDefaultPage()
    {
        const long studio = m_db->AddListItem(kindStudio, "Warner");
        CDialogScript script;
        script.steps.push_back([](QDialog *dialog) {
            auto *sheet = dialog->findChild<QTabWidget *>();
            QCOMPARE(sheet->tabText(0), QStringLiteral("Studio"));
            QVERIFY(!dialog->findChild<QPlainTextEdit *>());
            dialog->findChild<QLineEdit *>()->setText("Warner Bros.");
            dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
        });
        QVERIFY(CItemPropertiesDialog::Run(nullptr, *m_db, kindStudio, studio));
        QCOMPARE(m_db->GetStudioName(studio), std::string("Warner Bros."));

        script.steps.push_back([](QDialog *dialog) { dialog->reject(); });
        QVERIFY(!CItemPropertiesDialog::Run(nullptr, *m_db, kindStudio, studio));

        // An item gone meanwhile: the reason is shown and no sheet opens.
        QVERIFY(!CItemPropertiesDialog::Run(nullptr, *m_db, kindStudio, 999));
        QCOMPARE(m_messages.log.back().text, std::string("This studio is no longer in the collection."));
        QCOMPARE(script.unexpected, 0);
    }

    // A click only schedules the splash window's deletion. Sending the posted deferred-delete
    // events carries it out, and the QPointer then reads null.
    void splashClosesItselfWhenClicked()
    {
        QPointer<CSplashWindow> splash = CSplashWindow::ShowSplash();
        QVERIFY(splash->isVisible());
        QVERIFY(!splash->pixmap().isNull());
        QTest::mouseClick(splash.data(), Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(splash.isNull());
    }
};

// QTEST_MAIN makes the widget application object these dialogs need and runs every slot in order.
QTEST_MAIN(DialogsTest)
#include "DialogsTest.moc"
