#include <gtest/gtest.h>

#include "CollectionFixtures.h"
#include "ScriptedMessages.h"
#include "TempDir.h"
#include "db/QuillDatabase.h"
#include "shell/PersonLogin.h"

namespace {

class PersonLogin : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(CreateAndOpen(db, dir.File("x.dvd")));
        db.SetMessages(&messages);
        ann = db.AddListItem(kindPerson, "Ann");
        bob = db.AddListItem(kindPerson, "Bob");
        ASSERT_NE(ann, -1);
        ASSERT_NE(bob, -1);
    }

    // Logs in with the answers given in order; records every question asked.
    long Login(LoginSettings &settings, std::vector<LoginAnswer> answers)
    {
        size_t next = 0;
        return EstablishCurrentPerson(db, settings, "sysuser", [&](const LoginQuestion &question) {
            asked.push_back(question);
            return next < answers.size() ? answers[next++] : LoginAnswer{"Ann", false};
        });
    }

    CTempDir dir;
    CScriptedMessages messages;
    CQuillDatabase db;
    long ann = -1, bob = -1;
    std::vector<LoginQuestion> asked;
};

TEST_F(PersonLogin, RememberedKnownPersonSkipsTheDialog)
{
    LoginSettings settings{"bob", true}; // names compare without regard to case
    EXPECT_EQ(Login(settings, {}), bob);
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(db.GetCurrentPersonId(), bob);
    EXPECT_EQ(settings.userName, "bob");
    EXPECT_TRUE(settings.rememberUser);
}

TEST_F(PersonLogin, DialogIsShownUnlessRememberedAndKnown)
{
    struct Case {
        LoginSettings settings;
        std::string initialName;
    } cases[] = {
        {{"Bob", false}, "Bob"}, // known but not remembered
        {{"Zoe", true}, "Ann"},  // remembered but not a person here: the first listed
        {{"", true}, "Ann"},     // never the system's user name where people are
        {{"   ", true}, "Ann"},  // blanks are no name
    };
    for (Case &c : cases) {
        asked.clear();
        EXPECT_EQ(Login(c.settings, {{"Ann", false}}), ann) << c.initialName;
        ASSERT_EQ(asked.size(), 1u) << c.initialName;
        EXPECT_EQ(asked[0].initialName, c.initialName);
        EXPECT_EQ(asked[0].personNames, (std::vector<std::string>{"Ann", "Bob"}));
        // Looking up the remembered name never adds it.
        EXPECT_EQ(db.Connection().QueryValue("SELECT count(*) FROM person").AsInt(-1), 2);
    }
}

TEST_F(PersonLogin, ProposesWhoUsedThisCollectionOrItsOnlyKeeperAndListsKeepersFirst)
{
    const long carl = db.AddListItem(kindPerson, "Carl");
    // Carl keeps discs, Ann and Bob only borrow.
    ASSERT_TRUE(db.Connection().Execute("INSERT INTO dvd (dvdid, format) VALUES (1, 0), (2, 0);"
                                        "INSERT INTO owneddvd (personid, dvdid, loanedtopersonid) VALUES (" +
                                        std::to_string(carl) + ", 1, " + std::to_string(ann) + "), (" +
                                        std::to_string(carl) + ", 2, NULL)"));
    const struct {
        LoginSettings settings;
        const char *proposed;
    } cases[] = {
        {{"", false, ""}, "Carl"},      // the only keeper, not the system's user
        {{"Zoe", false, ""}, "Carl"},   // a name from another collection
        {{"bob", false, ""}, "Bob"},    // the remembered name is a person here
        {{"Bob", false, "ann"}, "Ann"}, // the last person here comes first
        {{"", false, "Gone"}, "Carl"},  // ... while still a person
    };
    for (const auto &c : cases) {
        const LoginQuestion question = MakeLoginQuestion(db, c.settings, "sysuser");
        EXPECT_EQ(question.initialName, c.proposed) << c.settings.userName << "/" << c.settings.lastPersonHere;
        EXPECT_EQ(question.personNames, (std::vector<std::string>{"Carl", "Ann", "Bob"}));
    }

    // Two keepers: the first of them.
    ASSERT_TRUE(
        db.Connection().Execute("INSERT INTO owneddvd (personid, dvdid) VALUES (" + std::to_string(bob) + ", 1)"));
    const LoginQuestion two = MakeLoginQuestion(db, {}, "sysuser");
    EXPECT_EQ(two.initialName, "Bob");
    EXPECT_EQ(two.personNames, (std::vector<std::string>{"Bob", "Carl", "Ann"}));

    // Logging in makes the person this collection's last.
    LoginSettings settings;
    EXPECT_EQ(Login(settings, {{"ann", false}}), ann);
    EXPECT_EQ(settings.lastPersonHere, "ann");
}

