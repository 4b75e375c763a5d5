#pragma once

#include <string>
#include <typeinfo>

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Handle.h"

// The plain class name of a type, for the object a singleton makes for itself.
std::string SingletonObjectName(const std::type_info& type);

// The cached instance while it lives, else the first active T in the loaded scenes,
// else a new object named after the class holding a new T; cached for next time.
template <typename T>
T* FindOrCreateSingleton(Handle<T>& cache)
{
    T* cached = cache.Get();
    if (!cached || cached->IsDestroyed()) {
        cached = GameObject::FindObjectOfType<T>();
        if (!cached) {
            cached = GameObject::Create(SingletonObjectName(typeid(T)))->template AddComponent<T>();
        }
        cache = cached;
    }
    return cached;
}

// A find-or-create singleton that survives scene loads. A class created here has
// nothing the scene would have wired into it, so it builds those parts itself when
// it wakes.
template <typename T>
class MonoSingletonBase : public Component {
public:
    static T* Instance()
    {
        T* cached = FindOrCreateSingleton(instance);
        GameObject::DontDestroyOnLoad(cached->GameObject());
        return cached;
    }

private:
    static inline Handle<T> instance;
};
