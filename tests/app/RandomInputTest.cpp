// Random input over the whole program: a seeded stream of clicks, keys and
// menu commands over the main window and every window, dialog and menu it
// opens. The test runs the program in a child process (this executable with
// --child) so that a crash is seen from outside: it then fails with the seed
// and the last events. Nothing reaches the network: web pages and requests
// go to a closed port on 127.0.0.1 and outside programs are `true`.
//
//   quill_random_input_test [--seed N] [--seconds S]
#include <QAbstractButton>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QNetworkProxy>
#include <QPointer>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <cstdio>
#include <deque>
#include <random>

#include "SampleDiscs.h"
#include "ScriptedMessages.h"
#include "app/MainFrame.h"
#include "app/QuillApp.h"
#include "db/QuillDatabase.h"
#include "filter/SiteSettings.h"
#include "gui/QtStrings.h"

namespace {

constexpr unsigned kDefaultSeed = 20261215;
constexpr int kDefaultSeconds = 60;
constexpr int kMaxEvents = 4000;

// Opens any address the program hands to the desktop: nowhere.
class CNoDesktop : public QObject {
    Q_OBJECT
public slots:
    void Open(const QUrl &) {}
};

// A widget's place among its parents, for the event log.
QString PathOf(const QWidget *widget)
{
    QStringList parts;
    for (const QWidget *w = widget; w && parts.size() < 5; w = w->parentWidget()) {
        QString part = QString::fromLatin1(w->metaObject()->className());
        if (!w->objectName().isEmpty())
            part += QLatin1Char('#') + w->objectName();
        if (const auto *button = qobject_cast<const QAbstractButton *>(w); button && !button->text().isEmpty())
            part += QStringLiteral("[%1]").arg(button->text());
        parts.prepend(part);
    }
    return parts.join(QLatin1Char('/'));
}

// The commands a user would not give to a program under test: leaving it
// (the run goes on in a new start anyway) and the desktop's own programs.
bool Avoided(const QString &text)
{
    static const char *const avoided[] = {"E&xit", "&Check for updated release...", "&Internet Options..."};
    for (const char *entry : avoided)
        if (text == QLatin1String(entry))
            return true;
    return false;
}

class CMonkey : public QObject {
public:
    CMonkey(unsigned seed, int seconds) : m_random(seed), m_nSeconds(seconds) { m_clock.start(); }

    bool TimeLeft() const { return m_clock.elapsed() < m_nSeconds * 1000LL && m_nEvents < kMaxEvents; }
    int Events() const { return m_nEvents; }

    // Runs one start of the program until the time is up or it ends.
    void RunProgram(const QString &collection)
    {
        CQuillApp app;
        QTimer timer;
        timer.setInterval(0);
        m_bEnding = false;
        m_bPosted = false;
        // The timer only posts the next step. A step that opens a menu or a
        // dialog runs that loop inside itself, and a timer is not fired again
        // while its own timeout is still running: the input would stop there.
        // A posted call is delivered in the inner loop as well.
        connect(&timer, &QTimer::timeout, this, [this] {
            if (m_bPosted)
                return;
            m_bPosted = true;
            QMetaObject::invokeMethod(
                this,
                [this] {
                    m_bPosted = false;
                    Tick();
                },
                Qt::QueuedConnection);
        });
        // Started first: start-up itself may ask (the tip, the login) in a
        // dialog of its own, whose loop the input then drives.
        timer.start();
        if (!app.InitInstance({QStringLiteral("quill"), collection}))
            return;
        m_pFrame = app.MainFrame();
        // Modal dialogs and menus run their own loops; the timer fires in
        // them too, so the input goes on inside them.
        QApplication::exec();
        m_pFrame = nullptr;
    }

private:
    void Tick()
    {
        if (m_bEnding) {
            // A question asked while the windows close is answered No.
            if (QWidget *modal = QApplication::activeModalWidget())
                QTest::keyClick(modal, Qt::Key_Escape);
            return;
        }
        if (!TimeLeft()) {
            m_bEnding = true;
            QApplication::closeAllWindows();
            QApplication::quit();
            return;
        }
        Step();
    }

    int Pick(int n) { return n <= 0 ? 0 : std::uniform_int_distribution<int>(0, n - 1)(m_random); }
    template <class T>
    T PickOf(const QList<T> &list)
    {
        return list.at(Pick(int(list.size())));
    }

