/*
 * Keeps the permission, channels and notifications in one KitState, which the static calls change
 * and Save writes back as JSON. Start loads that state through ReadSchedule, delivers what is due
 * and hooks DeliverDue into the frame loop; Stop unhooks it and resets the state. DeliverDue
 * passes each due entry to Show, then moves a repeating one on with NextFireTime or marks it
 * delivered. RequestPermission answers from what is known, from the configuration or through a
 * dialog, and the last two end in Settle. Delivery needs a prior Start, since DeliverDue does
 * nothing without it.
 */
#include "platform/device/NotificationsKit.h"

#include <algorithm>
#include <ctime>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "platform/core/AppConfig.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/DamagedFile.h"
#include "platform/core/FrameLoop.h"
#include "platform/core/JsonLineLog.h"
#include "platform/core/JsonText.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/Resources.h"
#include "platform/core/WallClock.h"
#include "platform/device/DeferredBusNotificationPresenter.h"
#include "platform/device/NotificationPermissionDialog.h"
#include "platform/device/ToastNotificationPresenter.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Templates.h"
#include "platform/ui/Input.h"

namespace {

using Clock = std::chrono::system_clock;
// A repeat of exactly this length (86400 s) takes the calendar branch of NextFireTime. Other
// lengths, two days included, are counted in elapsed seconds.
constexpr std::chrono::seconds DAY{24 * 60 * 60};

// Everything the kit remembers during a run. Stop replaces it as a whole, so a new field is reset
// there unless it is carried over by hand, as launch is.
struct KitState {
    bool started = false;
    std::unique_ptr<INotificationPresenter> presenter;
    // The last settled answer. A block from the configuration and a pending request are laid over
    // it by CurrentPermission and not stored here.
    NotificationPermission permission = NotificationPermission::NotRequested;
    std::vector<NotificationChannel> channels;
    // Keyed by id, so an id has one entry at most, and saving, listing and delivery go in
    // ascending id order.
    std::map<int, ScheduledNotification> notifications;
    // Set only while a question is open; its presence is what makes CurrentPermission report
    // RequestPending.
    std::shared_ptr<PermissionRequest> request;
    Handle<NotificationPermissionDialog> dialog;
    std::optional<int> launch;
    // Zero means no hook is registered; Stop tests for that before removing it.
    int deliverHook = 0;
    int keyOwner = 0; // while the permission dialog holds the keyboard
};

KitState& S()
{
    static KitState state;
    return state;
}

// These spellings go into the schedule file and the log, and the table serves both directions. A
// changed name would make a permission saved earlier read back as NotRequested.
const std::pair<NotificationPermission, const char*> PERMISSION_NAMES[] = {
    {NotificationPermission::NotRequested, "NotRequested"},
    {NotificationPermission::RequestPending, "RequestPending"},
    {NotificationPermission::Allowed, "Allowed"},
    {NotificationPermission::Denied, "Denied"},
    {NotificationPermission::Blocked, "Blocked"},
};

const char* NameOf(NotificationPermission p)
{
    for (const auto& [value, name] : PERMISSION_NAMES) {
        if (value == p) {
            return name;
        }
    }
    return "NotRequested";
}

// Text that matches no name counts as NotRequested instead of failing the load, so the player can
// simply be asked again.
NotificationPermission PermissionOf(const std::string& text)
{
    for (const auto& [value, name] : PERMISSION_NAMES) {
        if (text == name) {
            return value;
        }
    }
    return NotificationPermission::NotRequested;
}

void Record(nlohmann::json entry) { JsonLineLog::Append(NotificationsKit::LOG_FILE, std::move(entry)); }

bool Blocked() { return AppConfig::GetBool("notifications.blocked", false); }

bool ChannelExists(const std::string& id)
{
    const auto& channels = S().channels;
    return std::any_of(channels.begin(), channels.end(), [&](const NotificationChannel& c) { return c.id == id; });
}

// The block from the configuration wins over a pending request, which in turn wins over the stored
// answer. The stored one stays untouched, so it is back in force once the block is lifted.
NotificationPermission CurrentPermission()
{
    if (Blocked()) {
        return NotificationPermission::Blocked;
    }
    auto& s = S();
    return s.request ? NotificationPermission::RequestPending : s.permission;
}

// The keys and the two state words must match what ScheduleReader::Notification accepts, or the
// next start treats the file as damaged.
nlohmann::json ToJson(const ScheduledNotification& s)
{
    nlohmann::json j = {
        {"id", s.id},
        {"channel", s.channel},
        {"title", s.notification.title},
        {"text", s.notification.text},
        {"fireTime", NotificationsKit::LocalText(s.notification.fireTime)},
        {"bigTextStyle", s.notification.bigTextStyle},
        {"largeIcon", s.notification.largeIcon},
        {"showTimestamp", s.notification.showTimestamp},
        {"state", s.state == NotificationState::Delivered ? "Delivered" : "Scheduled"},
        {"shownId", s.shownId},
    };
    // A notification without a repeat gets an explicit null, which the reader takes the same way
    // as a missing key.
    j["repeatSeconds"] = s.notification.repeatInterval ? nlohmann::json(s.notification.repeatInterval->count())
                                                       : nlohmann::json(nullptr);
    return j;
}

// The first fire time and the last one that the clock and the arithmetic below hold.
const Clock::time_point EARLIEST_FIRE = Clock::from_time_t(0);
const Clock::time_point LATEST_FIRE = Clock::from_time_t(7258118400); // 2200-01-01

// Checked access to the fields of the schedule file. Each helper throws with the place of the
// fault in front, as in "notifications[2].fireTime: missing", and Load puts that text in its log
// line.
class ScheduleReader {
public:
    [[noreturn]] static void Fail(const std::string& where, const std::string& problem)
    {
        throw std::runtime_error(where + ": " + problem);
    }

