#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/scene/Handle.h"

class Component;
class RectTransform;
class Scene;

// A node of the scene tree. It owns its children and its components; every object
// has a RectTransform as its first component. Roots belong to a scene. An object
// that belongs to no scene (a template being built) is inactive in the hierarchy,
// so no lifecycle call runs until it is attached.
class GameObject {
public:
    explicit GameObject(std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    // Creates an object under `parent`, or as a root of the active scene.
    static GameObject* Create(std::string name, GameObject* parent = nullptr);
    static std::unique_ptr<GameObject> CreateDetached(std::string name);
    // Places a detached object under `parent` (or as a root of the active scene);
    // its components wake here when it ends up active.
    static GameObject* Attach(std::unique_ptr<GameObject> object, GameObject* parent = nullptr);

    // Destruction happens at the end of the frame; until then the object still works.
    static void Destroy(GameObject* object);
    static void Destroy(Component* component);
    // Moves a root, or the root above an object, to the scene that never unloads.
    static void DontDestroyOnLoad(GameObject* object);

    // The first component of type T on an active object, in the loaded scenes.
    template <typename T>
    static T* FindObjectOfType(bool includeInactive = false);
    template <typename T>
    static std::vector<T*> FindObjectsOfType(bool includeInactive = false);
    // The first active T, or a new object named `name` that holds a new T.
    template <typename T>
    static T* FindOrCreate(const std::string& name);

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const;
    void SetActive(bool active);

    bool IsDestroyed() const;
    bool IsPersistent() const;
    ::Scene* Scene() const;
    std::weak_ptr<const void> Lifetime() const { return _life; }

    GameObject* Parent() const { return _parent; }
    std::size_t ChildCount() const { return _children.size(); }
    GameObject* Child(std::size_t index) const { return _children.at(index).get(); }
    // Keeps the local position, rotation and scale; null makes it a root of the active scene.
    void SetParent(GameObject* parent);
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();

    // A descendant by a path of names ("Panel/PlayButton"); empty is the object itself.
    GameObject* Find(std::string_view path) const;
    // The names from the scene root down to this object, joined with '/'.
    std::string Path() const;

    RectTransform* Transform() const { return _transform; }

    template <typename T, typename... Args>
    T* AddComponent(Args&&... args);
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

    std::size_t ComponentCount() const { return _components.size(); }
    Component* ComponentAt(std::size_t index) const { return _components.at(index).get(); }
    // The kind bits of all its components together.
    std::uint32_t KindBits() const { return _kinds; }
    // False when no component here can be a T.
    template <typename T>
    bool MayHold() const;

private:
    friend class Lifecycle;
    friend class ::Scene;
    friend class SceneManager;

    Component* AddComponentPtr(std::unique_ptr<Component> component);
    void RefreshKinds();
    static std::vector<GameObject*> LoadedRoots();
    template <typename T>
    void Collect(std::vector<T*>& out, bool includeInactive, bool firstOnly) const;
    std::unique_ptr<GameObject> Detach();

    std::string _name;
    bool _activeSelf = true;
    bool _destroyPending = false;
    GameObject* _parent = nullptr;
    ::Scene* _scene = nullptr; // set on roots only
    std::vector<std::unique_ptr<GameObject>> _children;
    std::vector<std::unique_ptr<Component>> _components;
    RectTransform* _transform = nullptr;
    std::uint32_t _kinds = 0;
    std::shared_ptr<int> _life = std::make_shared<int>(0);
};

#include "platform/scene/Component.h"
#include "platform/scene/RectTransform.h"

template <typename T, typename... Args>
T* GameObject::AddComponent(Args&&... args)
{
    static_assert(std::is_base_of_v<Component, T>, "components derive from Component");
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    return static_cast<T*>(AddComponentPtr(std::move(component)));
}

template <typename T>
bool GameObject::MayHold() const
{
    if constexpr (KindedComponent<T>) {
        return (_kinds & Component::KindOf<typename T::KindRoot>()) != 0;
    }
    return true;
}

template <typename T>
T* GameObject::GetComponent() const
{
    if (!MayHold<T>()) {
        return nullptr;
    }
    for (auto& c : _components) {
        if (auto* t = ComponentAs<T>(c.get())) {
            return t;
        }
    }
    return nullptr;
}

template <typename T>
std::vector<T*> GameObject::GetComponents() const
{
    std::vector<T*> out;
    if (!MayHold<T>()) {
        return out;
    }
    for (auto& c : _components) {
        if (auto* t = ComponentAs<T>(c.get())) {
            out.push_back(t);
        }
    }
    return out;
}

template <typename T>
void GameObject::Collect(std::vector<T*>& out, bool includeInactive, bool firstOnly) const
{
    // An object on its way out is no longer found.
    if (_destroyPending || (!includeInactive && !_activeSelf)) {
        return;
    }
    if (MayHold<T>()) {
        for (auto& c : _components) {
            if (auto* t = ComponentAs<T>(c.get())) {
                out.push_back(t);
                if (firstOnly) {
                    return;
                }
            }
        }
    }
    for (auto& child : _children) {
        child->Collect(out, includeInactive, firstOnly);
        if (firstOnly && !out.empty()) {
            return;
        }
    }
}

template <typename T>
T* GameObject::GetComponentInChildren(bool includeInactive) const
{
    if (!includeInactive && !ActiveInHierarchy()) {
        return nullptr;
    }
    std::vector<T*> out;
    Collect(out, includeInactive, true);
    return out.empty() ? nullptr : out.front();
}

template <typename T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const
{
    std::vector<T*> out;
    if (includeInactive || ActiveInHierarchy()) {
        Collect(out, includeInactive, false);
    }
    return out;
}

template <typename T>
T* GameObject::GetComponentInParent() const
{
    for (const GameObject* o = this; o; o = o->_parent) {
        if (auto* t = o->GetComponent<T>()) {
            return t;
        }
    }
    return nullptr;
}

template <typename T>
std::vector<T*> GameObject::FindObjectsOfType(bool includeInactive)
{
    std::vector<T*> out;
    for (GameObject* root : LoadedRoots()) {
        root->Collect(out, includeInactive, false);
    }
    return out;
}

template <typename T>
T* GameObject::FindObjectOfType(bool includeInactive)
{
    std::vector<T*> out;
    for (GameObject* root : LoadedRoots()) {
        root->Collect(out, includeInactive, true);
        if (!out.empty()) {
            return out.front();
        }
    }
    return nullptr;
}

template <typename T>
T* GameObject::FindOrCreate(const std::string& name)
{
    if (T* found = FindObjectOfType<T>()) {
        return found;
    }
    return Create(name)->AddComponent<T>();
}
