// The joined disc-and-movie record set: one row per disc and movie it
// carries, filtered and ordered by a CDVDMovieQuery. It opens as a dynaset:
// rows are read forward from the engine as they are asked for; a row behind
// the furthest one read is fetched again by its disc and movie id, so a list
// can ask for any position (and for the count) without every row being read
// into memory first. A scrollable set of every disc ordered by title alone
// reads its rows as parts in the title index's order, merged by title key,
// so its first rows come without the engine sorting every row first.
//
// Errors: opening and moving answer false on an engine error (GetErrorText of the collection) and never throw.
#pragma once

#include <bitset>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "filter/OleDateTime.h"

class CDbStatement;
class CDVDMovieQuery;
class IStatements;

class CDVDMovieSet {
public:
    // Open options.
    enum { dbReadOnly = 4, dbForwardOnly = 256 };

    // The bound fields, in their order.
    enum Field {
        fldDVDMovieMovieId,
        fldReleaseStudioId,
        fldEditionId,
        fldStudioDVDId,
        fldISBN,
        fldAspectRatio,
        fldAspectRatioAlt,
        fldAnamorphic,
        fldClosedCaption,
        fldDVDId,
        fldRegionCode,
        fldVideoFormat,
        fldReleaseDate,
        fldDVDMovieDVDId,
        fldTitle,
        fldYear,
        fldRuntime,
        fldRating,
        fldMovieId,
        fldStudioId,
        fldMSRP,
        fldChapterStops,
        fldColor,
        fldCount,
        fldCountryId,
        fldDiscType,
        fldLanguageId,
        fldFormat,
        fldTHX,
        kFieldCount
    };

    explicit CDVDMovieSet(IStatements *database);
    ~CDVDMovieSet();
    CDVDMovieSet(const CDVDMovieSet &) = delete;
    CDVDMovieSet &operator=(const CDVDMovieSet &) = delete;

    std::string GetDefaultSQL() const { return "[dvd],[dvdmovie],[movie]"; }

    // The statement for the parts; empty parts are left out.
    static std::string BuildStatement(const std::string &tables, const std::string &where, const std::string &orderBy);

    // Opens (closing first) on the statement of the parts. When the engine
    // rejects it, the user is shown the statement and the engine's error and
    // the set stays closed, which callers read as no rows. True when open.
    bool Open(const CDVDMovieQuery &query, int options = 0);
    bool Open(const std::string &tables, const std::string &where, const std::string &orderBy, int options = 0);
    // Single-record reads (read-only, forward-only); true when a row came back.
    bool OpenByDiscId(long dvdid);
    bool OpenByMovieId(long movieid);
    void Close();

    bool IsOpen() const { return m_bOpen; }
    // The statement of the last Open, as built.
    const std::string &GetSQL() const { return m_strSQL; }
    bool CanScroll() const { return !(m_nOptions & dbForwardOnly); }

    // --- Position -----------------------------------------------------------
    bool IsBOF() const { return m_nPos < 0; }
    bool IsEOF() const { return m_bEOF; }
    // 0-based position of the current row; -1 before the first or after the
    // last. Moving to a position past the last row leaves the set at EOF.
    long GetAbsolutePosition() const { return (IsBOF() || IsEOF()) ? -1 : m_nPos; }
    bool SetAbsolutePosition(long position);
    bool MoveNext();
    bool MovePrev();
    bool MoveFirst();
    bool MoveLast();
    // The number of rows of the whole result (counted once, by the engine,
    // unless every row has already been read).
    long GetRecordCount();

    // --- The current row ----------------------------------------------------
    bool IsFieldNull(Field field) const { return m_null[field]; }
    // The row at the current position was deleted since the set was opened.
    bool IsDeleted() const { return m_bDeleted; }

    long m_nDVDMovieMovieId = 0;
    long m_nReleaseStudioId = 0;
    long m_nEditionId = 0;
    std::string m_strStudioDVDId;
    std::string m_strISBN;
    std::string m_strAspectRatio;
    std::string m_strAspectRatioAlt;
    bool m_bAnamorphic = false;
    bool m_bClosedCaption = false;
    long m_nDVDId = 0;
    unsigned char m_nRegionCode = 0;
    unsigned char m_nVideoFormat = 0;
    COleDateTime m_dtReleaseDate = COleDateTime::Null();
    long m_nDVDMovieDVDId = 0;
    std::string m_strTitle;
    std::string m_strYear;
    short m_nRuntime = 0;
    unsigned char m_nRating = 0;
    long m_nMovieId = 0;
    long m_nStudioId = 0;
    long m_nMSRP = 0; // hundredths; the column keeps amounts beyond 16 bits
    long m_nChapterStops = 0;
    bool m_bColor = false;
    unsigned char m_nCount = 0;
    long m_nCountryId = 0;
    unsigned char m_nDiscType = 0;
    long m_nLanguageId = 0;
    unsigned char m_nFormat = 0;
    bool m_bTHX = false;

private:
    struct RowKey {
        int32_t dvdid;
        int32_t movieid;
    };
    // A statement giving rows; with several, each gives its rows in title
    // order and the set takes the next by title key.
    struct Part {
        std::unique_ptr<CDbStatement> stmt;
        bool pending = false; // stmt is on a row not yet given
        bool nullTitle = false;
        std::string key; // the pending row's title key
    };

    // Moves to the next row of the result; false at the end (the statements
    // are then let go so they hold no read transaction) or on an error.
    bool StepStatement();
    // Steps one part; false when it has no row (ended or failed).
    bool StepPart(Part &part);
    // Prepares parts in the title index's order when the set is every disc
    // ordered by title alone; false when it is not (or a part cannot be
    // prepared), and the one ordered statement reads the rows.
    bool PrepareTitleParts(bool narrowed, const std::string &orderBy);
    CDbStatement &CurrentStatement() { return *m_parts[static_cast<size_t>(m_nCurrentPart)].stmt; }
    // Moves to the row at `position`, reading forward or fetching it by key.
    bool LoadPosition(long position);
    bool LoadByKey(const RowKey &key);
    void LoadFields(CDbStatement &stmt);
    void ClearFields();
    void ReportError(const std::string &error);

    IStatements *m_pDatabase;
    std::vector<Part> m_parts; // live while rows remain to be read
    int m_nCurrentPart = -1;   // the part that gave the last row read
    bool m_bDescending = false;
    std::vector<std::string> m_articles; // of the title keys that merge the parts
    std::string m_strSQL;
    std::string m_strFromWhere; // the statement without its select list and order
    int m_nOptions = 0;
    bool m_bOpen = false;
    bool m_bAtEnd = false;      // the statement has given its last row
    bool m_bStepFailed = false; // ... because of an engine error
    long m_nRead = 0;           // rows the statement has given so far
    std::vector<RowKey> m_keys; // disc and movie id of every row read (scrollable sets)
    long m_nPos = -1;
    bool m_bEOF = true;
    bool m_bDeleted = false;
    long m_nRecordCount = -1;
    std::bitset<kFieldCount> m_null;
};