    void Log(const QString &what)
    {
        std::printf("event %d at %.1f s: %s\n", ++m_nEvents, m_clock.elapsed() / 1000.0, qPrintable(what));
        std::fflush(stdout);
    }

    QWidget *Surface() const
    {
        if (QWidget *popup = QApplication::activePopupWidget())
            return popup;
        if (QWidget *modal = QApplication::activeModalWidget())
            return modal;
        if (QWidget *active = QApplication::activeWindow())
            return active;
        return m_pFrame;
    }

    void Step()
    {
        QWidget *surface = Surface();
        if (surface && !surface->isVisible()) {
            // A hidden popup or modal window still holding the input: a
            // person would see a program that takes no click. Said once,
            // then the input goes on in the main window.
            if (m_pHidden != surface) {
                m_pHidden = surface;
                Log(QStringLiteral("hidden %1 holds the input: %2")
                        .arg(surface == QApplication::activePopupWidget() ? QStringLiteral("popup")
                                                                          : QStringLiteral("window"),
                             PathOf(surface)));
            }
            surface = m_pFrame;
        }
        if (!surface || !surface->isVisible()) {
            if (m_pFrame && !m_pFrame->isVisible())
                m_pFrame->show();
            return;
        }
        const int roll = Pick(100);
        if (roll < 55)
            Click(surface);
        else if (roll < 85)
            Key(surface);
        else if (roll < 95 && surface == m_pFrame)
            Command();
        else if (roll < 98 && surface == m_pFrame)
            SwitchWindow();
        else
            Escape(surface);
    }

    void Escape(QWidget *surface)
    {
        Log(QStringLiteral("key Escape on %1").arg(PathOf(surface)));
        QTest::keyClick(surface, Qt::Key_Escape);
    }

    QList<QWidget *> Targets(QWidget *surface) const
    {
        QList<QWidget *> targets{surface};
        for (QWidget *w : surface->findChildren<QWidget *>())
            if (w->isVisible() && w->isEnabled() && w->width() > 0 && w->height() > 0 && w->window() == surface)
                targets.append(w);
        return targets;
    }

    void Click(QWidget *surface)
    {
        QPointer<QWidget> target = PickOf(Targets(surface));
        const QPoint at(Pick(target->width()), Pick(target->height()));
        const int kind = Pick(10);
        const Qt::MouseButton button = kind < 7 ? Qt::LeftButton : Qt::RightButton;
        Log(QStringLiteral("%1 (%2,%3) on %4")
                .arg(kind == 9  ? QStringLiteral("double-click")
                     : kind < 7 ? QStringLiteral("click")
                                : QStringLiteral("right-click"))
                .arg(at.x())
                .arg(at.y())
                .arg(PathOf(target)));
        // Inner steps run while a press opens a menu or a dialog, and may
        // close the window the press went to: each event checks its target.
        QTest::mousePress(target, button, {}, at);
        if (target)
            QTest::mouseRelease(target, button, {}, at);
        if (kind == 9 && target)
            QTest::mouseDClick(target, button, {}, at);
        if (kind == 9 && target)
            QTest::mouseRelease(target, button, {}, at);
        // A right click on most widgets asks for their context menu.
        if (button == Qt::RightButton && target) {
            QContextMenuEvent menu(QContextMenuEvent::Mouse, at, target->mapToGlobal(at));
            QApplication::sendEvent(target, &menu);
        }
    }

    void Key(QWidget *surface)
    {
        static const std::pair<int, Qt::KeyboardModifiers> keys[] = {
            {Qt::Key_A, {}},
            {Qt::Key_E, {}},
            {Qt::Key_H, {}},
            {Qt::Key_R, {}},
            {Qt::Key_1, {}},
            {Qt::Key_Space, {}},
            {Qt::Key_Return, {}},
            {Qt::Key_Escape, {}},
            {Qt::Key_Tab, {}},
            {Qt::Key_Backtab, {}},
            {Qt::Key_Delete, {}},
            {Qt::Key_Backspace, {}},
            {Qt::Key_Up, {}},
            {Qt::Key_Down, {}},
            {Qt::Key_Left, {}},
            {Qt::Key_Right, {}},
            {Qt::Key_Home, {}},
            {Qt::Key_End, {}},
            {Qt::Key_PageDown, {}},
            {Qt::Key_F5, {}},
            {Qt::Key_Insert, {}},
            {Qt::Key_F2, {}},
            {Qt::Key_A, Qt::ControlModifier},
            {Qt::Key_C, Qt::ControlModifier},
            {Qt::Key_V, Qt::ControlModifier},
            {Qt::Key_X, Qt::ControlModifier},
            {Qt::Key_F, Qt::ControlModifier},
            {Qt::Key_N, Qt::ControlModifier},
            {Qt::Key_P, Qt::ControlModifier},
            {Qt::Key_F, Qt::AltModifier},
            {Qt::Key_E, Qt::AltModifier},
            {Qt::Key_Down, Qt::ShiftModifier},
            {Qt::Key_F10, Qt::ShiftModifier},
        };
        const auto &[key, modifiers] = keys[Pick(int(std::size(keys)))];
        QWidget *focus = QApplication::focusWidget();
        QWidget *target = focus && focus->window() == surface ? focus : surface;
        Log(QStringLiteral("key %1 on %2")
                .arg(QKeySequence(QKeyCombination(modifiers, Qt::Key(key))).toString(), PathOf(target)));
        QTest::keyClick(target, Qt::Key(key), modifiers);
    }

