/*
 * Boots the app to home with a seeded session total and reminder keys, then checks which reminder
 * prompt opens, what is written back to the keys and how many show events were sent. Seed() turns
 * a case into the store's tables, Shown() reads the open prompt from the popup manager, and
 * ReturnHome() shows home again to prove that the same total prompts once. A last test declines
 * the first prompt by its button and looks for a later one at that total.
 */
#include <gtest/gtest.h>

#include "frame/PopupManager.h"
#include "reminders/PopupRemindFirst.h"
#include "reminders/PopupRemindSubsequent.h"
#include "tests/home/HomeFixture.h"

using namespace home;

namespace {

enum class Prompt {
    None,
    First,
    Later
};

struct RemindCase {
    const char* name;
    const char* status;
    const char* firstDone;
    const char* lastTotal;
    int total;
    Prompt shown;
};

// An empty value leaves its key out of the store, and with no keys at all KeyValueTable is left
// out too. FirstDueLate, for example, seeds a status of Disabled and a first flag of False but no
// last total. The name and the expected prompt are not read here.
std::string Seed(const RemindCase& c)
{
    std::string keys;
    auto add = [&keys](const char* key, const char* value) {
        if (*value) {
            keys += std::string(keys.empty() ? "" : ", ") + R"({"Key": ")" + key + R"(", "Value": ")" + value + R"("})";
        }
    };
    add("remind_notification_status", c.status);
    add("remind_notification_home_first", c.firstDone);
    add("remind_notification_home_subsequent", c.lastTotal);
    std::string tables =
        R"("SessionTable": [{"CreatedAtDate": {"$date": "today"}, "Session": )" + std::to_string(c.total) + "}]";
    if (!keys.empty()) {
        tables += R"(, "KeyValueTable": [)" + keys + "]";
    }
    return Answered("", tables);
}

class Reminders : public HomeFixture, public testing::WithParamInterface<RemindCase> {
protected:
    static Prompt Shown()
    {
        const bool first = PopupManager::Instance()->IsOpen(PopupRemindFirst::TEMPLATE_NAME);
        const bool later = PopupManager::Instance()->IsOpen(PopupRemindSubsequent::TEMPLATE_NAME);
        EXPECT_FALSE(first && later);
        return first ? Prompt::First : later ? Prompt::Later : Prompt::None;
    }
    // The player comes back to home, as from a result screen.
    void ReturnHome()
    {
        PopupManager::Hide();
        ScreenManager::Instance()->ShowScreen(ScreenName::Home);
        app->RunFor(0.2);
    }
};

TEST_P(Reminders, APromptAtTheSetTotalsOnlyOncePerTotal)
{
    const auto& c = GetParam();
    BootToHome(Seed(c));
    EXPECT_EQ(Shown(), c.shown);
    EXPECT_EQ(CountSent("remind_popup_show"), c.shown == Prompt::None ? 0 : 1);
    if (c.shown != Prompt::None) {
        EXPECT_EQ(Key(KeyName::RemindNotificationHomeFirst), "True");
        EXPECT_EQ(Key(KeyName::RemindNotificationHomeSubsequent), std::to_string(c.total));
    } else {
        // With no prompt the keys must stand as seeded; in Five, by contrast, the last total moves
        // from 2 to 5.
        EXPECT_EQ(Key(KeyName::RemindNotificationHomeFirst), c.firstDone);
        EXPECT_EQ(Key(KeyName::RemindNotificationHomeSubsequent), c.lastTotal);
    }
    // Declined or not, the same total brings no prompt again.
    ReturnHome();
    EXPECT_EQ(Shown(), Prompt::None);
    EXPECT_EQ(CountSent("remind_popup_show"), c.shown == Prompt::None ? 0 : 1);
}

// Five and Six both start from a last total of 2, yet 5 prompts and 6 does not, so passing the
// last total is not enough. An Enabled status silences totals 2 and 5, which prompt in TwoSessions
// and Five.
INSTANTIATE_TEST_SUITE_P(Totals, Reminders,
    testing::Values(RemindCase{"NoSessions", "", "False", "0", 0, Prompt::None},
        RemindCase{"OneSession", "", "False", "0", 1, Prompt::None},
        RemindCase{"TwoSessions", "", "False", "0", 2, Prompt::First},
        RemindCase{"FirstDueLate", "Disabled", "False", "", 7, Prompt::First},
        RemindCase{"FirstShownAt2", "", "True", "2", 2, Prompt::None},
        RemindCase{"Five", "", "True", "2", 5, Prompt::Later}, RemindCase{"Six", "", "True", "2", 6, Prompt::None},
        RemindCase{"Eight", "Disabled", "True", "5", 8, Prompt::Later},
        RemindCase{"Eleven", "", "True", "5", 11, Prompt::Later},
        RemindCase{"OnFirst", "Enabled", "False", "0", 2, Prompt::None},
        RemindCase{"OnLater", "Enabled", "True", "2", 5, Prompt::None}),
    [](const testing::TestParamInfo<RemindCase>& info) { return std::string(info.param.name); });

TEST_F(HomeFixture, ADeclinedFirstPromptDoesNotComeBackAsALaterOneAtTheSameTotal)
{
    // Five sessions is a total that brings the later prompt once the first is done, so the total
    // stored with the first prompt is what must hold it back.
    BootToHome(Seed({"", "", "False", "0", 5, Prompt::First}));
    ASSERT_TRUE(PopupManager::Instance()->IsOpen(PopupRemindFirst::TEMPLATE_NAME));
    ASSERT_TRUE(app->Tap("PopupCanvas/PopupRemindFirst/Panel/NoButton"));
    app->RunFor(0.2);
    EXPECT_FALSE(app->Find("PopupCanvas/PopupRemindFirst"));
    ScreenManager::Instance()->ShowScreen(ScreenName::Home);
    app->RunFor(0.2);
    EXPECT_FALSE(PopupManager::Instance()->IsOpen(PopupRemindSubsequent::TEMPLATE_NAME));
    EXPECT_EQ(CountSent("remind_popup_show"), 1);
}

} // namespace
