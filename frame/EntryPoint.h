#pragma once

#include "platform/scene/Component.h"

// The one object of the first scene: it sets up the data store, then loads the main scene.
class EntryPoint : public Component {
public:
    static constexpr int MAIN_SCENE_INDEX = 1;

protected:
    void Awake() override;
    void Start() override;
};
