#pragma once

// Registers the ads components for templates; called once at start-up.
class AdsComponents {
public:
    static void Register();
};
