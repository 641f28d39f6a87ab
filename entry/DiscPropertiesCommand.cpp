#include "entry/DiscPropertiesCommand.h"

#include <QPointer>

#include "entry/AddMovieWizard.h"
#include "gui/QuillDoc.h"

namespace {

// The sheet lives on the heap: the window it was opened from may close
// while it runs (closed by the program, not by the user), and takes the
// sheet with it. What it changed until then has been told to the views.
template <class Answer>
bool RunSheet(CAddMovieWizard *sheet, Answer answer)
{
    QPointer<CAddMovieWizard> alive(sheet);
    sheet->exec();
    if (!alive)
        return false;
    const bool result = answer(*sheet);
    delete sheet;
    return result;
}

} // namespace

bool EditDiscProperties(CQuillDoc *doc, int discId, QWidget *parent)
{
    if (!doc || discId < 0)
        return false;
    auto *sheet = new CAddMovieWizard(parent);
    sheet->SetDocument(doc);
    if (!sheet->SetIds(-1, discId)) {
        delete sheet;
        return false;
    }
    return RunSheet(sheet, [](CAddMovieWizard &s) { return s.IsModified(); });
}

bool RunNewMovieWizard(CQuillDoc *doc, QWidget *parent)
{
    if (!doc)
        return false;
    auto *wizard = new CAddMovieWizard(parent);
    wizard->SetDocument(doc);
    return RunSheet(wizard, [](CAddMovieWizard &w) { return w.DiscId() != -1; });
}
