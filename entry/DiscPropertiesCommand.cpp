#include "entry/DiscPropertiesCommand.h"

#include "gui/QuillDoc.h"
#include "entry/AddMovieWizard.h"

bool EditDiscProperties(CQuillDoc *doc, int discId, QWidget *parent)
{
    if (!doc || discId < 0)
        return false;
    CAddMovieWizard sheet(parent);
    sheet.SetDocument(doc);
    if (!sheet.SetIds(-1, discId))
        return false;
    sheet.exec();
    return sheet.IsModified();
}

bool RunNewMovieWizard(CQuillDoc *doc, QWidget *parent)
{
    if (!doc)
        return false;
    CAddMovieWizard wizard(parent);
    wizard.SetDocument(doc);
    wizard.exec();
    return wizard.DiscId() != -1;
}
