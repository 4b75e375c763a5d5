#include "platform/device/NotificationsKit.h"

#include <algorithm>
#include <ctime>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "platform/core/AppConfig.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/FrameLoop.h"
#include "platform/core/JsonLineLog.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/WallClock.h"
#include "platform/device/DbusNotificationPresenter.h"
#include "platform/device/NotificationPermissionDialog.h"
#include "platform/device/ToastNotificationPresenter.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Templates.h"
#include "platform/ui/Input.h"

namespace {

using Clock = std::chrono::system_clock;
constexpr std::chrono::seconds DAY{24 * 60 * 60};

struct KitState {
    bool started = false;
    std::unique_ptr<INotificationPresenter> presenter;
    NotificationPermission permission = NotificationPermission::NotRequested;
    std::vector<NotificationChannel> channels;
    std::map<int, ScheduledNotification> notifications;
    std::shared_ptr<PermissionRequest> request;
    Handle<NotificationPermissionDialog> dialog;
    std::optional<int> launch;
    int deliverHook = 0;
    int keyOwner = 0; // while the permission dialog holds the keyboard
};

KitState& S()
{
    static KitState state;
    return state;
}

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

NotificationPermission CurrentPermission()
{
    if (Blocked()) {
        return NotificationPermission::Blocked;
    }
    auto& s = S();
    return s.request ? NotificationPermission::RequestPending : s.permission;
}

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
    j["repeatSeconds"] = s.notification.repeatInterval ? nlohmann::json(s.notification.repeatInterval->count())
                                                       : nlohmann::json(nullptr);
    return j;
}

ScheduledNotification FromJson(const nlohmann::json& j)
{
    ScheduledNotification s;
    s.id = j.at("id").get<int>();
    s.channel = j.at("channel").get<std::string>();
    s.notification.title = j.at("title").get<std::string>();
    s.notification.text = j.at("text").get<std::string>();
    auto fire = WallClock::ParseLocal(j.at("fireTime").get<std::string>());
    if (!fire) {
        throw std::runtime_error("fire time " + j.at("fireTime").get<std::string>() + " is not a local time");
    }
    s.notification.fireTime = *fire;
    if (j.contains("repeatSeconds") && !j["repeatSeconds"].is_null()) {
        s.notification.repeatInterval = std::chrono::seconds(j["repeatSeconds"].get<long long>());
    }
    s.notification.bigTextStyle = j.value("bigTextStyle", false);
    s.notification.largeIcon = j.value("largeIcon", "");
    s.notification.showTimestamp = j.value("showTimestamp", false);
    s.state =
        j.value("state", "Scheduled") == "Delivered" ? NotificationState::Delivered : NotificationState::Scheduled;
    s.shownId = j.value("shownId", 0u);
    return s;
}

void Save()
{
    auto& s = S();
    nlohmann::json doc;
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
    std::ifstream in(path);
    if (!in) {
        return;
    }
    try {
        auto doc = nlohmann::json::parse(in);
        s.permission = PermissionOf(doc.value("permission", ""));
        for (const auto& c : doc.value("channels", nlohmann::json::array())) {
            s.channels.push_back({c.at("id").get<std::string>(), c.value("name", ""), c.value("description", ""),
                c.value("importance", 3)});
        }
        for (const auto& j : doc.value("notifications", nlohmann::json::array())) {
            auto n = FromJson(j);
            s.notifications[n.id] = n;
        }
    } catch (const std::exception& e) {
        in.close();
        auto aside = path;
        aside += ".damaged";
        std::error_code ec;
        std::filesystem::rename(path, aside, ec);
        Log::Error("The notification schedule " + path.string() + " could not be read (" + e.what() + "); kept as " +
            aside.string());
        s.permission = NotificationPermission::NotRequested;
        s.channels.clear();
        s.notifications.clear();
    }
}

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
    if (!shown && s.presenter && s.presenter->Kind() != "toast") {
        // The desktop's service went away: fall back to the program's own toast.
        Log::Warning("Notifications fall back to the in-app toast");
        s.presenter = std::make_unique<ToastNotificationPresenter>();
        shown = s.presenter->Show(0, n.notification.title, n.notification.text, n.notification.largeIcon);
    }
    n.shownId = shown.value_or(0);
    Record({{"event", "Delivered"}, {"id", n.id}, {"title", n.notification.title},
        {"via", s.presenter ? s.presenter->Kind() : "none"}, {"shown", shown.has_value()}});
}

