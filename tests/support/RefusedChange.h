// Makes the collection refuse one kind of change to one table, the way a
// rule of the engine or a failing disk would in the middle of an operation,
// on either engine: a trigger that raises `reason`, which then is the
// engine's error text. The trigger goes when the object does.
#pragma once

#include <string>

class CQuillDatabase;

class CRefusedChange {
public:
    // `event`: INSERT, UPDATE, UPDATE OF column, or DELETE. `when`, if given,
    // limits the refusal to rows it holds for (NEW.x / OLD.x of the row).
    CRefusedChange(CQuillDatabase &db, const std::string &table, const std::string &event, std::string reason = "no",
                   const std::string &when = {});
    ~CRefusedChange();
    CRefusedChange(const CRefusedChange &) = delete;
    CRefusedChange &operator=(const CRefusedChange &) = delete;

    // Whether the trigger was made (with the engine's reason if not).
    bool made = false;
    std::string error;

private:
    bool Run(const std::string &sql);

    CQuillDatabase &m_db;
    std::string m_name;
    std::string m_table;
};
