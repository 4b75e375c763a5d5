#pragma once

#include "frame/IRepository.h"

// Two flags handed to the registry object when the main scene starts.
class IPreferenceService : public virtual IRepository {
public:
    virtual void Initialize(bool isDebug, bool isSendAnalytics) = 0;
    virtual bool IsDebug() = 0;
    virtual bool IsSendAnalytics() = 0;
};
