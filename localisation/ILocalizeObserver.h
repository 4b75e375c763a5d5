#pragma once

// Told after the interface language has changed, to draw its texts again.
class ILocalizeObserver {
public:
    virtual ~ILocalizeObserver() = default;

    virtual void OnUpdateLanguageSetting() = 0;
};
