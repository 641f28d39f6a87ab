// The tests' private PostgreSQL server (started by the ctest fixture
// "pgserver", see pg_test_server.sh) and the engine the collection tests
// run on.
//
// The collection tests run twice from ctest: on files, and with
// QUILL_TEST_ENGINE=postgresql on the server, where every collection a test
// makes (CreateAndOpen, TestCollectionAddress) is a fresh database of its own.
#pragma once

#include <string>

// The address of the server's maintenance database, or empty when no
// server runs (QUILL_TEST_PG_ADDRESS, else the fixture's address file).
std::string TestServerAddress();

// Whether this run keeps its collections on the server.
bool TestsOnServer();

// The address a test's collection has for a file path: the path itself on
// files; on the server, a database of its own for each path (made empty
// the first time), dropped when the program ends.
std::string TestCollectionAddress(const std::string &path);

// On the server: a new database holding a new collection, as
// CQuillDatabase::CreateCollection makes one, taken by `path` from then on
// (TestCollectionAddress); empty with the reason in `error` when it cannot
// be made. On files: the path.
std::string NewTestCollection(const std::string &path, std::string *error = nullptr);

// A new collection on the server, whatever engine the run is on.
std::string NewServerCollection(std::string *error = nullptr);

// A new, empty database on the server for one test; its address, or empty
// (with the reason in `error`) when it cannot be made.
std::string MakeServerDatabase(std::string *error = nullptr);

// Skips the test on the server: what it checks belongs to files alone.
#define SKIP_ON_SERVER(why)                                                                                            \
    do {                                                                                                               \
        if (TestsOnServer())                                                                                           \
            GTEST_SKIP() << "files only: " << why;                                                                     \
    } while (0)
