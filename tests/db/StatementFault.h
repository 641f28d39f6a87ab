// Makes the engine fail every statement whose text contains a marker, the
// way an I/O error or an interruption would in the middle of an operation.
// A failed statement that writes ends the whole transaction, as the engine
// does after such errors.
#pragma once

#include <sqlite3.h>

#include <cstring>
#include <string>

#include "db/QuillDatabase.h"
#include "db/SqliteConnection.h"

class CStatementFault {
public:
    CStatementFault(CQuillDatabase &db, std::string marker) : CStatementFault(*db.FileConnection(), std::move(marker))
    {
    }
    CStatementFault(CSqliteConnection &db, std::string marker) : m_db(db.Handle()), m_marker(std::move(marker))
    {
        sqlite3_trace_v2(m_db, SQLITE_TRACE_STMT, &Trace, this);
        sqlite3_progress_handler(m_db, 1, &Progress, this);
    }
    ~CStatementFault()
    {
        sqlite3_trace_v2(m_db, 0, nullptr, nullptr);
        sqlite3_progress_handler(m_db, 0, nullptr, nullptr);
    }
    CStatementFault(const CStatementFault &) = delete;
    CStatementFault &operator=(const CStatementFault &) = delete;

    int failures = 0;

private:
    // Each run of a statement starts with its text.
    static int Trace(unsigned, void *self, void *, void *text)
    {
        auto *fault = static_cast<CStatementFault *>(self);
        fault->m_armed = text && std::strstr(static_cast<const char *>(text), fault->m_marker.c_str());
        return 0;
    }
    static int Progress(void *self)
    {
        auto *fault = static_cast<CStatementFault *>(self);
        if (!fault->m_armed)
            return 0;
        ++fault->failures;
        return 1;
    }

    sqlite3 *m_db;
    std::string m_marker;
    bool m_armed = false;
};
