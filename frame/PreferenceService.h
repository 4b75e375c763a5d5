/*
 * A small service holding two flags that callers read through its interface.
 */
#pragma once

#include "frame/IPreferenceService.h"
#include "frame/RepositoryImpl.h"

class PreferenceService : public RepositoryImpl, public IPreferenceService {
public:
    void Initialize(bool isDebug, bool isSendAnalytics) override;
    bool IsDebug() override;
    bool IsSendAnalytics() override;

private:
    /* Both flags read as false until Initialize runs. */
    bool _isDebug = false;
    bool _isSendAnalytics = false;
};
