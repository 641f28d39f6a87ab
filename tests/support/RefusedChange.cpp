/*
 * Makes one table refuse one kind of change through a trigger and removes it again in the
 * destructor. On PostgreSQL it takes two objects, a plpgsql function and a row trigger that calls
 * it; on the other engine it is one trigger whose body raises ABORT. Every statement goes through
 * Run, which records why the first failing statement failed.
 */
#include "RefusedChange.h"

#include "db/PgConnection.h"
#include "db/QuillDatabase.h"
#include "db/SqlDialect.h"

CRefusedChange::CRefusedChange(CQuillDatabase &db, const std::string &table, const std::string &event,
                               std::string reason, const std::string &when)
    : m_db(db), m_name("quill_refuse_" + table), m_table(table)
{
    // The reason becomes a quoted SQL literal inside the trigger body, so the engine's error text
    // is exactly `reason`.
    const std::string message = quill::SqlQuote(reason);
    if (db.Connection().GetEngine() == CDbConnection::Engine::postgresql) {
        // A server trigger runs a function; its condition may read other
        // tables, which a WHEN clause there cannot.
        made = Run("CREATE FUNCTION " + m_name + "() RETURNS trigger LANGUAGE plpgsql AS $f$ BEGIN IF " +
                   (when.empty() ? std::string("true") : when) + " THEN RAISE EXCEPTION '%', " + message +
                   "; END IF; IF TG_OP = 'DELETE' THEN RETURN OLD; END IF; RETURN NEW; END $f$") &&
               Run("CREATE TRIGGER " + m_name + " BEFORE " + event + " ON " + table +
                   " FOR EACH ROW EXECUTE FUNCTION " + m_name + "()");
    } else {
        made =
            Run("CREATE TRIGGER " + m_name + " BEFORE " + event + " ON " + table +
                (when.empty() ? std::string() : " WHEN " + when) + " BEGIN SELECT RAISE(ABORT, " + message + "); END");
    }
}

CRefusedChange::~CRefusedChange()
{
    if (m_db.Connection().GetEngine() == CDbConnection::Engine::postgresql) {
        // The trigger is dropped before its function because PostgreSQL will not drop a function
        // that a trigger still depends on.
        Run("DROP TRIGGER IF EXISTS " + m_name + " ON " + m_table);
        Run("DROP FUNCTION IF EXISTS " + m_name + "()");
    } else {
        Run("DROP TRIGGER IF EXISTS " + m_name);
    }
}

bool CRefusedChange::Run(const std::string &sql)
{
    CDbConnection &connection = m_db.Connection();
    // Server text goes as it is: it is the server's own language already.
    auto *server = dynamic_cast<CPgConnection *>(&connection);
    const bool ok = server ? server->ExecuteOutsideTransaction(sql) : connection.Execute(sql);
    // Later failures, such as a drop in the destructor, leave the first error text as it was.
    if (!ok && error.empty())
        error = connection.GetErrorText();
    return ok;
}