TEST(PersonLoginNew, AnEmptyCollectionProposesTheSystemsUser)
{
    CTempDir dir;
    CQuillDatabase db;
    ASSERT_TRUE(CreateAndOpen(db, dir.File("x.dvd")));
    const LoginQuestion question = MakeLoginQuestion(db, {"", false, ""}, "sysuser");
    EXPECT_EQ(question.initialName, "sysuser");
    EXPECT_TRUE(question.personNames.empty());
}

TEST_F(PersonLogin, NewNameBecomesAPersonAndTheAnswerIsStored)
{
    LoginSettings settings{"", false};
    const long carl = Login(settings, {{"  Carl  ", true}});
    EXPECT_NE(carl, -1);
    EXPECT_NE(carl, ann);
    EXPECT_EQ(db.GetPersonName(carl), "Carl");
    EXPECT_EQ(db.GetCurrentPersonId(), carl);
    EXPECT_EQ(settings.userName, "Carl");
    EXPECT_TRUE(settings.rememberUser);

    // An existing person is found whatever the letter case, never added twice,
    // and an unticked box clears the remembered choice.
    settings.rememberUser = false;
    EXPECT_EQ(Login(settings, {{"BOB", false}}), bob);
    EXPECT_EQ(settings.userName, "BOB");
    EXPECT_FALSE(settings.rememberUser);
    EXPECT_EQ(db.Connection().QueryValue("SELECT count(*) FROM person").AsInt(-1), 3);
}

TEST_F(PersonLogin, EmptyAnswerAsksAgain)
{
    LoginSettings settings{"Zoe", false};
    EXPECT_EQ(Login(settings, {{"", true}, {" \t", true}, {"Bob", false}}), bob);
    EXPECT_EQ(asked.size(), 3u);
    EXPECT_EQ(settings.userName, "Bob");
    EXPECT_FALSE(settings.rememberUser);
    EXPECT_EQ(LoginName(" \t "), "");
}

// The question went with its window: the login ends without a person,
// asks nothing more and remembers nothing.
TEST_F(PersonLogin, AQuestionGoneWithItsWindowEndsTheLogin)
{
    LoginSettings settings{"Zoe", false};
    EXPECT_EQ(Login(settings, {{"Bob", true, true}}), -1);
    EXPECT_EQ(asked.size(), 1u);
    EXPECT_EQ(db.GetCurrentPersonId(), -1);
    EXPECT_EQ(settings.userName, "Zoe");
    EXPECT_FALSE(settings.rememberUser);
    EXPECT_TRUE(messages.log.empty());
}

TEST_F(PersonLogin, RefusedNewPersonIsReportedInsteadOfAskingForever)
{
    ASSERT_TRUE(db.Connection().Execute(
        "CREATE TRIGGER refuse BEFORE INSERT ON person BEGIN SELECT RAISE(ABORT, 'read only'); END"));
    LoginSettings settings{"", false};
    EXPECT_EQ(Login(settings, {{"Carl", true}}), -1);
    EXPECT_EQ(asked.size(), 1u);
    EXPECT_EQ(db.GetCurrentPersonId(), -1);
    EXPECT_EQ(settings.userName, ""); // nothing remembered from a failed login
    ASSERT_EQ(messages.log.size(), 1u);
    EXPECT_EQ(messages.log[0].text.rfind("Could not add Carl to the people of this collection.\n", 0), 0u);
    EXPECT_NE(messages.log[0].text.find("read only"), std::string::npos);
}

} // namespace
