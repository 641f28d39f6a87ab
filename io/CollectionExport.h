// The exports of the current person's owned discs, one row per disc and
// movie in title order: a plain list of titles and an XML document of
// titles, directors, categories and barcodes. Lines end in CR LF; the text is UTF-8.
#pragma once

#include <ostream>
#include <string>

class CQuillDatabase;

namespace quill {

extern const char kTextExportDefaultName[]; // "quilldvd.txt"
extern const char kXmlExportDefaultName[];  // "quill.xml"

// Errors of the collection are not reported: the file then holds no rows.
void WriteTextExport(CQuillDatabase &db, std::ostream &out);
void WriteXmlExport(CQuillDatabase &db, std::ostream &out);

// The same into a file, created or truncated. False when the file cannot be
// written; `error` says why.
bool ExportTextFile(CQuillDatabase &db, const std::string &path, std::string &error);
bool ExportXmlFile(CQuillDatabase &db, const std::string &path, std::string &error);

// A value as XML element text: EncodeHTML, and the control characters that
// XML 1.0 cannot hold (all but tab, line feed and carriage return) left out.
std::string XmlElementText(const std::string &value);

} // namespace quill
