#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

class GameObject;
class RectTransform;

// A behaviour attached to a GameObject, which owns it. The lifecycle calls come in
// this order: Awake once the object is first active in the hierarchy, OnEnable,
// Start before the first Update, Update and LateUpdate every frame while enabled,
// OnDisable, and OnDestroy at the end of the frame in which it was destroyed.
class Component {
public:
    // One bit for each component type that the lookups made every frame ask for by
    // type. Such a type declares `using KindRoot = ItsType;` and claims
    // KindOf<ItsType>() in its constructor, so its subclasses carry the bit too:
    // testing the bit answers what a cast to the type would.
    using Kinds = std::uint32_t;
    Kinds KindBits() const { return _kinds; }
    template <typename T>
    static Kinds KindOf()
    {
        static const Kinds kind = NewKind();
        return kind;
    }

    Component() = default;
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    ::GameObject* GameObject() const { return _owner; }
    RectTransform* Transform() const;
    const std::string& Name() const;

    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;
    // True once destruction was asked for, of the component or of an object above it.
    bool IsDestroyed() const;

    // Expires when the component is destroyed; tweens and subscriptions tie to it.
    std::weak_ptr<const void> Lifetime() const { return _life; }

    // The same searches as the object's, from this component's object.
    template <typename T>
    T* GetComponent() const;
    template <typename T>
    std::vector<T*> GetComponents() const;
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <typename T>
    T* GetComponentInParent() const;

protected:
    // A bit no other type has; there are 32 in all.
    static Kinds NewKind();
    void AddKind(Kinds kind) { _kinds |= kind; }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool paused) { (void)paused; }

private:
    friend class GameObject;
    friend class Lifecycle;

    ::GameObject* _owner = nullptr;
    std::shared_ptr<int> _life = std::make_shared<int>(0);
    bool _enabled = true;
    bool _awoken = false;
    bool _onEnableCalled = false;
    bool _started = false;
    bool _startQueued = false;
    bool _destroyPending = false;
    int _updateSlot = -1;
    Kinds _kinds = 0;
};

template <typename T>
concept KindedComponent = requires
{
    typename T::KindRoot;
};

// The component as a T, or null: a cast, skipped where T's kind bit says no.
template <typename T>
T* ComponentAs(Component* c)
{
    if constexpr (KindedComponent<T>) {
        if (!(c->KindBits() & Component::KindOf<typename T::KindRoot>())) {
            return nullptr;
        }
        if constexpr (std::is_same_v<typename T::KindRoot, T>) {
            return static_cast<T*>(c);
        }
    }
    return dynamic_cast<T*>(c);
}

#include "platform/scene/GameObject.h"

template <typename T>
T* Component::GetComponent() const
{
    return _owner ? _owner->template GetComponent<T>() : nullptr;
}

template <typename T>
std::vector<T*> Component::GetComponents() const
{
    return _owner ? _owner->template GetComponents<T>() : std::vector<T*>();
}

template <typename T>
T* Component::GetComponentInChildren(bool includeInactive) const
{
    return _owner ? _owner->template GetComponentInChildren<T>(includeInactive) : nullptr;
}

template <typename T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const
{
    return _owner ? _owner->template GetComponentsInChildren<T>(includeInactive) : std::vector<T*>();
}

template <typename T>
T* Component::GetComponentInParent() const
{
    return _owner ? _owner->template GetComponentInParent<T>() : nullptr;
}
