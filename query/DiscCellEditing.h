// In-place editing of a disc list's cells: which columns take an edit, and
// where an edited text goes. A list without one edits nothing; the list
// decides nothing itself.
//
// Errors: `store` answers false, with the reason for the user, for a text it
// refuses or an engine error (the cell then keeps its value); it never throws.
#pragma once

#include <functional>
#include <string>

namespace quill {

struct DiscCellEditing {
    std::function<bool(int columnId)> editable;
    std::function<bool(long dvdid, int columnId, const std::string &text, std::string &refusal)> store;

    bool Edits(int columnId) const { return editable && store && editable(columnId); }
};

} // namespace quill
