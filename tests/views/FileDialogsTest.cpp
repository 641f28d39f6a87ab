// File dialogs on the folder of an open collection: Qt's own dialog reads
// the files it lists, which drops the collection's locks; another program
// reading the collection then must not make the next edit vanish. The
// program's dialogs read nothing, open dialogs delete nothing, and a
// collection's file is never handed out as something else.
#include <QApplication>
#include <QFileSystemModel>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QTimer>
#include <QtTest>

#include "CollectionFixtures.h"
#include "ScriptedMessages.h"
#include "TempDir.h"
#include "db/QuillDatabase.h"
#include "db/SqliteConnection.h"
#include "gui/FileDialogs.h"

namespace {

// Another program on the collection: quillctl, the last line it prints.
QString Quillctl(const QStringList &arguments)
{
    QProcess quillctl;
    quillctl.start(QStringLiteral(QUILLCTL), arguments);
    if (!quillctl.waitForFinished(30000))
        return QStringLiteral("(quillctl did not finish)");
    const QString out = QString::fromUtf8(quillctl.readAllStandardOutput() + quillctl.readAllStandardError());
    return out.trimmed().split(QLatin1Char('\n')).last();
}

// `quillctl sql`, as the README suggests for reading a collection: a
// heading line, then the value.
QString QuillctlSql(const std::string &path, const QString &query)
{
    return Quillctl({QStringLiteral("sql"), QString::fromStdString(path), query});
}

QString StudiosNamed(const std::string &path, const QString &name)
{
    return QuillctlSql(path, QStringLiteral("count(*) FROM studio WHERE studioname = '%1'").arg(name));
}

// Waits until the model has listed the folder and named the type of each of
// the collection's files: by then whatever reads files to type them has.
bool ListedWithTypes(QFileSystemModel *model, const QString &folder, const QStringList &names)
{
    return QTest::qWaitFor(
        [&] {
            for (const QString &name : names) {
                const QModelIndex index = model->index(folder + QLatin1Char('/') + name, 2);
                if (!index.isValid() || model->data(index).toString().isEmpty())
                    return false;
            }
            return true;
        },
        20000);
}

} // namespace

class FileDialogsTest : public QObject {
    Q_OBJECT

private:
    CTempDir m_dir;
    std::string m_path;
    CScriptedMessages m_ui;
    CQuillDatabase m_db;
    int m_edits = 0;
    QStringList m_files;

    // Edits after the dialog and another program's reads are stored where
    // other programs see them.
    void EditsAfterAnotherProgramRead()
    {
        for (int round = 0; round < 2; ++round) {
            QCOMPARE(StudiosNamed(m_path, QStringLiteral("Before")), QStringLiteral("1"));
            // A listing opens the file for writing too, and believing itself
            // its last user, checkpoints and removes the log on closing.
            Quillctl({QStringLiteral("discs"), QString::fromStdString(m_path)});
            const std::string name = "Edit " + std::to_string(++m_edits);
            QVERIFY2(m_db.AddListItem(kindStudio, name) > 0, m_db.GetErrorText().c_str());
            QCOMPARE(StudiosNamed(m_path, QString::fromStdString(name)), QStringLiteral("1"));
        }
    }

private slots:
    void init()
    {
        m_path = m_dir.File("films.dvd");
        m_ui.log.clear();
        if (!m_db.IsOpen()) {
            QVERIFY(CreateAndOpen(m_db, m_path));
            m_db.SetMessages(&m_ui);
            QVERIFY(m_db.AddListItem(kindStudio, "Before") > 0);
        }
        m_files = {QStringLiteral("films.dvd"), QStringLiteral("films.dvd-wal"), QStringLiteral("films.dvd-shm")};
        QCOMPARE(m_db.FileConnection()->CheckFileHold(), CDbConnection::FileHold::held);
    }

