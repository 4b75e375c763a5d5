#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

class Text;

// Shows the build's version ("v0.1.0") on the label of its own object.
class VersionView : public Component {
public:
    Handle<Text> versionText;

protected:
    void Awake() override;
    void OnEnable() override;
};
