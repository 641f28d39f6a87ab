// The exports of the current person's owned discs, one row per disc and
// movie in title order: a plain list of titles and an XML document of
// titles, directors, categories and barcodes. Lines end in CR LF; the text is UTF-8.
//
// Errors: an export answers false with the reason and never throws.
#pragma once

#include <ostream>
#include <string>

class CQuillDatabase;

namespace quill {

extern const char kTextExportDefaultName[]; // "quilldvd.txt"
extern const char kXmlExportDefaultName[];  // "quill.xml"
extern const char kXmlExportRoot[];         // "QuillCollection", the document's element

// Errors of the collection are not reported: the file then holds no rows.
void WriteTextExport(CQuillDatabase &db, std::ostream &out);
void WriteXmlExport(CQuillDatabase &db, std::ostream &out);

// The same into a file, created or truncated. False when the file cannot be
// written, or (XML) when what was written does not read back as well-formed
// XML; `error` says why.
bool ExportTextFile(CQuillDatabase &db, const std::string &path, std::string &error);
bool ExportXmlFile(CQuillDatabase &db, const std::string &path, std::string &error);

// A value as XML element text: EncodeHTML of the text made fit for XML 1.0
// (XmlSafeText: control characters left out, everything else XML cannot
// hold made U+FFFD).
std::string XmlElementText(const std::string &value);

} // namespace quill
