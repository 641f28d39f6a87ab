// The description of a disc listing: extra tables, conditions, the actor,
// category and feature groups, and the order. Every disc list, report and
// export builds one of these and opens a CDVDMovieSet with it. A query only
// grows; a caller that needs another one builds a new one or copies one.
//
// Errors: pure decisions on values; nothing here throws.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "filter/OleDateTime.h"

class INamedLists;

// How a value is compared; the first of like, less, greater, not-equal,
// equal that is set chooses the operator.
enum CompareFlags : unsigned char {
    cmpEqual = 0x01,
    cmpLike = 0x02,    // contains match: the value is wrapped in "*"
    cmpLess = 0x04,    // with cmpEqual: at most
    cmpGreater = 0x08, // with cmpEqual: at least
    cmpNotEqual = 0x10,
    cmpNumber = 0x80, // the value is written as it is, unquoted
};

// Where AddCondition puts its text: the plain conditions or one of the
// groups that become membership sub-selects.
enum QueryGroup { groupNone, groupActors, groupCategories, groupFeatures };

// A value that may be absent (absent compares as IS NULL).
using QueryValue = std::optional<std::string>;

class CDVDMovieQuery {
public:
    explicit CDVDMovieQuery(INamedLists *database);
    // For temporary copies that take everything from CopyFrom.
    CDVDMovieQuery();

    INamedLists *GetDatabase() const { return m_pDatabase; }

    // --- Building blocks ---------------------------------------------------
    void AddTable(const std::string &name);
    void AddJoin(const std::string &table, const std::string &condition);
    void AddCondition(const std::string &table, const std::string &column, unsigned char flags, const QueryValue &value,
                      QueryGroup group = groupNone);
    void AddNumberCondition(const std::string &table, const std::string &column, unsigned char flags, long number,
                            QueryGroup group = groupNone);
    void SetOrderBy(const std::string &expression, bool ascending = true);
    // Keeps the discs whose title, alternative title, cast or director
    // holds every word typed in the list's filter field; blank: all.
    void NarrowTo(const std::string &typed);
    void SetActorsMatchAll(bool matchAll) { m_bActorsMatchAll = matchAll; }
    void SetCategoriesMatchAll(bool matchAll) { m_bCategoriesMatchAll = matchAll; }
    void SetFeaturesMatchAll(bool matchAll) { m_bFeaturesMatchAll = matchAll; }

    // --- The assembled parts -----------------------------------------------
    // The extra tables joined by ","; false (and out empty) when there are none.
    bool GetTables(std::string &out) const;
    void GetWhere(std::string &out) const;
    std::string GetWhere() const;
    const std::string &GetOrderBy() const { return m_strOrderBy; }
    bool HasTable(const std::string &name) const;
    void CopyFrom(const CDVDMovieQuery &other);

    // --- Criteria ------------------------------------------------------------
    // exact: equality, otherwise a contains match. direction: negative at most,
    // zero exactly, positive at least. personid -1: the current person.
    void MatchTitle(const QueryValue &title, bool exact);
    void MatchDirector(const QueryValue &name, bool exact);
    void MatchCinematographer(const QueryValue &name, bool exact);
    void MatchProducer(const QueryValue &name, bool exact);
    void MatchWriter(const QueryValue &name, bool exact);
    void MatchComposer(const QueryValue &name, bool exact);
    void MatchActor(const QueryValue &name, bool exact);
    void MatchCategory(const QueryValue &name, bool exact);
    void MatchFeature(const QueryValue &name, bool exact);
    void MatchStudio(const QueryValue &name, bool exact);
    void MatchReleaseStudio(const QueryValue &name, bool exact);
    void MatchEdition(const QueryValue &name, bool exact);
    void MatchFormat(const QueryValue &name, bool exact);
    void MatchFolder(const QueryValue &name, bool exact);
    void MatchAudioLanguage(const QueryValue &name, bool exact);
    // An audio track of the encoding (its code); with an audio language as
    // well, one track has both.
    void MatchAudioFormat(int encoding);
    void MatchSubtitleLanguage(const QueryValue &name, bool exact);
    void MatchPriority(const QueryValue &name, bool exact);
    void MatchStore(const QueryValue &name, bool exact);
    void MatchBorrower(const QueryValue &name, bool exact);
    void MatchOwned(long personid = -1);
    void MatchOrdered(long personid = -1);
    void MatchWishlist(long personid = -1);
    void MatchLoaned(long personid, bool loaned);
    // The person's loans out now whose due date is before `today`.
    void MatchOverdue(const COleDateTime &today, long personid = -1);
    void MatchUnclassified(long personid = -1);
    void MatchYear(const std::string &year, short direction);
    void MatchRuntime(long minutes, short direction);
    void MatchRating(int rating, short direction);
    void MatchMsrp(double amount, short direction);
    void MatchRegionCode(int code, unsigned char flags);
    void MatchVideoFormat(int code, unsigned char flags);
    void MatchAnamorphic(bool anamorphic);
    void MatchClosedCaption(bool closedCaption);
    void MatchReleaseDate(const COleDateTime &date, short direction);
    void MatchReleaseDateText(const std::string &text, short direction);
    void MatchMovieIds(const std::vector<long> &ids);

    static unsigned char DirectionFlags(short direction);

private:
    long CurrentPersonId() const;
    long ResolvePerson(long personid) const { return personid == -1 ? CurrentPersonId() : personid; }
    // A name criterion on a linked list: the name match, then the link table
    // and the two join conditions.
    void MatchLinkedName(const char *list, const char *link, const QueryValue &name, bool exact);
    // A name criterion on a list a disc or movie refers to by id; an absent
    // name selects the rows without a reference.
    void MatchReference(const char *table, const char *reference, const char *none, const QueryValue &name, bool exact);
    // The join to a per-person state table with the owner condition, unless
    // the table is already part of the query.
    void JoinPersonState(const char *table, long personid);
    std::vector<std::string> &Group(QueryGroup group);

    INamedLists *m_pDatabase = nullptr;
    std::vector<std::string> m_tables;
    std::vector<std::string> m_conditions;
    std::vector<std::string> m_actors, m_categories, m_features;
    bool m_bActorsMatchAll = true;
    bool m_bCategoriesMatchAll = true;
    bool m_bFeaturesMatchAll = true;
    std::string m_strOrderBy;
};
