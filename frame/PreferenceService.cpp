/*
 * Keeps both flags in memory only; a later Initialize replaces the two together.
 */
#include "frame/PreferenceService.h"

void PreferenceService::Initialize(bool isDebug, bool isSendAnalytics)
{
    _isDebug = isDebug;
    _isSendAnalytics = isSendAnalytics;
}

bool PreferenceService::IsDebug() { return _isDebug; }
bool PreferenceService::IsSendAnalytics() { return _isSendAnalytics; }
