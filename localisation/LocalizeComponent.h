#pragma once

#include "localisation/ILocalizeObserver.h"
#include "platform/scene/Component.h"

// A component that shows its widget's content in the interface language. It is an
// observer of the language exactly while it is active: it draws and joins when it
// becomes active, and leaves when it stops being active or is destroyed, so an inactive
// one misses changes and catches up when shown again.
class LocalizeComponent : public Component, public ILocalizeObserver {
public:
    ~LocalizeComponent() override;

    void OnUpdateLanguageSetting() override { Draw(); }

protected:
    virtual void Draw() = 0;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Leave();

    bool _registered = false;
};
