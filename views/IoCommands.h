// The import, export and report commands of the child frames.
#pragma once

#include "io/ReportQueries.h"

class CQuillDoc;
class IUserMessages;
class QWidget;

void OnImportTextFile(CQuillDoc *doc, QWidget *parent);
void OnExportTextFile(CQuillDoc *doc, IUserMessages &messages, QWidget *parent);
// Also shows the written file in a new web browser window of the collection.
void OnExportXml(CQuillDoc *doc, IUserMessages &messages, QWidget *parent);
// A "Disc At a Glance" report in a new page window.
void OnDiscAtAGlance(CQuillDoc *doc, quill::AtAGlanceKind kind);
