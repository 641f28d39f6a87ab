// The whole program against the floor of Qt itself, each started as its own
// process in the same run, offscreen, with a fresh settings store:
//   StartShown/quill/N     the program on a demonstration collection of N
//                          discs, "All" chosen at once, preview pane shown:
//                          time from start to the first painted rows
//   StartShown/baseline/N  a bare window holding one web view: time from
//                          start to its page loaded and painted
//   StartHidden/quill/N    the same program run with the preview hidden
//   StartHidden/baseline/N a bare window: time from start to its first paint
// After its rows the program pages through the whole list in Cover
// Thumbnails; then each process gives its resident memory, printed against
// its floor after the ratios (the program may use the floor's memory and a
// fixed allowance more). The collections are made once with `quillctl demo`
// in the temp directory and kept for the next run.
//   bench_program [--fail_on_missed_target]      the benchmark
//   bench_program --side KIND FILE               one process (internal)
#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QScrollBar>
#include <QSettings>
#include <QTemporaryDir>
#include <QTreeWidgetItem>
#include <QVBoxLayout>
#include <QWebEngineView>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "FirstPersonProgram.h"
#include "RatioReporter.h"
#include "app/MainFrame.h"
#include "app/QuillApp.h"
#include "db/QuillDatabase.h"
#include "gui/ChildFrame.h"
#include "gui/QuillDoc.h"
#include "query/ExplorerNodes.h"
#include "shell/SettingsText.h"
#include "views/DVDListView.h"
#include "views/ExplorerFolderView.h"
#include "views/ExplorerView.h"

namespace {

const std::vector<int> kSizes = BenchSmokeRun() ? std::vector<int>{200} : std::vector<int>{1000, 10000, 100000};
// What the program may use beyond its floor.
constexpr long kShownAllowanceMb = 80;
constexpr long kHiddenAllowanceMb = 60;
// Event handling after the measured moment, before memory is read: the
// web engine's pages and the thumbnails settle.
constexpr int kSettleMs = 500;

// Watches a widget's paints; `painted` turns true once the first paint with
// `ready` true is done. The watch paints that one itself, so the moment is
// taken right after it, before anything the paint set going runs.
class CPaintWatch : public QObject {
public:
    CPaintWatch(QWidget *widget, std::function<bool()> ready) : m_ready(std::move(ready))
    {
        widget->installEventFilter(this);
    }
    bool painted = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Paint || painted || m_inside || !m_ready())
            return false;
        m_inside = true;
        QCoreApplication::sendEvent(watched, event);
        m_inside = false;
        painted = true;
        watched->removeEventFilter(this);
        return true;
    }

private:
    std::function<bool()> m_ready;
    bool m_inside = false;
};

void WaitUntil(const bool &flag)
{
    while (!flag)
        QApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
}

// Reports a moment to the parent, which times it.
void Report(const char *what, long value)
{
    std::printf("%s %ld\n", what, value);
    std::fflush(stdout);
}

// Pages through the whole list, a page at a time, painting each.
void PageToEnd(QAbstractItemView *view)
{
    QScrollBar *bar =
        view->verticalScrollBar()->maximum() > 0 ? view->verticalScrollBar() : view->horizontalScrollBar();
    while (bar->value() < bar->maximum()) {
        bar->setValue(qMin(bar->maximum(), bar->value() + qMax(bar->pageStep(), 1)));
        view->viewport()->repaint();
        QApplication::processEvents();
    }
}

int RunProgram(const QString &file)
{
    CQuillApp app(FirstPersonProgramOptions(QStringLiteral(QUILL_SOURCE_DIR "/res")));
    if (!app.InitInstance({QStringLiteral("quill"), file}))
        return 1;
    CChildFrame *frame = app.MainFrame()->ActiveChildFrame();
    auto *explorer = frame ? qobject_cast<CExplorerView *>(frame->GetActiveView()) : nullptr;
    if (!explorer)
        return 1;
    CDVDListView *list = explorer->List();
    explorer->Tree()->setCurrentItem(explorer->Tree()->RootItem(quill::nodeAll));
    CPaintWatch watch(list->CurrentView()->viewport(), [list] { return list->Count() > 0; });
    WaitUntil(watch.painted);
    Report("rows", list->Count());

    explorer->SetViewMode(viewThumbnails);
    QApplication::processEvents();
    PageToEnd(list->CurrentView());
    ProcessEventsFor(kSettleMs);
    Report("resident", ResidentKb());
    app.ExitInstance();
    return 0;
}

