/*
 * Writes the current person's owned discs, read forward in title order through COwnedRows, either
 * as a plain list of titles or as an XML document of titles, directors, categories and barcodes.
 * Both writers send their text through CCrLfWriter, so each line feed leaves as CR LF. XML values
 * are escaped by XmlElementText. The file variants open the target in binary mode, so only the
 * writer decides line endings. The XML file is parsed back after it is closed, to confirm that it
 * is well-formed.
 */
#include "io/CollectionExport.h"

#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <vector>

#include "db/QuillDatabase.h"
#include "filter/TextUtil.h"
#include "io/XmlDocument.h"
#include "query/DVDMovieQuery.h"
#include "query/DVDMovieSet.h"

namespace quill {

const char kTextExportDefaultName[] = "quilldvd.txt";
const char kXmlExportDefaultName[] = "quill.xml";
// Written as the document element; the XML import accepts only a file whose root has this name.
const char kXmlExportRoot[] = "QuillCollection";

namespace {

// Writes text as a file opened in text mode on the original platform would
// hold it: every line feed becomes CR LF.
class CCrLfWriter {
public:
    explicit CCrLfWriter(std::ostream &out) : m_out(out) {}
    void Write(const std::string &text)
    {
        size_t start = 0;
        // Copies each run up to a line feed, then writes CR LF in its place. The tail after the
        // last feed is copied as it is, so "a\nb" writes a, CR LF, b, and a text without a feed is
        // copied unchanged.
        for (size_t lf = text.find('\n'); lf != std::string::npos; lf = text.find('\n', start)) {
            m_out.write(text.data() + start, static_cast<std::streamsize>(lf - start));
            m_out.write("\r\n", 2);
            start = lf + 1;
        }
        m_out.write(text.data() + start, static_cast<std::streamsize>(text.size() - start));
    }

private:
    std::ostream &m_out;
};

// The owned discs of the current person, ordered by title; read forward.
class COwnedRows {
public:
    // The query is set up before Open reads it; read-only and forward-only suit the single pass
    // each export makes.
    explicit COwnedRows(CQuillDatabase &db) : m_query(&db), m_set(&db)
    {
        m_query.MatchOwned(-1);
        m_set.Open(m_query, CDVDMovieSet::dbReadOnly | CDVDMovieSet::dbForwardOnly);
    }
    CDVDMovieSet *operator->() { return &m_set; }
    // A set that failed to open counts as ended, so the loops write no rows instead of reading a
    // closed set.
    bool AtEnd() const { return !m_set.IsOpen() || m_set.IsEOF(); }

private:
    CDVDMovieQuery m_query;
    CDVDMovieSet m_set;
};

// Each value sits on its own line between its tags, which are indented four blanks, so one element
// takes three lines.
void WriteElement(CCrLfWriter &out, const char *tag, const std::string &value)
{
    out.Write(std::string("    <") + tag + ">\n" + XmlElementText(value) + "\n    </" + tag + ">\n");
}

// The names linked to a movie, in the order of their ids; a link whose name
// is gone writes an empty element, as the link is there.
void WriteLinkedNames(INamedLists &db, CCrLfWriter &out, const char *tag, LinkKind kind, long movieid)
{
    // Each name read gives one element.
    std::vector<std::string> names;
    db.ReadLinkedNames(kind, movieid, names);
    for (const std::string &name : names)
        WriteElement(out, tag, name);
}

template <class Writer>
bool WriteFile(const std::string &path, std::string &error, Writer write)
{
    // Binary mode leaves line endings to CCrLfWriter, and trunc replaces any earlier export.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) {
        error = "Cannot create " + path;
        return false;
    }
    write(file);
    file.close();
    // Checked again after close, because close flushes buffered output and a failed flush only
    // shows up then; this keeps "Cannot create" and "Cannot write" apart.
    if (!file) {
        error = "Cannot write " + path;
        return false;
    }
    return true;
}

} // namespace

std::string XmlElementText(const std::string &value)
{
    std::string encoded;
    // XmlSafeText runs first, so the escaping only sees characters XML 1.0 can hold.
    EncodeHTML(XmlSafeText(value).c_str(), encoded);
    return encoded;
}

void WriteTextExport(CQuillDatabase &db, std::ostream &out)
{
    CCrLfWriter writer(out);
    // The rows object lives for the whole loop, and MoveNext, reached through operator->, advances
    // its set.
    for (COwnedRows rows(db); !rows.AtEnd(); rows->MoveNext())
        writer.Write(rows->m_strTitle + "\n");
}

void WriteXmlExport(CQuillDatabase &db, std::ostream &out)
{
    CCrLfWriter writer(out);
    // The prolog and the root's opening tag come first, even when there are no rows.
    writer.Write(std::string("<?xml version=\"1.0\"?>\n<") + kXmlExportRoot + ">\n");
    for (COwnedRows rows(db); !rows.AtEnd(); rows->MoveNext()) {
        writer.Write("  <DVD>\n");
        WriteElement(writer, "title", rows->m_strTitle);
        WriteLinkedNames(db, writer, "director", linkDirector, rows->m_nMovieId);
        WriteLinkedNames(db, writer, "category", linkCategory, rows->m_nMovieId);
        // The barcode element appears only when the disc has a barcode, while director and
        // category elements appear once per link.
        if (const std::optional<std::string> barcode = db.GetDiscBarcode(rows->m_nDVDId))
            WriteElement(writer, "barcode", *barcode);
        writer.Write("  </DVD>\n");
    }
    writer.Write(std::string("</") + kXmlExportRoot + ">\n");
}

bool ExportTextFile(CQuillDatabase &db, const std::string &path, std::string &error)
{
    return WriteFile(path, error, [&](std::ostream &out) { WriteTextExport(db, out); });
}

bool ExportXmlFile(CQuillDatabase &db, const std::string &path, std::string &error)
{
    // On failure WriteFile has already set error.
    if (!WriteFile(path, error, [&](std::ostream &out) { WriteXmlExport(db, out); }))
        return false;
    // The file is read back as a reader of it would: done means readable.
    std::ifstream in(path, std::ios::binary);
    // The whole file is read back as bytes.
    const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    XmlElement root;
    std::string why;
    // A read failure skips the parse and leaves why empty, as does a parse that fails without a
    // reason, so the message then falls back to "cannot read it".
    if (!in.bad() && ParseXml(written, root, why))
        return true;
    error = path + " was written but is not well-formed XML (" + (why.empty() ? "cannot read it" : why) + ")";
    return false;
}

} // namespace quill
