// Opening the New Movie Wizard and a disc's properties sheet from any window.
#pragma once

class CQuillDoc;
class QWidget;

// Runs the properties sheet of the disc modally; true when it changed the
// collection (the document's views have then been told). False at once
// when the disc is not in the collection.
bool EditDiscProperties(CQuillDoc *doc, int discId, QWidget *parent);

// Runs the New Movie Wizard modally; true when it added a disc.
bool RunNewMovieWizard(CQuillDoc *doc, QWidget *parent);
