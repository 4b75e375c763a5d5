/*
 * Sets up what the online tests run on: the constructor pins the language and the local clock,
 * opens the SQLite store, registers the services and resolves the leaderboard, and the destructor
 * lets go of the clock and the store. The static helpers write rows straight into that store, so a
 * test can lay down scores, sessions and a nickname before it calls a service. Period and StoredIn
 * reach the same Leaderboard collection from two sides, the client's reference and the embedded
 * backend.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/SQLiteDefault.h"
#include "data/TableKeyValue.h"
#include "data/TableScore.h"
#include "data/TableSession.h"
#include "data/TableSetting.h"
#include "data/TableUser.h"
#include "frame/ServiceManager.h"
#include "frame/UtilityService.h"
#include "localisation/LanguageSettingStub.h"
#include "localisation/LocalizeManager.h"
#include "online/FirestoreService.h"
#include "online/LeaderboardService.h"
#include "tests/support/cloud/OnlineTestEnvironment.h"

// A fresh local store and an embedded document database in the test's data folder,
// with the services the online parts resolve.
class OnlineFixture : public ::testing::Test {
protected:
    using Env = OnlineTestEnvironment;

    OnlineFixture()
    {
        LocalizeManager::SetNowSetting(std::make_shared<LanguageSettingStub>(EnumLanguageSetting::English));
        // The local clock stands at 09:30 on 5 March 2024, so results dated by it are the same on
        // every run.
        DateTime::SetNowForTests(DateTime(2024, 3, 5, 9, 30));
        SQLiteDefault::Initialize();
        ServiceManager::Register<IFirestoreService, FirestoreService>();
        ServiceManager::Register<IUtilityService, UtilityService>();
        ServiceManager::Register<ILeaderboardService, LeaderboardService>();
        // Resolving comes last because it needs the registration above.
        leaderboard = ServiceManager::Resolve<ILeaderboardService>();
    }
    ~OnlineFixture() override
    {
        // The clock override is static state; without this it would carry over into the next test
        // in the process.
        DateTime::SetNowForTests(std::nullopt);
        SQLiteDefault::CloseForTests();
    }

    // The percentage is stored as given, not worked out: the default 55 is the mean of the default
    // 50 and 60, so a test that changes one of those passes its own percentage if the mean should
    // still hold.
    static void AddScore(
        const DateTime& day, float points, int nlevel = 3, float sound = 50, float position = 60, float percentage = 55)
    {
        TableScore row;
        row.Score = points;
        row.Percentage = percentage;
        row.SoundPercentage = sound;
        row.PositionPercentage = position;
        row.NLevel = nlevel;
        row.Duration = 30;
        row.Interval = 2;
        row.CreatedAtDate = day.Date();
        row.CreatedAtDateTime = day;
        SQLiteDefault::db()->Insert(row);
    }
    static void AddSessions(const DateTime& day, int sessions)
    {
        TableSession row;
        row.Session = sessions;
        row.CreatedAtDate = day.Date();
        SQLiteDefault::db()->Insert(row);
    }
    static void SetNickname(const std::string& nickname)
    {
        SQLiteDefault::db()->Execute("UPDATE UserTable SET Nickname=? WHERE Id=1", {SQLiteValue(nickname)});
    }
    // Needs the user row with Id 1 to exist, as the found row is dereferenced directly.
    static std::string StoredDocumentId() { return SQLiteDefault::db()->FindFirst<TableUser>({{"Id", 1}})->DocumentId; }
    CollectionReference Period(const std::string& type, const std::string& key)
    {
        return env.database->Collection("Leaderboard").Document(type).Collection(key);
    }
    std::vector<StoredDocument> StoredIn(const std::string& type, const std::string& key)
    {
        return env.embedded->QueryDescending("Leaderboard/" + type + "/" + key, "Session", 1000);
    }

    // Declared before the leaderboard, so it is built first and destroyed last.
    Env env;
    std::shared_ptr<ILeaderboardService> leaderboard;
};
