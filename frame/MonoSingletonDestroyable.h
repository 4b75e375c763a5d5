#pragma once

#include "frame/MonoSingletonBase.h"

// A find-or-create singleton that lives and goes with its scene; after the scene is
// gone, the next Instance finds or makes the new one.
template <typename T>
class MonoSingletonDestroyable : public Component {
public:
    static T* Instance() { return FindOrCreateSingleton(_instance); }

private:
    static inline Handle<T> _instance;
};