int RunFloor(bool withWebView, long rows)
{
    QWidget window;
    window.resize(1280, 800);
    auto *layout = new QVBoxLayout(&window);
    bool loaded = !withWebView;
    if (withWebView) {
        auto *view = new QWebEngineView(&window);
        layout->addWidget(view);
        QObject::connect(view, &QWebEngineView::loadFinished, &window, [&loaded] { loaded = true; });
        view->setHtml(QStringLiteral("<html><body><p>A page</p></body></html>"));
    }
    CPaintWatch watch(&window, [] { return true; });
    window.show();
    WaitUntil(watch.painted);
    WaitUntil(loaded);
    Report("rows", rows);
    ProcessEventsFor(kSettleMs);
    Report("resident", ResidentKb());
    return 0;
}

int RunSide(const QString &kind, const QString &file, long rows)
{
    if (kind == QLatin1String("quill") || kind == QLatin1String("quill-hidden"))
        return RunProgram(file);
    return RunFloor(kind == QLatin1String("webview"), rows);
}

// --- The parent --------------------------------------------------------

QString Collection(int discs)
{
    const QString path = QDir::temp().filePath(QStringLiteral("bench-program-%1.dvd").arg(discs));
    if (QFile::exists(path))
        return path;
    QProcess demo;
    demo.start(QStringLiteral(QUILLCTL), {QStringLiteral("demo"), path, QStringLiteral("--discs"),
                                          QString::number(discs), QStringLiteral("--replace")});
    if (!demo.waitForFinished(-1) || demo.exitCode() != 0) {
        std::fprintf(stderr, "quillctl demo failed: %s\n", demo.readAllStandardError().constData());
        return {};
    }
    return path;
}

struct Outcome {
    double seconds = -1;
    long rows = -1;
    long residentKb = -1;
};

// One process of `kind`: the time from its start to its rows, and its
// memory at the end. Each starts with settings, data and caches of its own.
Outcome RunProcess(const char *kind, const QString &file, int discs)
{
    Outcome outcome;
    QTemporaryDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"}) {
        const QString dir = home.filePath(QString::fromLatin1(name));
        QDir().mkpath(dir);
        QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        env.insert(QString::fromLatin1(name), dir);
    }
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
    // The program's preferences are in place before it starts, as a user's
    // are: writing them would put the settings file's sync to disk in the
    // program's time.
    if (QString::fromLatin1(kind).startsWith(QLatin1String("quill"))) {
        QSettings store(home.filePath(QStringLiteral("XDG_CONFIG_HOME/Quill/DVD Quill.conf")), QSettings::IniFormat);
        store.setValue(QStringLiteral("1.0/preferences"),
                       qstrcmp(kind, "quill-hidden") == 0 ? int(PREF_HIDE_PREVIEW) : 0);
    }
    QProcess process;
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer timer;
    timer.start();
    process.start(QCoreApplication::applicationFilePath(),
                  {QStringLiteral("--side"), QString::fromLatin1(kind), file, QString::number(discs)});
    auto readLines = [&] {
        while (process.canReadLine()) {
            const QList<QByteArray> words = process.readLine().trimmed().split(' ');
            if (words.size() != 2)
                continue;
            if (words[0] == "rows") {
                outcome.seconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
                outcome.rows = words[1].toLong();
            } else if (words[0] == "resident") {
                outcome.residentKb = words[1].toLong();
            }
        }
    };
    while (process.state() != QProcess::NotRunning)
        if (process.waitForReadyRead(1000))
            readLines();
    process.waitForFinished(-1);
    readLines();
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        outcome.seconds = -1;
    return outcome;
}