    void Command()
    {
        QList<QAction *> actions;
        for (QMenu *menu : m_pFrame->menuBar()->findChildren<QMenu *>()) {
            emit menu->aboutToShow(); // the entries as an opened menu shows them
            for (QAction *action : menu->actions())
                if (!action->menu() && !action->isSeparator() && action->isEnabled() && !Avoided(action->text()))
                    actions.append(action);
        }
        if (actions.isEmpty())
            return;
        QAction *action = PickOf(actions);
        Log(QStringLiteral("command %1").arg(action->text()));
        action->trigger();
    }

    void SwitchWindow()
    {
        const QList<QMdiSubWindow *> windows = m_pFrame->MdiArea()->subWindowList();
        if (windows.isEmpty())
            return;
        QMdiSubWindow *window = PickOf(windows);
        if (Pick(4) == 0) {
            Log(QStringLiteral("close window %1").arg(window->windowTitle()));
            window->close();
        } else {
            Log(QStringLiteral("activate window %1").arg(window->windowTitle()));
            m_pFrame->MdiArea()->setActiveSubWindow(window);
        }
    }

    std::mt19937 m_random;
    int m_nSeconds;
    QElapsedTimer m_clock;
    int m_nEvents = 0;
    QPointer<CMainFrame> m_pFrame;
    QPointer<QWidget> m_pHidden;
    bool m_bEnding = false;
    bool m_bPosted = false;
};

// The child: a fresh home for the program, a small collection, then starts
// of the program until the time is up.
int RunChild(int &argc, char **argv, unsigned seed, int seconds)
{
    QApplication application(argc, argv);
    QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), 9));
    CNoDesktop noDesktop;
    for (const char *scheme : {"http", "https", "file", "mailto", "ftp"})
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &noDesktop, "Open");
    // Every site the program knows is a closed port here.
    std::size_t count = 0;
    const CSiteSettingKey *keys = SiteSettingKeys(count);
    for (std::size_t i = 0; i < count; ++i) {
        std::string &value = GetSiteSettings().*keys[i].m_pMember;
        if (!value.empty() && value.front() != '.' && value.find('/') == std::string::npos)
            value = "127.0.0.1:9";
    }

    const QString home = QDir::currentPath();
    const QString collection = QDir(home).filePath(QStringLiteral("random.dvd"));
    {
        CScriptedMessages quiet;
        CQuillDatabase db;
        if (!CQuillDatabase::CreateCollection(ToStdString(collection), quiet) ||
            !db.OpenCollectionFile(ToStdString(collection), CDbConnection::openShared))
            return 2;
        db.SetCurrentPersonId(db.AddListItem(kindPerson, "Tester"));
        db.AddListItem(kindPerson, "Friend");
        AddSampleDiscs(db, 12, 3);
        db.AddFolder("Shelf", -1);
    }
    {
        QSettings store(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Quill"),
                        QStringLiteral("DVD Quill"));
        store.beginGroup(QStringLiteral("1.0"));
        store.setValue(QStringLiteral("username"), QStringLiteral("Tester"));
        for (const char *key : {"updateprogram", "networksettingsprogram", "calculator"})
            store.setValue(QLatin1String(key), QStringLiteral("true"));
        store.setValue(QStringLiteral("productsite"), QStringLiteral("http://127.0.0.1:9/"));
    }

    std::printf("seed %u\n", seed);
    std::fflush(stdout);
    CMonkey monkey(seed, seconds);
    int starts = 0;
    while (monkey.TimeLeft() && starts < 50) {
        ++starts;
        std::printf("start %d\n", starts);
        std::fflush(stdout);
        monkey.RunProgram(collection);
    }
    for (const char *scheme : {"http", "https", "file", "mailto", "ftp"})
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    std::printf("done: %d events in %d starts\n", monkey.Events(), starts);
    std::fflush(stdout);
    return 0;
}

