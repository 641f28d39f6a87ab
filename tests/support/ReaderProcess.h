// Another program reading a collection: a process of its own that opens the
// file, starts a read transaction and holds it until released. Start it while
// this process has no connection to the file: a forked child must not share
// the engine's view of file locks the parent held at the fork.
#pragma once

#include <csignal>
#include <cstdint>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "db/SqliteConnection.h"

class CReaderProcess {
public:
    explicit CReaderProcess(const std::string &path)
    {
        int up[2], down[2];
        if (::pipe(up) != 0 || ::pipe(down) != 0)
            return;
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(up[0]);
            ::close(down[1]);
            Hold(path, up[1], down[0]);
        }
        ::close(up[1]);
        ::close(down[0]);
        m_release = down[1];
        m_holding = m_pid > 0 && ::read(up[0], &m_movies, sizeof m_movies) == sizeof m_movies;
        ::close(up[0]);
    }
    ~CReaderProcess()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
        if (m_release >= 0)
            ::close(m_release);
    }
    CReaderProcess(const CReaderProcess &) = delete;
    CReaderProcess &operator=(const CReaderProcess &) = delete;

    // Whether the reader has the file open inside a read transaction.
    bool Holding() const { return m_holding; }
    // The movies the reader's transaction sees.
    int64_t Movies() const { return m_movies; }

    // Ends the reader. True when its view of the file did not change while
    // it held it and the file was sound as it saw it.
    bool Release()
    {
        if (m_pid <= 0)
            return false;
        const char go = 1;
        const bool sent = ::write(m_release, &go, 1) == 1;
        int status = 0;
        const bool ended = ::waitpid(m_pid, &status, 0) == m_pid;
        m_pid = -1;
        return sent && ended && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

private:
    [[noreturn]] static void Hold(const std::string &path, int up, int down)
    {
        CSqliteConnection db;
        if (!db.Open(path) || !db.Execute("BEGIN"))
            ::_exit(2);
        const int64_t before = db.QueryValue("SELECT count(*) FROM movie").AsInt(-1);
        if (::write(up, &before, sizeof before) != sizeof before)
            ::_exit(3);
        char go = 0;
        if (::read(down, &go, 1) != 1)
            ::_exit(4);
        const bool same = db.QueryValue("SELECT count(*) FROM movie").AsInt(-1) == before;
        const bool sound = db.QueryValue("PRAGMA integrity_check").AsText() == "ok";
        ::_exit(same && sound && db.Execute("COMMIT") ? 0 : 1);
    }

    pid_t m_pid = -1;
    int m_release = -1;
    bool m_holding = false;
    int64_t m_movies = -1;
};
