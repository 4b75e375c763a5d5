// One game process that plays one session and uploads its boards, for the tests that
// need players on several machines: score-uploader DATA_DIR NICKNAME POINTS.
// The backend and its connection come from the environment, as for the game.
#include <cstdlib>
#include <iostream>
#include <string>

#include "app/ProgramIdentity.h"
#include "data/SQLiteDefault.h"
#include "data/TableScore.h"
#include "data/TableSession.h"
#include "data/TableUser.h"
#include "frame/ServiceManager.h"
#include "frame/UtilityService.h"
#include "localisation/LanguageSettingStub.h"
#include "localisation/LocalizeManager.h"
#include "online/LeaderboardService.h"
#include "platform/core/FrameLoop.h"
#include "platform/core/MainThreadQueue.h"
#include "platform/core/Paths.h"

// The exit status tells the caller what happened: 2 for a wrong argument count, 1 for a failure or
// an upload that ran out of time, 0 when all three boards are done. Only the document id goes to
// standard output; errors go to standard error, so the id can be read alone.
int main(int argc, char** argv)
{
    if (argc != 4) {
        std::cerr << "usage: score-uploader DATA_DIR NICKNAME POINTS\n";
        return 2;
    }
    try {
        ProgramIdentity::HandIn();
        Paths::SetPersistentDataPath(argv[1]);
        MainThreadQueue::SetMainThread();
        FrameLoop::UseVirtualClock();
        LocalizeManager::SetNowSetting(std::make_shared<LanguageSettingStub>(EnumLanguageSetting::English));
        const DateTime day(2024, 3, 5, 10, 0);
        // The same fixed day dates the score row and the session and is passed to each upload, so
        // the result does not depend on when the process runs.
        DateTime::SetNowForTests(day);
        SQLiteDefault::Initialize();
        ServiceManager::Register<IUtilityService, UtilityService>();
        ServiceManager::Register<ILeaderboardService, LeaderboardService>();

        // An UPDATE adds no row, so this relies on a user with Id 1 being in the table by now.
        SQLiteDefault::db()->Execute("UPDATE UserTable SET Nickname=? WHERE Id=1", {SQLiteValue(std::string(argv[2]))});
        TableScore row;
        // Text that is no number makes stof throw, which ends in the catch below with status 1.
        row.Score = std::stof(argv[3]);
        row.Percentage = 50;
        row.NLevel = 3;
        row.CreatedAtDate = day.Date();
        row.CreatedAtDateTime = day;
        SQLiteDefault::db()->Insert(row);
        TableSession session;
        session.Session = 1;
        session.CreatedAtDate = day.Date();
        SQLiteDefault::db()->Insert(session);

        auto leaderboard = ServiceManager::Resolve<ILeaderboardService>();
        for (auto period : {PeriodType::Daily, PeriodType::Weekly, PeriodType::AllTime}) {
            auto upload = leaderboard->SetScore(period, day, "LeaderboardData.SetLeaderboardData");
            // Each upload is driven to its end by running frames here before the next period
            // starts, so the three never overlap.
            if (!FrameLoop::RunUntil([&] { return upload.IsCompleted(); }, 60 * 60)) {
                std::cerr << "the upload never finished\n";
                return 1;
            }
            // The value is dropped, but an exception thrown here would reach the catch and keep
            // the id from being printed.
            upload.Result();
        }
        std::cout << TableUser::Read().DocumentId << "\n";
        SQLiteDefault::CloseForTests();
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "the upload failed: " << e.what() << "\n";
        return 1;
    }
}
