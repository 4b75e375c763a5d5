#pragma once

// How the ads kit is to treat every request of the run.
struct RequestConfiguration {
    bool tagForChildDirectedTreatment = false;
    bool tagForUnderAgeOfConsent = false;
};
