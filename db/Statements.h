// Statements written outside the collection's own operations: the expert
// view's read-only SELECT, single values read by a statement, and the engine
// connection for the readers and transactions that still build their own.
// Everything else goes through the operations of the other interfaces.
//
// Errors: every operation answers bool and never throws; the error text (an
// argument, or GetErrorText()) says why.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "db/CollectionContext.h"
#include "db/DbValue.h"
#include "db/ExpertSqlLimits.h"

class CDbConnection;

class IStatements : public virtual ICollectionContext {
public:
    // The engine connection (DbConnection.h), for statements of the readers
    // that still build their own and for transactions that span operations.
    virtual CDbConnection &Connection() = 0;

    // The first column of the first row; false for no row or an error.
    virtual bool QueryScalar(const std::string &statement, CDbValue &value) = 0;
    // The same, and the value must be a whole number.
    virtual bool QueryLong(const std::string &statement, long &value) = 0;

    // Runs "SELECT " + text (the collection's dialect) read-only: a text
    // that would change anything, several statements included, is refused
    // with an error in the engine's style, and so is one that reads anything
    // but the file's own tables and views or calls a function that is not one
    // of the ordinary built-in ones. The statement runs within the limits
    // (ExpertSqlLimits.h); when it passes one it is stopped, the result is
    // false and the error says why. Column names and rows come as the
    // expert view shows them: whole numbers "%d", other numbers "%f", dates
    // in the user's form, Yes/No as "true"/"false", empty values "?".
    static const char *const kExpertSqlEmptyText; // "You must specify a SELECT field!"
    struct ExpertSqlSink {
        std::function<void(const std::vector<std::string> &)> columns;
        std::function<bool(const std::vector<std::string> &)> row; // false stops
    };
    // On false the rows already handed to the sink are not the whole result.
    virtual bool RunExpertSql(const std::string &text, const ExpertSqlSink &sink, std::string &error,
                              const ExpertSqlLimits &limits = ExpertSqlLimits()) = 0;
    struct ExpertSqlResult {
        bool emptyText = false; // the text was empty: error is kExpertSqlEmptyText
        std::string error;
        std::vector<std::string> columns; // both empty when the result is false
        std::vector<std::vector<std::string>> rows;
    };
    virtual bool RunExpertSql(const std::string &text, ExpertSqlResult &result,
                              const ExpertSqlLimits &limits = ExpertSqlLimits()) = 0;

protected:
    ~IStatements() = default;
};
