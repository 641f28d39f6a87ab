// Pictures of every page of the New Movie Wizard and of the properties
// sheet, for looking at: quillwizardshots <directory> (run it under Xvfb).
#include <QApplication>
#include <QDir>
#include <QLayout>
#include <QListWidget>
#include <QTabWidget>
#include <QTimer>

#include "WizardFixture.h"

namespace {

// Processing pending events first lets layout and painting settle, so the grab shows the page as
// it stands.
void Save(QWidget *window, const QString &path)
{
    QApplication::processEvents();
    window->grab().save(path);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // Exit code 2 means no output directory was given; 1 means the collection could not be opened.
    if (argc < 2)
        return 2;
    const QDir out(QString::fromLocal8Bit(argv[1]));
    CWizardCollection c;
    if (!c.Open())
        return 1;
    long dvd = -1;
    {
        // The wizard lives in its own block and is gone before the sheet opens; only the stored
        // disc id leaves it.
        CAddMovieWizard wizard;
        wizard.SetDocument(c.doc.get());
        wizard.Start();
        QWizard *flow = wizard.Wizard();
        Save(&wizard, out.filePath(QStringLiteral("wizard-00-begin.png")));
        flow->next();
        Type(&wizard, "title", QStringLiteral("Heat"));
        Type(&wizard, "year", QStringLiteral("1995"));
        Choose(&wizard, "categories", {QStringLiteral("Crime"), QStringLiteral("Drama")});
        // Numbers the page pictures in visiting order, two digits with a leading zero; spaces in
        // the title become dashes, so a third page titled Cast would be saved as
        // wizard-03-Cast.png.
        int n = 1;
        while (flow->currentId() != pageStatus) {
            if (flow->currentId() == pageCrew) {
                // A director the collection does not know yet, typed into the chooser.
                QTimer::singleShot(0, [&] {
                    // Runs once Choose has opened its modal dialog: it adds a new name with
                    // Return, types part of another for the picture, then clears the field and
                    // accepts.
                    auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
                    if (!dialog)
                        return;
                    auto *name = Child<QLineEdit>(dialog, "chooserName");
                    QTest::keyClicks(name, QStringLiteral("Kathryn Bigelow"));
                    QTest::keyClick(name, Qt::Key_Return);
                    QTest::keyClicks(name, QStringLiteral("Mich"));
                    Save(dialog, out.filePath(QStringLiteral("wizard-crew-chooser.png")));
                    name->clear();
                    dialog->accept();
                });
                Child<CLinkChooser>(&wizard, "directors")->Choose();
                Save(&wizard, out.filePath(QStringLiteral("wizard-crew.png")));
            }
            if (flow->currentId() == pageCast) {
                TypeInCombo(&wizard, "actor", QStringLiteral("Al Pacino"));
                Type(&wizard, "character", QStringLiteral("Vincent Hanna"));
                Click(&wizard, "castAdd");
            }
            Save(&wizard, out.filePath(QStringLiteral("wizard-%1-%2.png")
                                           .arg(n++, 2, 10, QChar('0'))
                                           .arg(flow->currentPage()->title().replace(' ', '-'))));
            flow->next();
        }
        Click(&wizard, "statusOwned");
        // Saves before testing for the finished page, so that page gets its picture too.
        while (true) {
            Save(&wizard, out.filePath(QStringLiteral("wizard-%1-%2.png")
                                           .arg(n++, 2, 10, QChar('0'))
                                           .arg(flow->currentPage()->title().replace(' ', '-'))));
            if (flow->currentId() == pageFinished)
                break;
            flow->next();
        }
        dvd = wizard.DiscId();
    }
    {
        CAddMovieWizard sheet;
        sheet.SetDocument(c.doc.get());
        // Opened on the stored disc, the same class runs as the tabbed properties sheet; each tab
        // is saved in turn, numbered from 00.
        sheet.SetIds(-1, dvd);
        sheet.Start();
        for (int i = 0; i < sheet.Tabs()->count(); ++i) {
            sheet.Tabs()->setCurrentIndex(i);
            Save(&sheet, out.filePath(QStringLiteral("sheet-%1.png").arg(i, 2, 10, QChar('0'))));
        }
    }
    return 0;
}
