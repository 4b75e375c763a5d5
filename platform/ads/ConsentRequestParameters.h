#pragma once

// What the consent kit is told with an update of the consent information.
struct ConsentRequestParameters {
    bool tagForUnderAgeOfConsent = false;
};
