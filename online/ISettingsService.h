#pragma once

#include "frame/IRepository.h"
#include "platform/cloud/DocumentSnapshot.h"
#include "platform/core/Task.h"

// The operators' note of the latest released version.
class ISettingsService : public virtual IRepository {
public:
    // The snapshot of "Settings"/"Version" as the database gives it; a failed read raises.
    virtual Task<DocumentSnapshot> GetLatestVersion() = 0;
};