    static std::string Text(const nlohmann::json& j, const char* key, const std::string& where, bool required)
    {
        auto it = j.find(key);
        if (it == j.end()) {
            if (required) {
                Fail(where + "." + key, "missing");
            }
            return "";
        }
        if (!it->is_string()) {
            Fail(where + "." + key, "should be a text");
        }
        return it->get<std::string>();
    }

    // The fallback stands in only for a missing key; a value that is present but no whole number
    // in the range still throws. The range lets callers narrow the result, to int for instance,
    // without losing anything.
    static std::int64_t Number(const nlohmann::json& j, const char* key, const std::string& where,
        std::optional<std::int64_t> fallback, std::int64_t min, std::int64_t max)
    {
        auto it = j.find(key);
        if (it == j.end() && fallback) {
            return *fallback;
        }
        if (it == j.end()) {
            Fail(where + "." + key, "missing");
        }
        auto n = JsonText::Integer(*it, min, max);
        if (!n) {
            Fail(where + "." + key,
                "should be a whole number from " + std::to_string(min) + " to " + std::to_string(max) + ", not " +
                    it->dump().substr(0, 40));
        }
        return *n;
    }

    static bool Flag(const nlohmann::json& j, const char* key, const std::string& where)
    {
        auto it = j.find(key);
        if (it == j.end()) {
            return false;
        }
        if (!it->is_boolean()) {
            Fail(where + "." + key, "should be true or false");
        }
        return it->get<bool>();
    }

    static const nlohmann::json& List(const nlohmann::json& doc, const char* key)
    {
        // Static because the function returns a reference, which would dangle if it named a local
        // array.
        static const nlohmann::json EMPTY = nlohmann::json::array();
        auto it = doc.find(key);
        if (it == doc.end()) {
            return EMPTY;
        }
        if (!it->is_array()) {
            Fail(key, "should be a list");
        }
        return *it;
    }