    // Qt's dialog as it comes: it reads the files, the locks go, and the
    // collection opens the file again before the next edit.
    void qtsOwnDialogDropsTheLocksAndTheCollectionRecovers()
    {
        QFileDialog dialog(nullptr, QStringLiteral("Open"), QString::fromStdString(m_dir.Path()));
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.show();
        QVERIFY(ListedWithTypes(dialog.findChild<QFileSystemModel *>(), QString::fromStdString(m_dir.Path()), m_files));
        dialog.reject();
        QCOMPARE(m_db.FileConnection()->CheckFileHold(), CDbConnection::FileHold::locksLost);
        EditsAfterAnotherProgramRead();
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(m_ui.log.size(), size_t(1));
        QVERIFY(m_ui.log[0].text.find("opened the file again") != std::string::npos);
        QCOMPARE(m_db.FileConnection()->CheckFileHold(), CDbConnection::FileHold::held);
    }

    void theProgramsDialogsKeepTheLocks()
    {
        const QString folder = QString::fromStdString(m_dir.Path());
        for (const auto mode : {QFileDialog::AcceptOpen, QFileDialog::AcceptSave}) {
            quill::CFileDialog dialog(nullptr, QStringLiteral("Open"), folder, {}, mode);
            dialog.show();
            QVERIFY(ListedWithTypes(dialog.findChild<QFileSystemModel *>(), folder, m_files));
            dialog.reject();
            QCOMPARE(m_db.FileConnection()->CheckFileHold(), CDbConnection::FileHold::held);
        }
        // The print dialog's file name completer lists the home folder.
        const QByteArray home = qgetenv("HOME");
        qputenv("HOME", folder.toLocal8Bit());
        {
            QPrinter printer;
            QPrintDialog dialog(&printer);
            quill::QuietFileModels(&dialog);
            dialog.show();
            for (QFileSystemModel *model : dialog.findChildren<QFileSystemModel *>())
                QVERIFY(ListedWithTypes(model, folder, m_files));
            dialog.reject();
        }
        qputenv("HOME", home);
        QCOMPARE(m_db.FileConnection()->CheckFileHold(), CDbConnection::FileHold::held);
        EditsAfterAnotherProgramRead();
        if (QTest::currentTestFailed())
            return;
        QVERIFY(m_ui.log.empty());
    }

    void openDialogsDeleteNothingAndRefuseTheCollectionAsContent()
    {
        const QString folder = QString::fromStdString(m_dir.Path());
        const struct {
            QFileDialog::AcceptMode mode;
            quill::FileUse use;
            bool readOnly, accepted;
        } cases[] = {
            {QFileDialog::AcceptOpen, quill::FileUse::content, true, false},
            {QFileDialog::AcceptOpen, quill::FileUse::collection, true, true},
            {QFileDialog::AcceptSave, quill::FileUse::content, false, false},
        };
        for (const auto &c : cases) {
            quill::CFileDialog dialog(nullptr, QStringLiteral("Choose"), QString::fromStdString(m_path), {}, c.mode,
                                      c.use);
            QCOMPARE(dialog.testOption(QFileDialog::ReadOnly), c.readOnly);
            QCOMPARE(dialog.findChild<QFileSystemModel *>()->isReadOnly(), c.readOnly);
            QCOMPARE(dialog.directory().absolutePath(), folder);
            bool refused = false;
            QTimer::singleShot(0, [&] {
                if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                    refused = box->text().contains(QStringLiteral("films.dvd"));
                    box->accept();
                }
            });
            dialog.open();
            dialog.selectFile(QString::fromStdString(m_path));
            dialog.accept();
            QCOMPARE(dialog.result() == QDialog::Accepted, c.accepted);
            QCOMPARE(refused, !c.accepted);
            dialog.reject();
            QCoreApplication::processEvents(); // the box watcher ends while `refused` lives
        }
        QVERIFY(!quill::MayOpenAsContent(QString::fromStdString(m_path) + QStringLiteral("-wal")));
        QVERIFY(quill::MayOpenAsContent(folder + QStringLiteral("/cover.png")));
    }
};

QTEST_MAIN(FileDialogsTest)
#include "FileDialogsTest.moc"
