// Two `quill` processes: the second hands its file to the first and ends
// without touching the settings; the first opens the file.
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include "ScriptedMessages.h"
#include "app/QuillApp.h"
#include "app/SingleInstance.h"
#include "db/QuillDatabase.h"
#include "gui/QtStrings.h"

class InstanceTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    QString File(const QString &name) const { return m_dir.filePath(name); }
    // A collection whose person the settings remember, so no login is asked.
    QString MakeCollection(const QString &name)
    {
        CScriptedMessages quiet;
        if (!CQuillDatabase::CreateCollection(ToStdString(File(name)), quiet))
            return {};
        CQuillDatabase db;
        if (!db.OpenCollectionFile(ToStdString(File(name)), CDbConnection::openShared) ||
            db.AddListItem(kindPerson, "Tester") <= 0)
            return {};
        return File(name);
    }
    QString SettingsFile() const { return File(QStringLiteral("config/Quill/DVD Quill.conf")); }

    std::unique_ptr<QProcess> Quill(const QStringList &args)
    {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), File(QStringLiteral("run")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), File(QStringLiteral("config")));
        env.insert(QStringLiteral("QUILL_REPORT_STATE"), QStringLiteral("1"));
        process->setProcessEnvironment(env);
        process->start(QStringLiteral(QUILL_EXECUTABLE), args);
        return process;
    }
    // Reads the process's output until a line arrives or the time is up.
    static bool WaitForLine(QProcess &process, const QByteArray &line, QByteArray &seen, int timeoutMs = 30000)
    {
        QElapsedTimer timer;
        timer.start();
        while (!seen.contains(line + '\n')) {
            if (timer.elapsed() > timeoutMs || process.state() == QProcess::NotRunning)
                return false;
            process.waitForReadyRead(int(timeoutMs - timer.elapsed()));
            seen += process.readAllStandardOutput();
        }
        return true;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("run")));
        QFile::setPermissions(File(QStringLiteral("run")),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", File(QStringLiteral("run")).toUtf8());
        // Settings of an earlier run: no tip at start, the user remembered.
        QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("config/Quill")));
        QSettings store(SettingsFile(), QSettings::IniFormat);
        store.setValue(QStringLiteral("1.0/preferences"), 1);
        store.setValue(QStringLiteral("1.0/username"), QStringLiteral("Tester"));
        store.sync();
    }

    void secondStartHandsOverItsFileAndEnds()
    {
        const QString first = MakeCollection(QStringLiteral("first.dvd"));
        const QString second = MakeCollection(QStringLiteral("second.dvd"));
        auto one = Quill({first});
        QByteArray out;
        QVERIFY2(WaitForLine(*one, "quill: ready", out), out.constData());
        const QByteArray settingsBefore = [this] {
            QFile f(SettingsFile());
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();

        auto two = Quill({second});
        QVERIFY(two->waitForFinished(30000));
        QCOMPARE(two->exitStatus(), QProcess::NormalExit);
        QCOMPARE(two->exitCode(), 0);
        // The second never started up.
        QVERIFY(!two->readAllStandardOutput().contains("ready"));
        // The first opened the file before it answered.
        QVERIFY2(WaitForLine(*one, "quill: opened " + second.toUtf8(), out), out.constData());

        // Asked over its socket, the first lists both collections.
        QLocalSocket socket;
        socket.connectToServer(CSingleInstance::SocketPathFor(CQuillApp::InstanceName()));
        QVERIFY(socket.waitForConnected(10000));
        socket.write("documents\n");
        QByteArray reply;
        while (!reply.endsWith(".\n") && socket.waitForReadyRead(10000))
            reply += socket.readAll();
        QCOMPARE(reply, (first + QLatin1Char('\n') + second + QStringLiteral("\n.\n")).toUtf8());

        // Nothing was written by the second start.
        QFile settings(SettingsFile());
        QVERIFY(settings.open(QIODevice::ReadOnly));
        QCOMPARE(settings.readAll(), settingsBefore);

        one->kill();
        one->waitForFinished(10000);
    }
};

QTEST_MAIN(InstanceTest)
#include "InstanceTest.moc"
