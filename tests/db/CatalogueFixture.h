// A new collection with a current person, and quick ways to put movies,
// discs and states in it through the record sets.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CollectionFixtures.h"
#include "TempDir.h"
#include "db/QuillDatabase.h"
#include "db/Readers.h"

class CCatalogueTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(CreateAndOpen(db, dir.File("x.dvd")));
        me = db.ListSet(kindPerson)->AddName("Me");
        ASSERT_NE(me, -1);
        db.SetCurrentPersonId(me);
    }

    long Person(const std::string &name) { return db.ListSet(kindPerson)->LookupName(name, true); }
    long Item(ListKind kind, const std::string &name) { return db.ListSet(kind)->LookupName(name, true); }

    long Movie(const std::string &title, const std::string &year = "2000", long studio = -1)
    {
        return db.MovieSet().AddMovie(title, year, -1, -1, studio, -1, -1, -1);
    }

    // A disc carrying the movie (none for -1).
    long Disc(long movie = -1, long releaseStudio = -1, const std::string &releaseDate = {})
    {
        DiscValues values;
        values.releaseStudioId = releaseStudio;
        if (!releaseDate.empty())
            values.releaseDate = COleDateTime::FromIsoText(releaseDate);
        const long dvd = db.DVDSet().AddDisc(values);
        if (movie != -1)
            db.DVDMovieSet().AddLink(movie, dvd);
        return dvd;
    }

    long long Count(const std::string &sql) { return db.Connection().QueryValue(sql).AsInt(-1); }

    std::vector<std::string> Column(const std::string &sql)
    {
        std::vector<std::string> values;
        std::unique_ptr<CDbStatement> stmt = db.Connection().Prepare(sql);
        while (stmt && stmt->Step())
            values.push_back(stmt->IsNull(0) ? "<null>" : stmt->GetText(0));
        return values;
    }

    static std::vector<std::string> ReadAll(ColumnReader &reader)
    {
        std::vector<std::string> out;
        std::string text;
        while (reader.NextText(text))
            out.push_back(text);
        return out;
    }

    CTempDir dir;
    CQuillDatabase db;
    long me = -1;
};