    static ScheduledNotification Notification(const nlohmann::json& j, const std::string& where)
    {
        if (!j.is_object()) {
            Fail(where, "should be an object");
        }
        ScheduledNotification s;
        s.id = static_cast<int>(
            Number(j, "id", where, std::nullopt, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
        s.channel = Text(j, "channel", where, true);
        s.notification.title = Text(j, "title", where, true);
        s.notification.text = Text(j, "text", where, true);
        const std::string fireText = Text(j, "fireTime", where, true);
        auto fire = WallClock::ParseLocal(fireText);
        if (!fire) {
            // Only the first 40 characters are quoted, so a huge bad value cannot flood the log.
            Fail(where + ".fireTime", fireText.substr(0, 40) + " is not a local time");
        }
        if (*fire < EARLIEST_FIRE || *fire > LATEST_FIRE) {
            Fail(where + ".fireTime", fireText + " is before 1970 or past 2200");
        }
        s.notification.fireTime = *fire;
        if (j.contains("repeatSeconds") && !j["repeatSeconds"].is_null()) {
            s.notification.repeatInterval = std::chrono::seconds(
                Number(j, "repeatSeconds", where, std::nullopt, 1, NotificationsKit::MAX_REPEAT.count()));
        }
        s.notification.bigTextStyle = Flag(j, "bigTextStyle", where);
        s.notification.largeIcon = Text(j, "largeIcon", where, false);
        s.notification.showTimestamp = Flag(j, "showTimestamp", where);
        // An entry without a state counts as Scheduled, so it will still be delivered.
        const std::string state = j.contains("state") ? Text(j, "state", where, true) : "Scheduled";
        if (state != "Scheduled" && state != "Delivered") {
            Fail(where + ".state", "should be Scheduled or Delivered");
        }
        s.state = state == "Delivered" ? NotificationState::Delivered : NotificationState::Scheduled;
        s.shownId =
            static_cast<std::uint32_t>(Number(j, "shownId", where, 0, 0, std::numeric_limits<std::uint32_t>::max()));
        return s;
    }
};

// Writes the complete state after each change. Failures are logged and not thrown, so callers need
// no handling of their own.
void Save()
{
    auto& s = S();
    nlohmann::json doc;
    // A pending question cannot be resumed by the next run, so it is written as NotRequested and
    // may be asked again.
    doc["permission"] = NameOf(
        s.permission == NotificationPermission::RequestPending ? NotificationPermission::NotRequested : s.permission);
    doc["channels"] = nlohmann::json::array();
    for (const auto& c : s.channels) {
        doc["channels"].push_back(
            {{"id", c.id}, {"name", c.name}, {"description", c.description}, {"importance", c.importance}});
    }
    doc["notifications"] = nlohmann::json::array();
    for (const auto& [id, n] : s.notifications) {
        doc["notifications"].push_back(ToJson(n));
    }
    try {
        std::filesystem::create_directories(NotificationsKit::SchedulePath().parent_path());
        // The replace handler swaps invalid UTF-8 in a title or text for a replacement character.
        // With the default handler dump would throw, and one bad string would keep the whole
        // schedule from being saved.
        AtomicFile::Write(
            NotificationsKit::SchedulePath(), doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace));
    } catch (const std::exception& e) {
        // The schedule still holds for this run; the next start would miss it.
        Log::Error(std::string("The notification schedule was not saved: ") + e.what());
    }
}

// A damaged file is kept aside, not silently overwritten.
void Load()
{
    auto& s = S();
    const auto path = NotificationsKit::SchedulePath();
    std::error_code ec;
    // On a first run there is no file and the defaults of KitState stand. A failed check sets ec
    // and returns false, so it ends here too.
    if (!std::filesystem::exists(path, ec)) {
        return;
    }
    try {
        // The whole text is parsed and checked into a separate object before the state is touched,
        // so one malformed entry rejects the entire file.
        auto schedule = NotificationsKit::ReadSchedule(Resources::ReadFile(path, JsonText::MAX_FILE_BYTES));
        s.permission = schedule.permission;
        s.channels = std::move(schedule.channels);
        for (auto& n : schedule.notifications) {
            // If the file repeats an id, the later entry replaces the earlier one.
            s.notifications[n.id] = std::move(n);
        }
    } catch (const std::exception& e) {
        std::string kept;
        // A failed move has its own handler, so it only changes the wording of the log line and
        // the program still starts, with an empty schedule.
        try {
            kept = "kept as " + DamagedFile::MoveAside(path).string();
        } catch (const std::exception& moved) {
            kept = std::string("it could not be moved aside: ") + moved.what();
        }
        Log::Error("The notification schedule " + path.string() + " could not be read (" + e.what() + "); " + kept);
        s.permission = NotificationPermission::NotRequested;
        s.channels.clear();
        s.notifications.clear();
    }
}

// Ends a question: stores the answer, updates the request object that callers hold, then saves.
// The request leaves the state first, so from then on CurrentPermission reports the answer and not
// RequestPending.
void Settle(NotificationPermission answer)
{
    auto& s = S();
    s.permission = answer;
    auto request = std::move(s.request);
    s.request.reset();
    if (request) {
        request->Settle(answer);
    }
    Save();
    Record({{"call", "PermissionAnswered"}, {"permission", NameOf(answer)}});
}

// Presents one notification and keeps the presenter's id in n. It touches neither the state nor
// the fire time; DeliverDue moves those on afterwards, even when nothing was shown for lack of
// permission.
void Show(ScheduledNotification& n)
{
    auto& s = S();
    if (s.permission != NotificationPermission::Allowed || Blocked()) {
        Record({{"event", "NotShown"}, {"id", n.id}, {"reason", "no permission"}});
        return;
    }
    auto shown = s.presenter
        ? s.presenter->Show(n.shownId, n.notification.title, n.notification.text, n.notification.largeIcon)
        : std::nullopt;
    // The toast is excluded here because replacing a failed toast with another one would gain
    // nothing. The switch lasts until the next Start, as the new presenter takes the old one's
    // place.
    if (!shown && s.presenter && s.presenter->Kind() != "toast") {
        // The desktop's service went away: fall back to the program's own toast.
        Log::Warning("Notifications fall back to the in-app toast");
        s.presenter = std::make_unique<ToastNotificationPresenter>();
        // Passes 0 and not n.shownId, since the old id was given out by the presenter just
        // dropped.
        shown = s.presenter->Show(0, n.notification.title, n.notification.text, n.notification.largeIcon);
    }
    // Zero stands for nothing on screen; CancelNotification relies on that to decide whether there
    // is something to close.
    n.shownId = shown.value_or(0);
    Record({{"event", "Delivered"}, {"id", n.id}, {"title", n.notification.title},
        {"via", s.presenter ? s.presenter->Kind() : "none"}, {"shown", shown.has_value()}});
}

// Shared by SendNotification and UpdateScheduledNotification, which differ only in the call name
// logged. So sending an existing id replaces it, and updating an unknown id creates it.
void Store(const LocalNotification& notification, const std::string& channelId, int id, const char* call)
{
    auto& s = S();
    nlohmann::json entry = {{"call", call}, {"id", id}, {"channel", channelId}, {"title", notification.title},
        {"fireTime", NotificationsKit::LocalText(notification.fireTime)}};
    entry["repeatSeconds"] =
        notification.repeatInterval ? nlohmann::json(notification.repeatInterval->count()) : nlohmann::json(nullptr);
    // A refusal returns before the map is touched, so an earlier notification with the same id
    // keeps its old content and time.
    if (!ChannelExists(channelId)) {
        entry["refused"] = "no such channel";
        Record(entry);
        Log::Error("Notification " + std::to_string(id) + " refused: channel \"" + channelId + "\" does not exist");
        return;
    }
    Record(entry);
    // Creates the entry or reuses the one there. Setting it to Scheduled arms a delivered id
    // again, while shownId is left alone so that CancelNotification can still close what is on
    // screen.
    auto& n = s.notifications[id];
    n.id = id;
    n.channel = channelId;
    n.notification = notification;
    n.state = NotificationState::Scheduled;
    Save();
}

} // namespace

std::filesystem::path NotificationsKit::SchedulePath()
{
    return Paths::PersistentDataPath() / "notifications" / "schedule.json";
}

// Channels and notifications may be missing and then count as empty lists. The first bad field
// throws, so a caller gets either a fully checked schedule or none.
NotificationSchedule NotificationsKit::ReadSchedule(std::string_view text)
{
    const auto doc = JsonText::Parse(text);
    if (!doc.is_object()) {
        throw std::runtime_error("the schedule should be an object");
    }
    NotificationSchedule schedule;
    schedule.permission = PermissionOf(ScheduleReader::Text(doc, "permission", "schedule", false));
    const auto& channels = ScheduleReader::List(doc, "channels");
    for (std::size_t i = 0; i < channels.size(); ++i) {
        const std::string where = "channels[" + std::to_string(i) + "]";
        const auto& c = channels[i];
        if (!c.is_object()) {
            ScheduleReader::Fail(where, "should be an object");
        }
        schedule.channels.push_back({ScheduleReader::Text(c, "id", where, true),
            ScheduleReader::Text(c, "name", where, false), ScheduleReader::Text(c, "description", where, false),
            static_cast<int>(ScheduleReader::Number(
                c, "importance", where, 3, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()))});
    }
    const auto& notifications = ScheduleReader::List(doc, "notifications");
    for (std::size_t i = 0; i < notifications.size(); ++i) {
        schedule.notifications.push_back(
            ScheduleReader::Notification(notifications[i], "notifications[" + std::to_string(i) + "]"));
    }
    return schedule;
}

std::optional<Clock::time_point> NotificationsKit::NextFireTime(
    Clock::time_point fire, std::chrono::seconds repeat, Clock::time_point now)
{
    // A zero repeat would divide by zero further down, so it is turned away here together with
    // negative and overlong ones.
    if (repeat.count() <= 0 || repeat > MAX_REPEAT) {
        return std::nullopt;
    }
    if (fire > now) {
        return fire;
    }
    if (repeat == DAY) {
        // The fire time's wall time on today's date, else on tomorrow's.
        const std::time_t fireT = Clock::to_time_t(fire);
        const std::time_t nowT = Clock::to_time_t(now);
        std::tm f{};
        std::tm n{};
        localtime_r(&fireT, &f);
        localtime_r(&nowT, &n);
        // With a fire time of 2 March 07:00 and now at 5 March 09:30, the first pass gives 5 March
        // 07:00, which is past, and the second gives 6 March 07:00. If now were 05:00, the first
        // pass would already do.
        for (int days = 0; days < 2; ++days) {
            std::tm c = n;
            // May run past the end of the month; mktime normalises it, so 32 January becomes 1
            // February.
            c.tm_mday += days;
            c.tm_hour = f.tm_hour;
            c.tm_min = f.tm_min;
            c.tm_sec = f.tm_sec;
            // Lets mktime work out whether summer time holds on that date. Keeping today's flag
            // could shift the result by an hour on the day the clocks change.
            c.tm_isdst = -1;
            const std::time_t t = std::mktime(&c);
            if (t != static_cast<std::time_t>(-1) && Clock::from_time_t(t) > now) {
                return Clock::from_time_t(t);
            }
        }
        return std::nullopt;
    }
    // Whole seconds: the kit's times never carry fractions.
    const auto elapsed = std::chrono::duration_cast<std::chrono::seconds>(now - fire).count();
    // The extra step makes the result strictly later than now. With a fire time of 10:00, a repeat
    // of 900 s and now at 10:40, elapsed is 2400, so steps is 2 + 1 = 3 and the result is 10:45.
    // At exactly 10:30 elapsed is 1800, steps is again 3, and the result is 10:45, not 10:30.
    const std::int64_t steps = elapsed / repeat.count() + 1;
    std::int64_t ahead = 0;
    std::int64_t at = 0;
    // Both operations are checked because signed overflow is undefined in C++. A result past
    // LATEST_FIRE is dropped as well, since ReadSchedule would reject it at the next start.
    if (__builtin_mul_overflow(steps, static_cast<std::int64_t>(repeat.count()), &ahead) ||
        __builtin_add_overflow(static_cast<std::int64_t>(Clock::to_time_t(fire)), ahead, &at) ||
        at > Clock::to_time_t(LATEST_FIRE)) {
        return std::nullopt;
    }
    return Clock::from_time_t(at);
}

std::string NotificationsKit::LocalText(Clock::time_point time)
{
    std::time_t t = Clock::to_time_t(time);
    std::tm tm{};
    localtime_r(&t, &tm);
    // The text takes 19 characters and the terminator for a four-digit year, so 32 bytes are
    // enough.
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y-%m-%dT%H:%M:%S", &tm);
    return buffer;
}

std::unique_ptr<INotificationPresenter> NotificationsKit::OpenPresenter(bool headless)
{
    const std::string choice = AppConfig::GetString("notifications.presenter", "auto");
    // A misspelt value stops here instead of quietly acting as auto.
    if (choice != "auto" && choice != "bus" && choice != "toast") {
        throw std::runtime_error(
            "the configuration value notifications.presenter should be auto, bus or toast, not \"" + choice + "\"");
    }
    // Headless runs stay off the desktop unless asked.
    if (choice == "bus" || (choice == "auto" && !headless)) {
        // Should this presenter fail to show something later, Show changes over to the toast.
        return std::make_unique<DeferredBusNotificationPresenter>();
    }
    return std::make_unique<ToastNotificationPresenter>();
}

void NotificationsKit::Start(std::unique_ptr<INotificationPresenter> presenter)
{
    // Clears an earlier run first, so a second Start does not leave two delivery hooks behind.
    Stop();
    auto& s = S();
    s.presenter = std::move(presenter);
    const std::string answer = AppConfig::GetString("notifications.permissionAnswer");
    // Checked at the start because RequestPermission treats any set value other than "allow" as a
    // denial.
    if (!answer.empty() && answer != "allow" && answer != "deny") {
        throw std::runtime_error(
            "the configuration value notifications.permissionAnswer should be allow, deny or empty, not \"" + answer +
            "\"");
    }
    Load();
    // Must come before DeliverDue, which returns at once while this is false.
    s.started = true;
    Record({{"call", "Start"}, {"presenter", s.presenter ? s.presenter->Kind() : "none"},
        {"permission", NameOf(s.permission)}, {"scheduled", s.notifications.size()}});
    DeliverDue();
    s.deliverHook = FrameLoop::AddHook(FramePhase::Timers, [] { DeliverDue(); });
}

// Does not save, as each change was already written when it happened. It may be called without a
// Start, since both ids are then zero.
void NotificationsKit::Stop()
{
    auto& s = S();
    if (s.deliverHook) {
        FrameLoop::RemoveHook(s.deliverHook);
    }
    if (s.keyOwner) {
        Input::RemoveKeyOwner(s.keyOwner);
    }
    // The launch id can be set before Start, and Start calls Stop, so without this copy it would
    // be lost before GetLastIntent could return it.
    auto launch = s.launch;
    s = KitState();
    s.launch = launch;
}

NotificationPermission NotificationsKit::GetPermission()
{
    const auto permission = CurrentPermission();
    Record({{"call", "GetPermission"}, {"permission", NameOf(permission)}});
    return permission;
}

// Returns a request that is either settled already or changes when Settle runs; callers poll it. A
// stored denial does not end the matter here: only Allowed and Blocked return early, so a denied
// player is asked again.
std::shared_ptr<PermissionRequest> NotificationsKit::RequestPermission()
{
    auto& s = S();
    Record({{"call", "RequestPermission"}});
    const auto now = CurrentPermission();
    if (now == NotificationPermission::Blocked || now == NotificationPermission::Allowed) {
        Record({{"call", "PermissionAnswered"}, {"permission", NameOf(now)}});
        return std::make_shared<PermissionRequest>(now);
    }
    // Calls made while a question is open share its request, so there is one dialog and one answer
    // for them all.
    if (s.request) {
        return s.request;
    }
    auto request = std::make_shared<PermissionRequest>();
    const std::string answer = AppConfig::GetString("notifications.permissionAnswer");
    if (!answer.empty()) {
        s.request = request;
        const auto preset = answer == "allow" ? NotificationPermission::Allowed : NotificationPermission::Denied;
        // A real desktop answers later, never within the call.
        FrameLoop::OnNextFrame([request, preset] {
            // If Stop or a newer request came in between, this one is no longer current and its
            // answer must not overwrite the state.
            if (S().request == request) {
                Settle(preset);
            }
        });
        return request;
    }
    GameObject* root = Templates::Instantiate(NotificationPermissionDialog::TEMPLATE);
    // Keeps the open question alive when the program loads another scene.
    GameObject::DontDestroyOnLoad(root);
    auto* dialog = root->GetComponent<NotificationPermissionDialog>();
    if (!dialog) {
        // Takes the useless dialog down before throwing. The request is stored only after this
        // check, so a failure leaves nothing pending and a later call can try again.
        GameObject::Destroy(root);
        throw std::runtime_error(
            std::string(NotificationPermissionDialog::TEMPLATE) + " has no NotificationPermissionDialog component");
    }
    s.request = request;
    s.dialog = dialog;
    // A system dialog owns the keyboard: back means deny, and the game hears no key.
    s.keyOwner = Input::AddKeyOwner([](Key key) {
        auto& k = S();
        if (!k.dialog) {
            return false;
        }
        if (key == Key::Back) {
            k.dialog->Answer(false);
        }
        return true;
    });
    dialog->SetOnAnswer([request](bool allowed) {
        // The dialog handle and the key owner are given up before the answer is settled, so the
        // keyboard is free by the time the permission changes.
        auto& k = S();
        k.dialog.Reset();
        Input::RemoveKeyOwner(k.keyOwner);
        k.keyOwner = 0;
        if (k.request == request) {
            Settle(allowed ? NotificationPermission::Allowed : NotificationPermission::Denied);
        }
    });
    return request;
}

void NotificationsKit::RegisterChannel(const NotificationChannel& channel)
{
    auto& s = S();
    Record({{"call", "RegisterChannel"}, {"id", channel.id}, {"name", channel.name},
        {"description", channel.description}, {"importance", channel.importance}});
    // A known id is overwritten in place, so a program that registers its channels on each run
    // does not pile up duplicates.
    for (auto& c : s.channels) {
        if (c.id == channel.id) {
            c = channel;
            Save();
            return;
        }
    }
    s.channels.push_back(channel);
    Save();
}

bool NotificationsKit::HasChannel(const std::string& channelId)
{
    const bool found = ChannelExists(channelId);
    Record({{"call", "HasChannel"}, {"id", channelId}, {"found", found}});
    return found;
}

// A repeating notification stays Scheduled after it was shown, because DeliverDue only moves its
// time. Unknown covers ids never stored, refused or cancelled.
NotificationState NotificationsKit::CheckScheduledNotificationStatus(int id)
{
    auto& s = S();
    auto it = s.notifications.find(id);
    auto state = it == s.notifications.end() ? NotificationState::Unknown : it->second.state;
    Record({{"call", "CheckScheduledNotificationStatus"}, {"id", id},
        {"state",
            state == NotificationState::Unknown         ? "Unknown"
                : state == NotificationState::Scheduled ? "Scheduled"
                                                        : "Delivered"}});
    return state;
}

void NotificationsKit::SendNotification(const LocalNotification& notification, const std::string& channelId, int id)
{
    Store(notification, channelId, id, "SendNotification");
}

void NotificationsKit::UpdateScheduledNotification(
    int id, const LocalNotification& notification, const std::string& channelId)
{
    Store(notification, channelId, id, "UpdateScheduledNotification");
}

void NotificationsKit::CancelNotification(int id)
{
    auto& s = S();
    Record({{"call", "CancelNotification"}, {"id", id}});
    auto it = s.notifications.find(id);
    if (it == s.notifications.end()) {
        return;
    }
    // Closing has to come before the erase, which ends the life of the entry holding shownId.
    if (it->second.shownId != 0 && s.presenter) {
        s.presenter->Close(it->second.shownId);
    }
    s.notifications.erase(it);
    Save();
}

// Returns copies of all stored entries in id order, delivered ones included, so a caller who wants
// the outstanding ones must look at the state.
std::vector<ScheduledNotification> NotificationsKit::Scheduled()
{
    std::vector<ScheduledNotification> out;
    for (const auto& [id, n] : S().notifications) {
        out.push_back(n);
    }
    return out;
}

void NotificationsKit::SetLaunchNotification(std::optional<int> id) { S().launch = id; }

// Reading does not clear the id, so repeated calls give the same answer until
// SetLaunchNotification changes it.
std::optional<int> NotificationsKit::GetLastIntent()
{
    auto launch = S().launch;
    Record({{"call", "GetLastIntent"}, {"id", launch ? nlohmann::json(*launch) : nlohmann::json(nullptr)}});
    return launch;
}

void NotificationsKit::DeliverDue()
{
    auto& s = S();
    if (!s.started) {
        return;
    }
    // Read once, so all entries of a pass are measured against the same moment.
    const auto now = WallClock::Now();
    bool changed = false;
    for (auto& [id, n] : s.notifications) {
        // A time equal to now is already due. Delivered entries stay in the map for status queries
        // and are skipped here.
        if (n.state != NotificationState::Scheduled || n.notification.fireTime > now) {
            continue;
        }
        Show(n);
        changed = true;
        // A repeat of zero or less counts as no repeat, since it could never lead to a later time.
        if (!n.notification.repeatInterval || n.notification.repeatInterval->count() <= 0) {
            n.state = NotificationState::Delivered;
            continue;
        }
        // Missed repeats are not made up: the next one is the first still to come.
        if (auto next = NextFireTime(n.notification.fireTime, *n.notification.repeatInterval, now)) {
            // The new time is strictly after now, so the entry waits for a later pass. An hourly
            // one that missed five showings appears once and then carries on.
            n.notification.fireTime = *next;
        } else {
            // With no next time to be told, the entry ends like a single one instead of falling
            // due again on the next frame.
            n.state = NotificationState::Delivered;
        }
    }
    // The file is written at most once per pass, and not at all on the many frames where nothing
    // was due.
    if (changed) {
        Save();
    }
}
