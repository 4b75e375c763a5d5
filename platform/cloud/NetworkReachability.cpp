/*
 * Answers from three sources in a fixed order: the override, then the "cloud.unreachable" setting,
 * then the system's list of interfaces. The first one that decides wins, so a test's override also
 * beats the setting. The system's list can only yield local network or none; carrier data comes
 * from an override alone.
 */
#include "platform/cloud/NetworkReachability.h"

#include <atomic>
#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include "platform/core/AppConfig.h"

namespace {

// -1 means no override; the enum's values start at 0, so none of them collides with it.
std::atomic<int> g_override{-1};

bool HasNetworkInterface()
{
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) {
        return false;
    }
    bool found = false;
    for (auto* a = list; a && !found; a = a->ifa_next) {
        // An interface may be listed without an address, so the pointer is tested before the
        // family is read below.
        if (!a->ifa_addr || (a->ifa_flags & IFF_LOOPBACK) || !(a->ifa_flags & IFF_UP) ||
            !(a->ifa_flags & IFF_RUNNING)) {
            continue;
        }
        // The list also holds entries of other families, such as link-layer ones, which give no IP
        // path.
        found = a->ifa_addr->sa_family == AF_INET || a->ifa_addr->sa_family == AF_INET6;
    }
    freeifaddrs(list);
    return found;
}

} // namespace

ReachabilityStatus NetworkReachability::Current()
{
    int forced = g_override.load();
    if (forced >= 0) {
        return static_cast<ReachabilityStatus>(forced);
    }
    if (AppConfig::GetBool("cloud.unreachable", false)) {
        return ReachabilityStatus::NotReachable;
    }
    return HasNetworkInterface() ? ReachabilityStatus::ViaLocalNetwork : ReachabilityStatus::NotReachable;
}

void NetworkReachability::SetOverride(std::optional<ReachabilityStatus> status)
{
    g_override = status ? static_cast<int>(*status) : -1;
}
