// A picture of the explorer's Overdue root: the late loans by borrower, the
// Due column and the overdue colour. Not a test: run it under Xvfb.
//   quilloverdueshot COLLECTION OUT.png
#include <QApplication>
#include <QElapsedTimer>
#include <QScreen>
#include <QSettings>
#include <QTreeWidgetItem>
#include <cstdio>

#include "FirstPersonProgram.h"
#include "app/MainFrame.h"
#include "app/QuillApp.h"
#include "db/QuillDatabase.h"
#include "gui/ChildFrame.h"
#include "gui/QuillDoc.h"
#include "views/DVDListView.h"
#include "views/ExplorerFolderView.h"
#include "views/ExplorerView.h"

// Opens the collection named by the first argument in the explorer. It expands the Overdue root,
// its By Borrower branch when there is one, and the Loaned root, then selects Overdue in the
// details view. It saves a grab of the whole primary screen to the path in the second argument and
// prints that path. Fixed waits of 1.5 and 2.5 seconds give the views time to fill and paint; a
// wrong argument count exits with 2 and a failed open with 1.
int main(int argc, char **argv)
{
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QApplication qapp(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s COLLECTION OUT.png\n", argv[0]);
        return 2;
    }
    CQuillApp app(FirstPersonProgramOptions(QStringLiteral(QUILL_SOURCE_DIR "/res")));
    CExplorerView *explorer = OpenExplorer(app, QString::fromLocal8Bit(argv[1]), 0x800000);
    if (!explorer)
        return 1;
    ProcessEventsFor(1500);
    CExplorerFolderView *tree = explorer->Tree();
    QTreeWidgetItem *overdue = tree->RootItem(quill::nodeOverdue);
    overdue->setExpanded(true);
    if (QTreeWidgetItem *byBorrower = CExplorerFolderView::ChildByText(overdue, QStringLiteral("By Borrower")))
        byBorrower->setExpanded(true);
    tree->RootItem(quill::nodeLoaned)->setExpanded(true);
    tree->setCurrentItem(overdue);
    explorer->SetViewMode(viewDetails);
    app.MainFrame()->UpdateCommands();
    ProcessEventsFor(2500);
    const QString path = QString::fromLocal8Bit(argv[2]);
    QGuiApplication::primaryScreen()->grabWindow(0).save(path);
    std::printf("%s\n", qPrintable(path));
    app.ExitInstance();
    return 0;
}