// The parent: runs the child in a temporary home and judges how it ended.
int RunParent(int &argc, char **argv, unsigned seed, int seconds)
{
    QCoreApplication application(argc, argv);
    QTemporaryDir home;
    if (!home.isValid())
        return 2;
    QDir(home.path()).mkpath(QStringLiteral("run"));
    QFile::setPermissions(home.filePath(QStringLiteral("run")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("TMPDIR"), home.path());
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.filePath(QStringLiteral("run")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
    if (!env.contains(QStringLiteral("QT_QPA_PLATFORM")))
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
    env.insert(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"),
               QStringLiteral("--proxy-server=127.0.0.1:9 --host-resolver-rules=\"MAP * ~NOTFOUND\""));
    for (const char *proxy : {"http_proxy", "https_proxy", "all_proxy", "HTTP_PROXY", "HTTPS_PROXY"})
        env.insert(QLatin1String(proxy), QStringLiteral("http://127.0.0.1:9"));
    env.remove(QStringLiteral("no_proxy"));
    env.remove(QStringLiteral("NO_PROXY"));
    child.setProcessEnvironment(env);
    child.setWorkingDirectory(home.path());
    child.setProcessChannelMode(QProcess::SeparateChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--child"), QStringLiteral("--seed"), QString::number(seed),
                 QStringLiteral("--seconds"), QString::number(seconds)});

    std::deque<QByteArray> last;
    QByteArray pending;
    QElapsedTimer clock;
    clock.start();
    const qint64 limit = (seconds + 60) * 1000LL;
    QByteArray done;
    QByteArray errors;
    constexpr qsizetype kErrorTail = 4000;
    while (child.state() != QProcess::NotRunning && clock.elapsed() < limit) {
        child.waitForReadyRead(500);
        pending += child.readAllStandardOutput();
        // The program's own warnings; the last ones say how a crash began
        // (a C library's heap message, a Qt warning).
        errors += child.readAllStandardError();
        if (errors.size() > kErrorTail)
            errors.remove(0, errors.size() - kErrorTail);
        for (qsizetype end; (end = pending.indexOf('\n')) >= 0; pending.remove(0, end + 1)) {
            const QByteArray line = pending.left(end);
            if (line.startsWith("done:"))
                done = line;
            last.push_back(line);
            if (last.size() > 40)
                last.pop_front();
        }
    }
    const bool hung = child.state() != QProcess::NotRunning;
    if (hung) {
        child.kill();
        child.waitForFinished(10000);
    }
    pending += child.readAllStandardOutput();
    for (const QByteArray &line : pending.split('\n'))
        if (!line.isEmpty())
            last.push_back(line);
    const bool crashed = !hung && child.exitStatus() == QProcess::CrashExit;
    if (!hung && !crashed && child.exitCode() == 0 && !done.isEmpty()) {
        std::printf("seed %u: %s\n", seed, done.constData());
        return 0;
    }
    std::printf("FAIL: the program %s with seed %u (run again: --seed %u --seconds %d)\nlast events:\n",
                hung      ? "hung"
                : crashed ? "crashed"
                          : "ended with an error",
                seed, seed, seconds);
    for (const QByteArray &line : last)
        std::printf("  %s\n", line.constData());
    errors += child.readAllStandardError();
    std::printf("the program's last messages:\n%s\n", errors.right(kErrorTail).constData());
    return 1;
}

} // namespace

int main(int argc, char **argv)
{
    unsigned seed = kDefaultSeed;
    int seconds = kDefaultSeconds;
    bool child = false;
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg == "--child")
            child = true;
        else if (arg == "--seed" && i + 1 < argc)
            seed = unsigned(std::strtoul(argv[++i], nullptr, 10));
        else if (arg == "--seconds" && i + 1 < argc)
            seconds = std::atoi(argv[++i]);
    }
    return child ? RunChild(argc, argv, seed, seconds) : RunParent(argc, argv, seed, seconds);
}

#include "RandomInputTest.moc"
