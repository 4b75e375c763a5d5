#pragma once

#include <optional>

// Whether the device has a network path to the internet, as a phone reports it: by
// carrier data or by local network. No request is made, so a reachable network can
// still fail cloud calls.
enum class ReachabilityStatus {
    NotReachable,
    ViaCarrierData,
    ViaLocalNetwork
};

class NetworkReachability {
public:
    // A network interface that is up, other than loopback, counts as the local network.
    // The configured no-connection trial ("cloud.unreachable") reports no network, as a
    // phone in flight mode does.
    static ReachabilityStatus Current();
    // For tests: a fixed answer, or nothing to ask the system again.
    static void SetOverride(std::optional<ReachabilityStatus> status);
};