void Store(const LocalNotification& notification, const std::string& channelId, int id, const char* call)
{
    auto& s = S();
    nlohmann::json entry = {{"call", call}, {"id", id}, {"channel", channelId}, {"title", notification.title},
        {"fireTime", NotificationsKit::LocalText(notification.fireTime)}};
    entry["repeatSeconds"] =
        notification.repeatInterval ? nlohmann::json(notification.repeatInterval->count()) : nlohmann::json(nullptr);
    if (!ChannelExists(channelId)) {
        entry["refused"] = "no such channel";
        Record(entry);
        Log::Error("Notification " + std::to_string(id) + " refused: channel \"" + channelId + "\" does not exist");
        return;
    }
    Record(entry);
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

std::string NotificationsKit::LocalText(Clock::time_point time)
{
    std::time_t t = Clock::to_time_t(time);
    std::tm tm{};
    localtime_r(&t, &tm);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y-%m-%dT%H:%M:%S", &tm);
    return buffer;
}

Clock::time_point NotificationsKit::NextDay(Clock::time_point time)
{
    std::time_t t = Clock::to_time_t(time);
    std::tm tm{};
    localtime_r(&t, &tm);
    tm.tm_mday += 1;
    tm.tm_isdst = -1;
    return Clock::from_time_t(std::mktime(&tm));
}

std::unique_ptr<INotificationPresenter> NotificationsKit::OpenPresenter(bool headless)
{
    const std::string choice = AppConfig::GetString("notifications.presenter", "auto");
    if (choice != "auto" && choice != "bus" && choice != "toast") {
        throw std::runtime_error(
            "the configuration value notifications.presenter should be auto, bus or toast, not \"" + choice + "\"");
    }
    // Headless runs stay off the desktop unless asked.
    if (choice == "bus" || (choice == "auto" && !headless)) {
        if (auto bus = DbusNotificationPresenter::Connect()) {
            return bus;
        }
    }
    return std::make_unique<ToastNotificationPresenter>();
}

void NotificationsKit::Start(std::unique_ptr<INotificationPresenter> presenter)
{
    Stop();
    auto& s = S();
    s.presenter = std::move(presenter);
    const std::string answer = AppConfig::GetString("notifications.permissionAnswer");
    if (!answer.empty() && answer != "allow" && answer != "deny") {
        throw std::runtime_error(
            "the configuration value notifications.permissionAnswer should be allow, deny or empty, not \"" + answer +
            "\"");
    }
    Load();
    s.started = true;
    Record({{"call", "Start"}, {"presenter", s.presenter ? s.presenter->Kind() : "none"},
        {"permission", NameOf(s.permission)}, {"scheduled", s.notifications.size()}});
    DeliverDue();
    s.deliverHook = FrameLoop::AddHook(FramePhase::Timers, [] { DeliverDue(); });
}

void NotificationsKit::Stop()
{
    auto& s = S();
    if (s.deliverHook) {
        FrameLoop::RemoveHook(s.deliverHook);
    }
    if (s.keyOwner) {
        Input::RemoveKeyOwner(s.keyOwner);
    }
    auto launch = s.launch;
    s = KitState();
    s.launch = launch;
}

bool NotificationsKit::IsStarted() { return S().started; }

NotificationPermission NotificationsKit::GetPermission()
{
    const auto permission = CurrentPermission();
    Record({{"call", "GetPermission"}, {"permission", NameOf(permission)}});
    return permission;
}

std::shared_ptr<PermissionRequest> NotificationsKit::RequestPermission()
{
    auto& s = S();
    Record({{"call", "RequestPermission"}});
    const auto now = CurrentPermission();
    if (now == NotificationPermission::Blocked || now == NotificationPermission::Allowed) {
        Record({{"call", "PermissionAnswered"}, {"permission", NameOf(now)}});
        return std::make_shared<PermissionRequest>(now);
    }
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
            if (S().request == request) {
                Settle(preset);
            }
        });
        return request;
    }
    GameObject* root = Templates::Instantiate(NotificationPermissionDialog::TEMPLATE);
    GameObject::DontDestroyOnLoad(root);
    auto* dialog = root->GetComponent<NotificationPermissionDialog>();
    if (!dialog) {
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
    if (it->second.shownId != 0 && s.presenter) {
        s.presenter->Close(it->second.shownId);
    }
    s.notifications.erase(it);
    Save();
}

std::vector<ScheduledNotification> NotificationsKit::Scheduled()
{
    std::vector<ScheduledNotification> out;
    for (const auto& [id, n] : S().notifications) {
        out.push_back(n);
    }
    return out;
}

void NotificationsKit::SetLaunchNotification(std::optional<int> id) { S().launch = id; }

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
    const auto now = WallClock::Now();
    bool changed = false;
    for (auto& [id, n] : s.notifications) {
        if (n.state != NotificationState::Scheduled || n.notification.fireTime > now) {
            continue;
        }
        Show(n);
        changed = true;
        if (!n.notification.repeatInterval || n.notification.repeatInterval->count() <= 0) {
            n.state = NotificationState::Delivered;
            continue;
        }
        // Missed repeats are not made up: the next one is the first still to come.
        auto& fire = n.notification.fireTime;
        while (fire <= now) {
            fire = *n.notification.repeatInterval == DAY ? NextDay(fire) : fire + *n.notification.repeatInterval;
        }
    }
    if (changed) {
        Save();
    }
}
