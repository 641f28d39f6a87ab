// A stamp of what a collection holds, for results worth keeping between
// reads (the explorer's counts, the overdue loans of the status bar): the
// stamp changes after any write of this connection, after a commit of any
// other, and with the file and the current person, so a result read under
// one stamp is still right while the stamp stays the same.
//
// Errors: an engine that gives no stamp answers an empty text, which nothing
// may be kept under; nothing here throws.
#pragma once

#include <string>

class CQuillDatabase;

namespace quill {

std::string ContentStamp(CQuillDatabase &db);

// A result kept under the stamp it was read with (and a key of the caller's,
// such as the day); Get reads it again when either has changed.
template <class T>
class CStampedValue {
public:
    template <class Read>
    const T &Get(CQuillDatabase &db, const std::string &key, Read read)
    {
        const std::string stamp = ContentStamp(db);
        if (stamp.empty() || !m_bKept || stamp + '\n' + key != m_key) {
            m_value = read();
            // Read with the stamp taken before it: a write between the two
            // leaves a stamp that differs from the next one.
            m_key = stamp + '\n' + key;
            m_bKept = !stamp.empty();
        }
        return m_value;
    }
    void Forget() { m_bKept = false; }

private:
    T m_value{};
    std::string m_key;
    bool m_bKept = false;
};

} // namespace quill
