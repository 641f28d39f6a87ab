/*
 * Tests the named lists of CQuillDatabase through the CCatalogueTest fixture: adding, finding,
 * renaming, deleting and merging items of each ListKind. They also cover links from movies and
 * discs to items, folders that belong to one person, per-person notes and synopses, biographies,
 * and deleting movies by title. Results are checked both through the API and with direct SQL on
 * the tables. The fixture helpers Movie, Disc, Item and Person make rows, and `me` is the current
 * person. Filter and Links below shorten the two most repeated reads.
 */
#include "CatalogueFixture.h"
#include "RefusedChange.h"

namespace {

class Lists : public CCatalogueTest {
protected:
    // Runs FilterNames into a ColumnReader and returns every name it yields.
    std::vector<std::string> Filter(ListKind kind, const std::string &text)
    {
        ColumnReader reader;
        db.FilterNames(kind, text, reader);
        return ReadAll(reader);
    }
    // Counts the rows of a table that match a WHERE clause given as raw text.
    long long Links(const char *table, const char *where)
    {
        return Count(std::string("SELECT count(*) FROM ") + table + " WHERE " + where);
    }
};

// Reading names answers and never throws: not for a list whose table is
// gone, not for an unknown kind, not on a closed collection.
TEST_F(Lists, NameReadsAnswerWithoutThrowing)
{
    // The actor is added while its table still exists, so the later reads meet a list that had
    // rows.
    ASSERT_NE(Item(kindActor, "Al"), -1);
    ASSERT_TRUE(db.Connection().Execute("DROP TABLE actor"));
    // A value past the last kind, valid for no list.
    const auto unknown = static_cast<ListKind>(kListKindCount + 3);
    // Each read must answer false or empty without throwing. names starts as "stale" so the check
    // also shows ReadListNames replaced it with an empty list.
    auto check = [&](ListKind kind, const char *when) {
        ColumnReader reader;
        bool listed = true, filtered = true;
        EXPECT_NO_THROW(listed = db.ListNames(kind, reader)) << when;
        EXPECT_FALSE(listed) << when;
        std::string name;
        EXPECT_FALSE(reader.NextText(name)) << when;
        EXPECT_NO_THROW(filtered = db.FilterNames(kind, "A", reader)) << when;
        EXPECT_FALSE(filtered) << when;
        std::vector<std::string> names{"stale"};
        EXPECT_NO_THROW(names = quill::ReadListNames(db, kind)) << when;
        EXPECT_TRUE(names.empty()) << when;
    };
    check(kindActor, "table gone");
    check(unknown, "unknown kind");

    // A title list whose movies cannot be read.
    TitleListRequest titles;
    titles.kind = kindCategory;
    titles.id = Item(kindCategory, "Noir");
    // The category exists, but its titles cannot be read with the movie table gone. The request
    // must fail and leave its titles empty.
    ASSERT_TRUE(db.Connection().Execute("DROP TABLE movie"));
    bool answered = true;
    EXPECT_NO_THROW(answered = db.GetListItemTitles(titles));
    EXPECT_FALSE(answered);
    EXPECT_TRUE(titles.titles.empty());
    db.Close();
    // After Close, even a kind whose table exists answers the same way.
    check(kindCategory, "closed");
}

TEST_F(Lists, KindNames)
{
    // From these four answers: 0x1 gives the plural and 0x2 a capital first letter; with neither,
    // the singular in lower case.
    EXPECT_EQ(CQuillDatabase::GetKindName(kindAwardCategory, 0x1 | 0x2), "Award categories");
    EXPECT_EQ(CQuillDatabase::GetKindName(kindCategory, 0x1), "categories");
    EXPECT_EQ(CQuillDatabase::GetKindName(kindActor, 0x2), "Actor");
    EXPECT_EQ(CQuillDatabase::GetKindName(kindVendor, 0), "vendor");
}

TEST_F(Lists, NamesAreStoredAndFoundExactly)
{
    // The names hold quotes, wildcard characters, non-ASCII bytes and SQL text. Each must come
    // back byte for byte and be found by exact lookup.
    const std::vector<std::string> names = {"Edmond O'Brien \"Eddie\"", "100% *Star*",
                                            "Zo\xC3\xAB \xC3\x87"
                                            "a",
                                            "a_b?c#[d]", "x'); DROP TABLE actor; --"};
    for (const std::string &name : names) {
        const long id = db.AddListItem(kindActor, name);
        ASSERT_NE(id, -1) << name;
        EXPECT_EQ(db.GetActorName(id), name);
        EXPECT_EQ(db.LookupListItem(kindActor, name, false), id);
    }
    // Edmond was added first, so it has id 1. Lookup ignores letter case but reads ? literally, so
    // "100% ?Star?" finds nothing.
    EXPECT_EQ(db.LookupListItem(kindActor, "EDMOND O'BRIEN \"EDDIE\"", false), 1);
    EXPECT_EQ(db.LookupListItem(kindActor, "100% ?Star?", false), -1);
    EXPECT_EQ(db.AddListItem(kindActor, "100% *star*"), -1); // taken, letter case aside

    // A rename to another item's name is refused, and so are an empty name and an unknown source
    // name.
    EXPECT_FALSE(db.RenameListItem(kindActor, 1, "100% *Star*")); // taken
    EXPECT_FALSE(db.RenameListItem(kindActor, 1, ""));
    EXPECT_FALSE(db.RenameListItemByName(kindActor, "Nobody", "Somebody"));
    // "a_b?c#[d]" was the fourth name added, so it has id 4. Once it is deleted, its name reads as
    // empty, like the name of id -1.
    EXPECT_TRUE(db.RenameListItemByName(kindActor, "a_b?c#[d]", "Pat O'Brien"));
    EXPECT_EQ(db.GetActorName(4), "Pat O'Brien");
    EXPECT_TRUE(db.DeleteListItem(kindActor, 4));
    EXPECT_EQ(db.GetActorName(4), "");
    EXPECT_EQ(db.GetListItemName(kindActor, -1), "");
    EXPECT_EQ(db.GetStudioName(Item(kindStudio, "Sony")), "Sony");
    // A movie is not a named list, so the lookup finds nothing.
    EXPECT_EQ(db.LookupListItem(kindMovie, "Anything", true), -1);
}

TEST_F(Lists, NamesBeyondAsciiAreOneNameInEveryLetterCase)
{
    // "Émile Zola", "Zoë Kravitz", "Ÿvette" (whose small form is in another
    // block), "Łukasz"; Greek and Cyrillic letters, a final sigma, and a
    // letter beyond the first plane (Deseret, four bytes).
    const std::string emile = "\xC3\x89mile Zola", zoe = "Zo\xC3\xAB Kravitz", yvette = "\xC5\xB8vette",
                      lukasz = "\xC5\x81ukasz";
    // Each pair holds a stored name and the same name in another letter case.
    const std::pair<std::string, std::string> forms[] = {
        {emile, "\xC3\xA9MILE zola"},
        {zoe, "ZO\xC3\x8B KRAVITZ"},
        {yvette, "\xC3\xBFvette"},
        {lukasz, "\xC5\x82UKASZ"},
        {"\u03A9mega \u0416anr", "\u03C9mega \u0436anr"},
        {"\u039F\u0394\u03A5\u03A3\u03A3\u0395\u03A5\u03A3", "\u03BF\u03B4\u03C5\u03C3\u03C3\u03B5\u03C5\u03C2"},
        {"\U00010400x", "\U00010428X"},
    };
    for (const auto &[stored, other] : forms) {
        const long id = db.AddListItem(kindActor, stored);
        ASSERT_NE(id, -1) << stored;
        // Lookup finds the same id whichever flag is passed, and adding the other form is refused
        // as a duplicate.
        EXPECT_EQ(db.LookupListItem(kindActor, other, false), id) << other;
        EXPECT_EQ(db.LookupListItem(kindActor, other, true), id) << other;
        EXPECT_EQ(db.AddListItem(kindActor, other), -1) << other;
        // Each call creates one new director, so 7 pairs make 7 directors, matching the 7 actors.
        EXPECT_TRUE(db.AddLinkByName(linkDirector, 1, other));
    }
    EXPECT_EQ(Count("SELECT count(*) FROM actor"), 7);
    EXPECT_EQ(Count("SELECT count(*) FROM director"), 7);
    // Other letters stay other names.
    EXPECT_EQ(db.LookupListItem(kindActor, "Zo\xC3\xA9 Kravitz", false), -1);
    EXPECT_EQ(db.LookupListItem(kindActor, "\xC3\x89mile Zolas", false), -1);

    // A rename may change the letter case of the item's own name, never take
    // another item's name.
    const long bob = db.AddListItem(kindActor, "Bob");
    // Bob cannot take another item's name in a different case, whether renamed by id or by name,
    // and keeps his own.
    EXPECT_FALSE(db.RenameListItem(kindActor, bob, "\xC3\xA9mile ZOLA"));
    EXPECT_FALSE(db.RenameListItemByName(kindActor, "BOB", "zo\xC3\xAB kravitz"));
    EXPECT_EQ(db.GetActorName(bob), "Bob");
    const long emileId = db.LookupListItem(kindActor, emile, false);
    // Renaming an item to its own name in another case is allowed. A rename by name also finds the
    // item through a case-different form.
    EXPECT_TRUE(db.RenameListItem(kindActor, emileId, "\xC3\xA9mile Zola"));
    EXPECT_TRUE(db.RenameListItemByName(kindActor, "\xC3\xA9MILE ZOLA", "\xC3\x89MILE ZOLA"));
    EXPECT_EQ(db.GetActorName(emileId), "\xC3\x89MILE ZOLA");
}

TEST_F(Lists, ListAndFilterNamesMatchTheTextLiterally)
{
    for (const char *name :
         {"Edmond O'Brien", "Pat O'BRIEN", "Brian", "Star*Man", "StarMan", "100% Real", "100 Real", "\xC3\x89mile"})
        Item(kindActor, name);
    ColumnReader reader;
    db.ListNames(kindActor, reader);
    // The order compares bytes: space before %, * before M, and the name starting with a
    // multi-byte letter last.
    EXPECT_EQ(ReadAll(reader), (std::vector<std::string>{"100 Real", "100% Real", "Brian", "Edmond O'Brien",
                                                         "Pat O'BRIEN", "Star*Man", "StarMan", "\xC3\x89mile"}));

    std::vector<std::string> statements;
    db.Connection().SetStatementLog([&](const std::string &sql) { statements.push_back(sql); });
    EXPECT_EQ(Filter(kindActor, "o'brien"), (std::vector<std::string>{"Edmond O'Brien", "Pat O'BRIEN"}));
    // The user's text is put between * wildcards with its quote doubled, and the identifiers are
    // bracketed.
    EXPECT_EQ(statements.back(),
              "SELECT DISTINCT [actorname] FROM [actor] WHERE [actorname] like '*o''brien*' ORDER BY [actorname]");
    db.Connection().SetStatementLog(nullptr);
    // * in the user's text is literal, so "r*m" matches "Star*Man" but not "StarMan"; likewise %
    // in "100%" matches only "100% Real".
    EXPECT_EQ(Filter(kindActor, "r*m"), std::vector<std::string>{"Star*Man"});
    EXPECT_EQ(Filter(kindActor, "100%"), std::vector<std::string>{"100% Real"});
    EXPECT_EQ(Filter(kindActor, "\xC3\xA9"), std::vector<std::string>{"\xC3\x89mile"});
    // The quote is doubled, so this text matches no name and lists nothing.
    EXPECT_EQ(Filter(kindActor, "' OR 1=1 --"), std::vector<std::string>{});
    // An empty filter lists all eight names.
    EXPECT_EQ(Filter(kindActor, "").size(), 8u);

    db.ListNames(kindPriority, reader);
    // Priorities come in their fixed order, not alphabetically.
    EXPECT_EQ(ReadAll(reader), (std::vector<std::string>{"very high", "high", "medium", "low"}));
}

TEST_F(Lists, LinksByName)
{
    const long movie = Movie("Laura");
    EXPECT_TRUE(db.AddLinkByName(linkCategory, movie, "Film Noir"));
    // An unknown name creates the category before linking it.
    EXPECT_TRUE(db.AddLinkByName(linkCategory, movie, "Mystery")); // a new category
    EXPECT_NE(db.LookupListItem(kindCategory, "Mystery", false), -1);
    EXPECT_TRUE(db.AddLinkById(linkDirector, movie, Item(kindDirector, "Otto Preminger")));
    // Both links belong to Laura, the first movie, id 1.
    EXPECT_EQ(Links("moviecategory", "movieid = 1"), 2);

    // Removing an unknown name succeeds and changes nothing.
    EXPECT_TRUE(db.RemoveLinkByName(linkCategory, movie, "Western")); // unknown: nothing changes
    EXPECT_EQ(Links("moviecategory", "movieid = 1"), 2);
    // Removal by name ignores letter case.
    EXPECT_TRUE(db.RemoveLinkByName(linkCategory, movie, "film noir"));
    EXPECT_EQ(Column("SELECT categoryname FROM moviecategory JOIN category USING (categoryid)"),
              std::vector<std::string>{"Mystery"});
    // Only the category links go; the director link stays.
    EXPECT_TRUE(db.RemoveOwnerLinks(linkCategory, movie));
    EXPECT_EQ(Links("moviecategory", "movieid = 1"), 0);
    EXPECT_EQ(Links("moviedirector", "movieid = 1"), 1);
}

// The names linked to one owner only, in link order, a link whose item is
// gone reading as an empty name; the discs of a movie in id order.
TEST_F(Lists, LinkedNamesAndDiscsOfAMovieReadBack)
{
    const long movie = Movie("Laura"), other = Movie("Heat");
    ASSERT_TRUE(db.AddLinkByName(linkDirector, movie, "Otto Preminger"));
    ASSERT_TRUE(db.AddLinkByName(linkDirector, movie, "Rouben Mamoulian"));
    ASSERT_TRUE(db.AddLinkByName(linkDirector, other, "Michael Mann"));
    // Deleting the director leaves its link row behind. That link still reads back, in link order,
    // as an empty name.
    ASSERT_TRUE(db.DeleteListItem(kindDirector, db.LookupListItem(kindDirector, "Otto Preminger", false)));
    // Starts non-empty so the reads below show that they replace the contents.
    std::vector<std::string> names{"stale"};
    EXPECT_TRUE(db.ReadLinkedNames(linkDirector, movie, names));
    EXPECT_EQ(names, (std::vector<std::string>{"", "Rouben Mamoulian"}));
    EXPECT_TRUE(db.ReadLinkedNames(linkCategory, movie, names));
    EXPECT_TRUE(names.empty());
    // A link kind past the last one fails.
    EXPECT_FALSE(db.ReadLinkedNames(static_cast<LinkKind>(kLinkKindCount + 1), movie, names));

    const long first = Disc(), second = Disc(), third = Disc(other);
    // Linked in reverse order, yet read back in id order.
    ASSERT_TRUE(db.LinkMovieDisc(movie, second));
    ASSERT_TRUE(db.LinkMovieDisc(movie, first));
    EXPECT_EQ(db.DiscsOfMovie(movie), (std::vector<long>{first, second}));
    EXPECT_EQ(db.MoviesOfDisc(second), std::vector<long>{movie});
    EXPECT_EQ(db.MoviesOfDisc(third), std::vector<long>{other});
    // movie + other + 1 is larger than both movie ids, so no discs.
    EXPECT_TRUE(db.DiscsOfMovie(movie + other + 1).empty());

    // Without a stored upc there is no barcode at all, rather than an empty one.
    EXPECT_EQ(db.GetDiscBarcode(first), std::nullopt);
    ASSERT_TRUE(db.Connection().Execute("UPDATE dvd SET upc = '012345678905' WHERE dvdid = " + std::to_string(first)));
    EXPECT_EQ(db.GetDiscBarcode(first), "012345678905");
}

TEST_F(Lists, DeletingItemsCleansUpTheirReferences)
{
    const long sony = Item(kindStudio, "Sony");
    const long movie = Movie("Heat", "1995", sony);
    const long dvd = Disc(movie, sony);
    const long actor = Item(kindActor, "Val Kilmer"), director = Item(kindDirector, "Michael Mann");
    db.MovieActorSet().SetCast(movie, actor, "Chris", 2);
    db.LinkSet(linkDirector)->AddLink(movie, director);
    db.LinkSet(linkCategory)->AddLink(movie, Item(kindCategory, "Crime"));
    const long vendor = Item(kindVendor, "Corner Shop");
    db.OwnedSet().SetOwned(dvd, {}, vendor, 999, -1, {}, me);
    const long french = Item(kindLanguage, "French");
    db.AudioSet().AddAudio(dvd, french, 1);
    db.LinkSet(linkSubtitle)->AddLink(dvd, french);

    // Found by name in another case. Every movie and disc that used the studio now holds -1
    // instead of its id.
    EXPECT_TRUE(db.DeleteStudio("sony"));
    EXPECT_EQ(Column("SELECT studioid FROM movie"), std::vector<std::string>{"-1"});
    EXPECT_EQ(Column("SELECT releasestudioid FROM dvd"), std::vector<std::string>{"-1"});
    EXPECT_TRUE(db.DeleteActor("Val Kilmer"));
    EXPECT_EQ(Count("SELECT count(*) FROM movieactor"), 0);
    EXPECT_TRUE(db.DeleteDirector("Michael Mann"));
    EXPECT_EQ(Count("SELECT count(*) FROM moviedirector"), 0);
    EXPECT_TRUE(db.DeleteCategory("Crime"));
    EXPECT_EQ(Count("SELECT count(*) FROM moviecategory"), 0);
    EXPECT_TRUE(db.DeleteVendor("Corner Shop"));
    // Only the vendor reference is cleared; the price of 999 stays.
    EXPECT_EQ(Column("SELECT purchasestoreid || '/' || purchaseprice FROM owneddvd"),
              std::vector<std::string>{"-1/999"});
    EXPECT_TRUE(db.DeleteLanguage("French"));
    // The language goes from both the audio tracks and the subtitle links of the disc.
    EXPECT_EQ(Count("SELECT count(*) FROM dvdaudio") + Count("SELECT count(*) FROM dvdsubtitle"), 0);
    EXPECT_TRUE(db.DeletePerson("Me"));
    EXPECT_EQ(Count("SELECT count(*) FROM owneddvd"), 1); // the person only

    // None of the deleted names remains in any list table.
    for (auto kind : {kindStudio, kindActor, kindDirector, kindCategory, kindVendor, kindLanguage, kindPerson})
        EXPECT_EQ(Count("SELECT count(*) FROM " + std::string(GetListKindInfo(kind)->table) + " WHERE " +
                        GetListKindInfo(kind)->nameColumn + " IN ('Sony','Val Kilmer','Michael Mann','Crime'," +
                        "'Corner Shop','French','Me')"),
                  0)
            << kind;
    // Deleting an unknown name succeeds and touches no movie.
    EXPECT_TRUE(db.DeleteActor("Nobody"));
    EXPECT_EQ(Count("SELECT count(*) FROM movie"), 1);
}

TEST_F(Lists, AFailingStepUndoesTheWholeDeletion)
{
    const long sony = Item(kindStudio, "Sony");
    Disc(Movie("Heat", "1995", sony), sony);
    // UPDATE on movie is made to fail with "refused"; made and error report whether that took
    // effect.
    CRefusedChange refusal(db, "movie", "UPDATE", "refused");
    ASSERT_TRUE(refusal.made) << refusal.error;
    // Deleting the studio has to update movie, so the whole deletion fails. The studio and the
    // disc's reference to it stay, and no transaction is left open.
    EXPECT_FALSE(db.DeleteStudio("Sony"));
    EXPECT_EQ(db.LookupListItem(kindStudio, "Sony", false), sony);
    EXPECT_EQ(Column("SELECT releasestudioid FROM dvd"), std::vector<std::string>{std::to_string(sony)});
    EXPECT_EQ(db.Connection().TransactionDepth(), 0);
}

TEST_F(Lists, MergesMoveReferencesAndKeepTheTargetsRows)
{
    const long scifi = Item(kindCategory, "Sci-Fi"), sf = Item(kindCategory, "Science Fiction");
    const long both = Movie("Alien"), one = Movie("Solaris");
    db.LinkSet(linkCategory)->AddLink(both, scifi);
    db.LinkSet(linkCategory)->AddLink(both, sf);
    db.LinkSet(linkCategory)->AddLink(one, scifi);
    // Alien is linked to both categories and keeps one link; Solaris moves to the target; Sci-Fi
    // is deleted.
    EXPECT_TRUE(db.MergeCategory(scifi, sf));
    EXPECT_EQ(Column("SELECT movieid || ':' || categoryid FROM moviecategory ORDER BY movieid"),
              (std::vector<std::string>{"1:" + std::to_string(sf), "2:" + std::to_string(sf)}));
    EXPECT_EQ(db.LookupListItem(kindCategory, "Sci-Fi", false), -1);

    const long target = Item(kindActor, "Sigourney Weaver"), dragged = Item(kindActor, "S. Weaver");
    db.MovieActorSet().SetCast(both, target, "Ripley", 0);
    db.MovieActorSet().SetCast(both, dragged, "Ellen", 3);
    db.MovieActorSet().SetCast(one, dragged, "Guest", 1);
    // Where a movie already casts the target, the target's row wins: Ripley, billing 0, and
    // "Ellen" is dropped. Elsewhere the moved row keeps its role and billing, so Guest stays at 1.
    EXPECT_TRUE(db.MergeActor(dragged, target));
    EXPECT_EQ(Column("SELECT movieid || ':' || actorid || ':' || role || ':' || billingOrder FROM movieactor "
                     "ORDER BY movieid"),
              (std::vector<std::string>{"1:" + std::to_string(target) + ":Ripley:0",
                                        "2:" + std::to_string(target) + ":Guest:1"}));
    EXPECT_EQ(db.GetActorName(dragged), "");

    const long mgm = Item(kindStudio, "MGM"), ua = Item(kindStudio, "United Artists");
    const long movie = Movie("Rocky", "1976", ua);
    Disc(movie, ua);
    // Both the movie's studio and the disc's release studio move to MGM.
    EXPECT_TRUE(db.MergeStudio(ua, mgm));
    EXPECT_EQ(Column("SELECT studioid FROM movie WHERE movieid = 3"), std::vector<std::string>{std::to_string(mgm)});
    EXPECT_EQ(Column("SELECT releasestudioid FROM dvd"), std::vector<std::string>{std::to_string(mgm)});
    EXPECT_EQ(db.GetStudioName(ua), "");

    const long d1 = Item(kindDirector, "Ridley Scott"), d2 = Item(kindDirector, "R. Scott");
    db.LinkSet(linkDirector)->AddLink(both, d2);
    EXPECT_TRUE(db.MergeDirector(d2, d1));
    EXPECT_TRUE(db.LinkSet(linkDirector)->LinkExists(both, d1));

    const long v1 = Item(kindVendor, "Shop"), v2 = Item(kindVendor, "The Shop");
    // Disc 1 is the one made for Rocky, the only disc so far.
    db.OwnedSet().SetOwned(1, {}, v2, -1, -1, {}, me);
    EXPECT_TRUE(db.MergeVendor(v2, v1));
    EXPECT_EQ(Column("SELECT purchasestoreid FROM owneddvd"), std::vector<std::string>{std::to_string(v1)});

    // Never into itself, and not for lists without a merge.
    EXPECT_FALSE(db.MergeActor(target, target));
    EXPECT_EQ(db.GetActorName(target), "Sigourney Weaver");
    EXPECT_EQ(Count("SELECT count(*) FROM movieactor"), 2);
    // Languages have no merge, so the call fails and English remains.
    EXPECT_FALSE(db.MergeListItem(kindLanguage, 1, 2));
    EXPECT_EQ(db.GetLanguageName(1), "English");
    EXPECT_TRUE(db.MergeListItem(kindCategory, Item(kindCategory, "Noir"), sf));
}

TEST_F(Lists, DeletingAFolderTakesItsSubfoldersAndTheirDiscs)
{
    const long top = db.AddFolder("Top", -1), a = db.AddFolder("A", top), b = db.AddFolder("B", top);
    const long other = db.AddFolder("Other", -1);
    const long d1 = Disc(), d2 = Disc(), d3 = Disc();
    EXPECT_TRUE(db.AddDiscToFolder(d1, a));
    EXPECT_TRUE(db.AddDiscToFolder(d2, b));
    EXPECT_TRUE(db.AddDiscToFolder(d3, top));
    EXPECT_TRUE(db.AddDiscToFolder(d1, other));
    db.AddFolder("Elsewhere", -1, Person("Other"));

    // Only the current person's root folders are listed, in id order with their children;
    // "Elsewhere" belongs to another person and is absent.
    const auto tree = db.LoadFolderTree();
    ASSERT_EQ(tree.size(), 2u);
    EXPECT_EQ(tree[0].name, "Top");
    ASSERT_EQ(tree[0].children.size(), 2u);
    EXPECT_EQ(tree[0].children[0].name, "A");
    EXPECT_EQ(tree[0].children[1].id, b);
    EXPECT_EQ(tree[1].name, "Other");

    // The subfolders A and B go with Top, and so do the folder links of all three. d1 stays in
    // Other, and all three discs still exist.
    EXPECT_TRUE(db.DeleteFolder(top));
    EXPECT_EQ(Column("SELECT foldername FROM folder ORDER BY folderid"),
              (std::vector<std::string>{"Other", "Elsewhere"}));
    EXPECT_EQ(Column("SELECT dvdid || ':' || folderid FROM dvdfolder"),
              std::vector<std::string>{std::to_string(d1) + ":" + std::to_string(other)});
    EXPECT_EQ(db.CountAllDiscs(), 3);
}

TEST_F(Lists, FoldersByNameBelongToOnePerson)
{
    const long dvd = Disc();
    // The folder is created on demand, at the root.
    EXPECT_TRUE(db.AddDiscToFolderByName(dvd, "Favourites"));
    const long favourites = db.FindFolderByName("favourites", 5, false);
    ASSERT_NE(favourites, -1);
    EXPECT_EQ(Column("SELECT parentfolder FROM folder"), std::vector<std::string>{"-1"});
    EXPECT_TRUE(db.IsDiscInFolderByName(dvd, "Favourites"));
    const long other = Person("Other");
    // Another person neither sees the folder nor can remove the disc from it.
    EXPECT_FALSE(db.IsDiscInFolderByName(dvd, "Favourites", other));
    EXPECT_FALSE(db.RemoveDiscFromFolderByName(dvd, "Favourites", other));
    EXPECT_FALSE(db.IsDiscInFolderByName(dvd, "Unknown"));
    EXPECT_FALSE(db.RenameFolderByName("Unknown", "X"));
    EXPECT_FALSE(db.RenameFolderByName("Favourites", ""));
    // Quotes and asterisks in a folder name are kept as typed.
    EXPECT_TRUE(db.RenameFolderByName("Favourites", "Best 'of' *all*"));
    EXPECT_TRUE(db.RemoveDiscFromFolderByName(dvd, "Best 'of' *all*"));
    EXPECT_FALSE(db.IsDiscInFolder(dvd, favourites));

    const long child = db.AddFolder("Child", favourites), grandchild = db.AddFolder("Grandchild", child);
    const long theirs = db.AddFolder("Theirs", -1, other);
    // Each of these moves is refused: into its own subtree, into itself, into another person's
    // folder, into a folder id that does not exist.
    EXPECT_FALSE(db.MoveFolder(favourites, grandchild)); // into its own subtree
    EXPECT_FALSE(db.MoveFolder(favourites, favourites));
    EXPECT_FALSE(db.MoveFolder(child, theirs)); // another person's
    EXPECT_FALSE(db.MoveFolder(child, 999));
    EXPECT_TRUE(db.MoveFolder(grandchild, favourites));
    // Child moves to the root beside Favourites, making two roots. Deleting Child then leaves one.
    EXPECT_TRUE(db.MoveFolder(child, -1));
    EXPECT_EQ(db.LoadFolderTree().size(), 2u);
    EXPECT_FALSE(db.DeleteFolderByName("Unknown"));
    EXPECT_TRUE(db.DeleteFolderByName("Child"));
    EXPECT_EQ(db.LoadFolderTree().size(), 1u);
}

TEST_F(Lists, NobodysFoldersNotesAndSynopsesAreRefused)
{
    const long movie = Movie("Heat"), dvd = Disc(movie);
    // With no current person, every per-person write below is refused and no row is written.
    db.SetCurrentPersonId(-1);
    EXPECT_EQ(db.AddFolder("Lost", -1), -1);
    EXPECT_EQ(db.FindFolderByName("Lost", -1, true), -1);
    EXPECT_FALSE(db.AddDiscToFolderByName(dvd, "Lost"));
    EXPECT_FALSE(db.AddDiscToFolder(dvd, 1));
    EXPECT_FALSE(db.SetDiscNotes(dvd, "unseen", 3));
    EXPECT_FALSE(db.SetMovieSynopsis(movie, "unseen"));
    EXPECT_EQ(Count("SELECT (SELECT count(*) FROM folder) + (SELECT count(*) FROM dvdfolder) + "
                    "(SELECT count(*) FROM dvdnotes) + (SELECT count(*) FROM moviesynopsis)"),
              0);
}

TEST_F(Lists, NotesSynopsesAndBiographiesKeepLongTexts)
{
    const long movie = Movie("Heat"), dvd = Disc(movie), other = Person("Other");
    // More than 300 characters, with quotes, wildcard characters and non-ASCII bytes.
    const std::string longText = std::string(300, 'x') + " 'quoted' \"double\" 100% *star* \xC3\xA9t\xC3\xA9";
    std::string text;
    unsigned char rating = 0;
    EXPECT_TRUE(db.SetDiscNotes(dvd, longText, 4));
    EXPECT_TRUE(db.GetDiscNotes(dvd, text, rating));
    EXPECT_EQ(text, longText);
    EXPECT_EQ(rating, 4);
    // Notes belong to one person, so the other person reads none.
    EXPECT_FALSE(db.GetDiscNotes(dvd, text, rating, other));
    // Empty text with rating 255 removes the notes entirely.
    EXPECT_TRUE(db.SetDiscNotes(dvd, "", 255));
    EXPECT_FALSE(db.GetDiscNotes(dvd, text, rating));

    EXPECT_TRUE(db.SetMovieSynopsis(movie, longText));
    EXPECT_TRUE(db.SetMovieSynopsis(movie, "Theirs", other));
    EXPECT_TRUE(db.GetMovieSynopsis(movie, text));
    EXPECT_EQ(text, longText);
    // Clearing your own synopsis leaves the other person's.
    EXPECT_TRUE(db.SetMovieSynopsis(movie, ""));
    EXPECT_FALSE(db.GetMovieSynopsis(movie, text));
    EXPECT_TRUE(db.GetMovieSynopsis(movie, text, other));

    const long actor = Item(kindActor, "Al Pacino");
    EXPECT_EQ(db.GetBiography(actor), "");
    EXPECT_TRUE(db.SetBiography(actor, longText));
    EXPECT_EQ(db.GetBiography(actor), longText);
    // An id with no actor is refused and reads back as empty.
    EXPECT_FALSE(db.SetBiography(999, "Nobody"));
    EXPECT_EQ(db.GetBiography(999), "");
}

TEST_F(Lists, DeletingAMovieByTitleTakesItsDiscsAndTheirStates)
{
    const long movie = Movie("Heat"), keep = Movie("Ronin");
    const long d1 = Disc(movie), d2 = Disc(movie), d3 = Disc(keep);
    db.OwnedSet().SetOwned(d1, {}, -1, -1, -1, {}, me);
    db.OrderedSet().SetOrdered(d2, 0, -1, me);
    db.WishListSet().SetWish(d1, 255, Person("Other"));
    // A link left to a disc that is already gone does not keep the movie.
    db.DVDMovieSet().AddLink(movie, d3 + 100);
    // The title matches in another case. Both of its discs go, together with their owned, ordered
    // and wish rows, including another person's wish. The link to a disc that never existed goes
    // too, leaving only Ronin's.
    EXPECT_TRUE(db.DeleteMovieByTitle("heat"));
    EXPECT_EQ(Column("SELECT title FROM movie"), std::vector<std::string>{"Ronin"});
    EXPECT_EQ(Column("SELECT dvdid FROM dvd"), std::vector<std::string>{std::to_string(d3)});
    EXPECT_EQ(Column("SELECT dvdid FROM dvdmovie"), std::vector<std::string>{std::to_string(d3)});
    EXPECT_EQ(Count("SELECT count(*) FROM owneddvd") + Count("SELECT count(*) FROM ordereddvd") +
                  Count("SELECT count(*) FROM wishlistdvd"),
              0);
    // An unknown title succeeds with nothing to delete.
    EXPECT_TRUE(db.DeleteMovieByTitle("Unknown"));
}

} // namespace