// The largest resident memory seen of each run name, for the memory table.
std::map<std::string, long> &ResidentMb()
{
    static std::map<std::string, long> resident;
    return resident;
}

void BM_Process(benchmark::State &state, const char *kind, const std::string &name, int discs)
{
    const QString file = Collection(discs);
    if (file.isEmpty()) {
        state.SkipWithError("no collection");
        return;
    }
    Outcome outcome;
    for (auto _ : state) {
        outcome = RunProcess(kind, file, discs);
        if (outcome.seconds < 0 || outcome.residentKb < 0) {
            state.SkipWithError("the process failed or did not report");
            break;
        }
        state.SetIterationTime(outcome.seconds);
    }
    if (outcome.seconds < 0 || outcome.residentKb < 0)
        return;
    const long mb = outcome.residentKb / 1024;
    state.counters["resident_MB"] = static_cast<double>(mb);
    long &kept = ResidentMb()[name];
    kept = std::max(kept, mb);
    // Both sides answer with the discs listed: the program must show them all.
    ReportAnswer(state, static_cast<std::uint64_t>(outcome.rows));
}

void Register()
{
    struct Side {
        const char *job, *side, *kind;
    };
    const Side sides[] = {{"StartShown", "quill", "quill"},
                          {"StartShown", "baseline", "webview"},
                          {"StartHidden", "quill", "quill-hidden"},
                          {"StartHidden", "baseline", "bare"}};
    for (int discs : kSizes)
        for (const Side &side : sides) {
            const std::string name = std::string(side.job) + "/" + side.side + "/" + std::to_string(discs);
            benchmark::RegisterBenchmark(
                name.c_str(),
                [kind = side.kind, name, discs](benchmark::State &state) { BM_Process(state, kind, name, discs); })
                ->UseManualTime()
                ->Iterations(1)
                ->Repetitions(BenchRepetitions(3))
                ->Unit(benchmark::kMillisecond);
        }
}

// Memory of each program run beside its floor; false when one is over.
bool PrintMemory()
{
    std::printf("\nResident memory of the main process (MB; the program may use its floor and the allowance):\n");
    bool met = true;
    for (int discs : kSizes) {
        const struct {
            const char *job;
            long allowance;
        } jobs[] = {{"StartShown", kShownAllowanceMb}, {"StartHidden", kHiddenAllowanceMb}};
        for (const auto &job : jobs) {
            const std::string tail = "/" + std::to_string(discs);
            const auto quillRun = ResidentMb().find(std::string(job.job) + "/quill" + tail);
            const auto floorRun = ResidentMb().find(std::string(job.job) + "/baseline" + tail);
            if (quillRun == ResidentMb().end() || floorRun == ResidentMb().end())
                continue; // not run (a filter left it out)
            const long quill = quillRun->second, floor = floorRun->second;
            const bool within = quill <= floor + job.allowance;
            if (!BenchSmokeRun())
                met &= within;
            std::printf("  %-28s %5ld MB against %5ld MB + %ld MB%s\n", (job.job + tail).c_str(), quill, floor,
                        job.allowance,
                        BenchSmokeRun() ? ""
                        : within        ? ": met"
                                        : ": MISSED");
        }
    }
    return met;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc >= 5 && std::string(argv[1]) == "--side") {
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
        QApplication application(argc, argv);
        return RunSide(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]), std::atol(argv[4]));
    }
    QCoreApplication application(argc, argv);
    bool failOnMissed = false;
    for (int i = 1; i < argc; ++i)
        failOnMissed |= std::string(argv[i]) == "--fail_on_missed_target";
    Register();
    CRatioReporter reporter;
    reporter.SetTarget("StartShown", 1.5);
    reporter.SetTarget("StartHidden", 1.5);
    const int status = RunRatioBenchmarks(argc, argv, reporter);
    const bool memoryMet = PrintMemory();
    if (status != 0)
        return status;
    return failOnMissed && !memoryMet ? 1 : 0;
}
