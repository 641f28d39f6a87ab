// Pictures of the explorer window on a collection in each of the five view
// modes, and a scroll through the whole list of a large collection with the
// longest step and the resident memory printed. Not a test: run it under
// Xvfb.
//   quillexplorershots COLLECTION OUTDIR          pictures
//   quillexplorershots COLLECTION --scroll [--hidden]
//                                                 the scroll check (with the
//                                                 preview hidden by preference)
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMdiArea>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QTreeWidgetItem>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

#include "FirstPersonProgram.h"
#include "app/MainFrame.h"
#include "app/QuillApp.h"
#include "db/QuillDatabase.h"
#include "gui/ChildFrame.h"
#include "gui/QuillDoc.h"
#include "gui/QuillSettings.h"
#include "shell/SettingsText.h"
#include "views/DVDListView.h"
#include "views/ExplorerFolderView.h"
#include "views/ExplorerView.h"

namespace {

double ThreadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
}

// Scrolls the list from top to bottom 20 pages at a time, until the list
// has laid out all its items; the longest step, where it was, and the whole
// time.
void ScrollToEnd(CDVDListView *list, const char *mode)
{
    QAbstractItemView *view = list->CurrentView();
    QScrollBar *bar =
        view->verticalScrollBar()->maximum() > 0 ? view->verticalScrollBar() : view->horizontalScrollBar();
    QElapsedTimer total, step;
    total.start();
    qint64 longest = 0;
    int steps = 0, longestAt = 0;
    std::vector<qint64> times;
    // The GUI thread's own processor time per step too: on a busy machine
    // the wall time mostly measures the other programs.
    double longestCpu = 0;
    int longestCpuAt = 0;
    for (;;) {
        if (bar->value() >= bar->maximum()) {
            // A list still laid out in batches grows while events run.
            QApplication::processEvents();
            if (bar->value() >= bar->maximum())
                break;
        }
        step.start();
        const double cpuBefore = ThreadCpuMs();
        bar->setValue(qMin(bar->maximum(), bar->value() + qMax(bar->pageStep(), 1) * 20));
        view->viewport()->repaint();
        QApplication::processEvents();
        const qint64 took = step.elapsed();
        const double cpu = ThreadCpuMs() - cpuBefore;
        if (cpu > longestCpu) {
            longestCpu = cpu;
            longestCpuAt = steps;
        }
        times.push_back(took);
        if (took > longest) {
            longest = took;
            longestAt = steps;
        }
        ++steps;
    }
    std::sort(times.begin(), times.end());
    const qint64 median = times.empty() ? 0 : times[times.size() / 2];
    std::printf("%s: %ld rows, %d scroll steps to the end in %lld ms, median step %lld ms, longest step %lld ms "
                "(step %d); longest in the GUI thread's processor time %.1f ms (step %d)\n",
                mode, list->Count(), steps, static_cast<long long>(total.elapsed()), static_cast<long long>(median),
                static_cast<long long>(longest), longestAt + 1, longestCpu, longestCpuAt + 1);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QApplication qapp(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s COLLECTION OUTDIR | --scroll\n", argv[0]);
        return 2;
    }
    const QString file = QString::fromLocal8Bit(argv[1]);
    const QString out = QString::fromLocal8Bit(argv[2]);
    const bool scroll = out == QLatin1String("--scroll");

    // The preview hidden by preference: the window holds no web view at all.
    const bool hidden = scroll && argc > 3 && QByteArray(argv[3]) == "--hidden";
    CQuillApp app(FirstPersonProgramOptions(QStringLiteral(QUILL_SOURCE_DIR "/res")));
    CExplorerView *explorer = OpenExplorer(app, file, 0x800000 | (hidden ? int(PREF_HIDE_PREVIEW) : 0));
    if (!explorer)
        return 1;
    ProcessEventsFor(1500);

    if (scroll)
        std::printf("resident memory with the collection open, before a node is chosen: %ld MB\n", ResidentKb() / 1024);
    CExplorerFolderView *tree = explorer->Tree();
    QTreeWidgetItem *all = tree->RootItem(quill::nodeAll);
    all->setExpanded(true);
    if (QTreeWidgetItem *categories = CExplorerFolderView::ChildByText(all, QStringLiteral("By Category")))
        categories->setExpanded(true);
    tree->RootItem(quill::nodeMyCollection)->setExpanded(true);
    QElapsedTimer selecting;
    selecting.start();
    tree->setCurrentItem(all);
    CDVDListView *list = explorer->List();
    QApplication::processEvents();
    if (scroll)
        std::printf("\"All\" selected and its first rows painted in %lld ms\n",
                    static_cast<long long>(selecting.elapsed()));

    if (scroll) {
        ProcessEventsFor(1000);
        std::printf("resident memory with the list shown: %ld MB\n", ResidentKb() / 1024);
        explorer->SetViewMode(viewDetails);
        ProcessEventsFor(300);
        ScrollToEnd(list, "Details");
        explorer->SetViewMode(viewThumbnails);
        ProcessEventsFor(300);
        ScrollToEnd(list, "Cover Thumbnails");
        std::printf("resident memory after scrolling: %ld MB\n", ResidentKb() / 1024);
        app.ExitInstance();
        return 0;
    }

    list->SelectRow(2);
    const char *names[kViewModeCount] = {"thumbnails", "large-icons", "small-icons", "list", "details"};
    for (int mode = 0; mode < kViewModeCount; ++mode) {
        explorer->SetViewMode(static_cast<ViewMode>(mode));
        app.MainFrame()->UpdateCommands();
        ProcessEventsFor(2500);
        const QString path = out + QStringLiteral("/explorer-%1.png").arg(QString::fromLatin1(names[mode]));
        QGuiApplication::primaryScreen()->grabWindow(0).save(path);
        std::printf("%s\n", qPrintable(path));
    }
    app.ExitInstance();
    return 0;
}
