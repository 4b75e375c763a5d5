#pragma once

#include <filesystem>
#include <mutex>
#include <string>

#include "data/SQLiteConnection.h"
#include "platform/core/Task.h"

// The local store: the main database "main.db" and the local copy of the packaged
// static database, both in "database" under the persistent data folder. The first
// use of either connection sets the store up, once per process, on the main thread.
class SQLiteDefault {
public:
    static inline const std::string INITIALIZE_COUNTER = "additional_counter";
    static constexpr int INITIALIZE_VERSION_DEFAULT = 0;
    static constexpr int INITIALIZE_VERSION_NEXT = 7;

    // Makes sure the set-up has run. A set-up that failed throws its error again.
    static void Initialize();

    // The main connection (sets the store up on first use).
    static SQLiteConnection* db();
    // The static connection, or nullptr until its copy has finished, and for the
    // whole process when the copy failed.
    static SQLiteConnection* dbStatic();

    // Held by every statement on the main connection and every table cache access.
    static std::recursive_mutex& Mutex();

    static std::filesystem::path dbFolder();
    static std::filesystem::path mainDb();
    static std::filesystem::path mainDbStatic();
    static std::filesystem::path mainDbStaticStreaming();

    // The start branches and numbered migrations, run by the set-up.
    static void InitializeMainDb();
    static void InitializeExisting();
    static void InitializeEmpty();
    static void InitializeMainDb(int counter, int next);
    static void InitializeMainDb(int current);
    static void Initialize1();
    static void Initialize2();
    static void Initialize4();
    static void Initialize5();
    static void Initialize6();
    static void Initialize7();

    // Closes both connections and forgets the caches, so that the next use sets the
    // store up again as a new process would (tests).
    static void CloseForTests();

private:
    static void SetUp();
    static Task<void> CopyStaticDatabase(unsigned generation);
};
