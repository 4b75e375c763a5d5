/*
 * Builds and edits the object tree. An object is owned by its parent's list, by a scene's list of
 * roots or, while detached, by whoever holds its unique_ptr. Create is CreateDetached followed by
 * Attach, and SetParent takes the pointer out with Detach before it goes into the new list. Tree
 * changes are made first and Lifecycle is told afterwards, so its calls meet a finished tree.
 * Destroy only marks and queues, which leaves the object in place when it returns.
 */
#include "platform/scene/GameObject.h"

#include <algorithm>
#include <stdexcept>

#include "platform/scene/Lifecycle.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"

GameObject::GameObject(std::string name) : _name(std::move(name))
{
    auto rect = std::make_unique<RectTransform>();
    // Put in by hand rather than through AddComponentPtr, so Lifecycle::ComponentAdded is not
    // called for the transform.
    rect->_owner = this;
    _transform = rect.get();
    _kinds = rect->KindBits();
    _components.push_back(std::move(rect));
}

GameObject::~GameObject()
{
    // Children first, then components, each while the parent still stands.
    _life.reset();
    while (!_children.empty()) {
        _children.pop_back();
    }
    // Taken from the back, so the RectTransform from the constructor goes after the components
    // added later.
    while (!_components.empty()) {
        _components.pop_back();
    }
}

GameObject* GameObject::Create(std::string name, GameObject* parent)
{
    return Attach(CreateDetached(std::move(name)), parent);
}

std::unique_ptr<GameObject> GameObject::CreateDetached(std::string name)
{
    Lifecycle::EnsureHooks();
    return std::make_unique<GameObject>(std::move(name));
}

GameObject* GameObject::Attach(std::unique_ptr<GameObject> object, GameObject* parent)
{
    if (!object) {
        throw std::invalid_argument("GameObject::Attach: no object");
    }
    if (object->_parent || object->_scene) {
        throw std::logic_error("GameObject::Attach: " + object->_name + " is attached already");
    }
    // Kept because the unique_ptr is empty once it has moved into a list.
    GameObject* raw = object.get();
    if (parent) {
        raw->_parent = parent;
        parent->_children.push_back(std::move(object));
    } else {
        SceneManager::GetActiveScene().AddRoot(std::move(object));
    }
    RectTransform::LayoutChanged();
    Lifecycle::ActivateTree(raw);
    if (raw->_destroyPending) {
        // Destroyed while detached: now something owns it that can carry that out.
        Lifecycle::QueueDestroy(raw);
    }
    return raw;
}

// Hands ownership to the caller, or null if the object was detached already. No activation call is
// made here; SetParent compares the active state before and after instead.
std::unique_ptr<GameObject> GameObject::Detach()
{
    std::unique_ptr<GameObject> owned;
    if (_parent) {
        auto& list = _parent->_children;
        // A set _parent means the object is in that parent's list, so the search result is used
        // without a check.
        auto it = std::find_if(list.begin(), list.end(), [this](auto& p) { return p.get() == this; });
        owned = std::move(*it);
        list.erase(it);
        _parent = nullptr;
    } else if (_scene) {
        owned = _scene->TakeRoot(this);
    }
    RectTransform::LayoutChanged();
    return owned;
}

void GameObject::Destroy(GameObject* object)
{
    if (!object || object->_destroyPending) {
        return;
    }
    // Set before anything else, so a second Destroy returns early and the object is not queued
    // twice. On a detached object the mark stays until Attach finds it and queues the object.
    object->_destroyPending = true;
    if (!object->_parent && !object->_scene) {
        // Nothing else owns a detached object, so nothing would ever free it.
        return;
    }
    Lifecycle::QueueDestroy(object);
}

void GameObject::Destroy(Component* component)
{
    if (!component || component->_destroyPending) {
        return;
    }
    // _transform points at this component without owning it and would dangle if it were removed
    // alone.
    if (dynamic_cast<RectTransform*>(component)) {
        throw std::logic_error("a RectTransform goes only with its object (" + component->Name() + ")");
    }
    component->_destroyPending = true;
    Lifecycle::QueueDestroy(component);
}

void GameObject::DontDestroyOnLoad(GameObject* object)
{
    if (!object) {
        return;
    }
    // Scenes hold only roots, so the whole tree moves: called on a child of "Hud", this moves
    // "Hud" and everything under it.
    GameObject* root = object;
    while (root->_parent) {
        root = root->_parent;
    }
    auto& persistent = SceneManager::PersistentScene();
    if (root->_scene == &persistent || !root->_scene) {
        return;
    }
    persistent.AddRoot(root->_scene->TakeRoot(root));
}

std::vector<GameObject*> GameObject::LoadedRoots()
{
    auto roots = SceneManager::GetActiveScene().RootObjects();
    auto persistent = SceneManager::PersistentScene().RootObjects();
    roots.insert(roots.end(), persistent.begin(), persistent.end());
    return roots;
}

bool GameObject::ActiveInHierarchy() const
{
    const GameObject* o = this;
    for (; o->_parent; o = o->_parent) {
        if (!o->_activeSelf) {
            return false;
        }
    }
    // The root must also stand in a scene, so nothing in a detached tree counts as active,
    // whatever its own flags say.
    return o->_activeSelf && o->_scene != nullptr;
}

void GameObject::SetActive(bool active)
{
    if (_activeSelf == active) {
        return;
    }
    // Changed before the lifecycle call, so a repeated SetActive from inside that call returns at
    // once.
    _activeSelf = active;
    if (active) {
        Lifecycle::ActivateTree(this);
    } else {
        Lifecycle::DeactivateTree(this);
    }
}

bool GameObject::IsDestroyed() const
{
    // Destroy marks only the object it was given, so descendants learn of it by walking up.
    for (const GameObject* o = this; o; o = o->_parent) {
        if (o->_destroyPending) {
            return true;
        }
    }
    return false;
}

Scene* GameObject::Scene() const
{
    const GameObject* o = this;
    while (o->_parent) {
        o = o->_parent;
    }
    return o->_scene;
}

bool GameObject::IsPersistent() const { return Scene() == &SceneManager::PersistentScene(); }

void GameObject::SetParent(GameObject* parent)
{
    // A null parent means a root of the active scene. A root of the persistent scene therefore
    // does not stop here but moves over.
    if (parent == _parent && (parent || _scene == &SceneManager::GetActiveScene())) {
        return;
    }
    // Checked before Detach, so a refused move leaves the tree untouched. A loop of parents would
    // also keep the walks up to the root from ending.
    for (GameObject* p = parent; p; p = p->_parent) {
        if (p == this) {
            throw std::logic_error("cannot put " + _name + " under itself");
        }
    }
    // Must be read before Detach, which takes away the parent the answer depends on.
    const bool wasActive = ActiveInHierarchy();
    auto owned = Detach();
    if (!owned) {
        throw std::logic_error("GameObject::SetParent: " + _name + " is detached; use Attach");
    }
    if (parent) {
        _parent = parent;
        parent->_children.push_back(std::move(owned));
    } else {
        SceneManager::GetActiveScene().AddRoot(std::move(owned));
    }
    RectTransform::LayoutChanged();
    const bool nowActive = ActiveInHierarchy();
    if (wasActive && !nowActive) {
        // An object that stays active goes to ActivateTree as well, and one inactive both before
        // and after gets no call.
        Lifecycle::DeactivateTree(this);
    } else if (nowActive) {
        Lifecycle::ActivateTree(this);
    }
}

int GameObject::SiblingIndex() const
{
    if (_parent) {
        auto& list = _parent->_children;
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (list[i].get() == this) {
                return static_cast<int>(i);
            }
        }
    } else if (_scene) {
        auto roots = _scene->RootObjects();
        return static_cast<int>(std::find(roots.begin(), roots.end(), this) - roots.begin());
    }
    // A detached object also reports 0, the same as a first sibling.
    return 0;
}

void GameObject::SetSiblingIndex(int index)
{
    std::vector<std::unique_ptr<GameObject>>* list =
        _parent ? &_parent->_children : (_scene ? &_scene->_roots : nullptr);
    if (!list) {
        return;
    }
    auto it = std::find_if(list->begin(), list->end(), [this](auto& p) { return p.get() == this; });
    auto owned = std::move(*it);
    list->erase(it);
    // The index counts places after the object was taken out: moving A to 1 in [A, B, C] inserts
    // into [B, C] and gives [B, A, C]. Negative values go to the front and too large ones to the
    // end.
    index = std::clamp(index, 0, static_cast<int>(list->size()));
    list->insert(list->begin() + index, std::move(owned));
}

void GameObject::SetAsLastSibling()
{
    // The size is one too many once the object is taken out, and the clamp corrects it: among
    // three siblings it asks for 3 and gets 2.
    SetSiblingIndex(static_cast<int>(_parent ? _parent->_children.size() : (_scene ? _scene->_roots.size() : 0)));
}

// Walks down child names from this object, and an empty path gives the object itself. Inactive
// children are found too.
GameObject* GameObject::Find(std::string_view path) const
{
    const GameObject* o = this;
    while (!path.empty()) {
        auto slash = path.find('/');
        auto name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        // Empty parts are skipped, so "/a//b" means the same as "a/b".
        if (name.empty()) {
            continue;
        }
        const GameObject* next = nullptr;
        for (auto& child : o->_children) {
            if (child->_name == name) {
                // The first child of that name wins. If the rest of the path is not under it, a
                // later sibling of the same name is not tried.
                next = child.get();
                break;
            }
        }
        if (!next) {
            return nullptr;
        }
        o = next;
    }
    return const_cast<GameObject*>(o);
}

std::string GameObject::Path() const
{
    // Starts with the root's own name, as in "Hud/Bar/Icon", while Find called on that root
    // expects "Bar/Icon".
    std::string path = _name;
    for (const GameObject* o = _parent; o; o = o->_parent) {
        path = o->_name + "/" + path;
    }
    return path;
}

Component* GameObject::AddComponentPtr(std::unique_ptr<Component> component)
{
    Component* raw = component.get();
    // Owner, kind bits and list entry are set before Lifecycle hears of the component, so lookups
    // made from there already find it.
    raw->_owner = this;
    _kinds |= raw->KindBits();
    _components.push_back(std::move(component));
    Lifecycle::ComponentAdded(raw);
    return raw;
}

void GameObject::RefreshKinds()
{
    // Rebuilt from nothing, because two components may share a bit: clearing it for one would hide
    // the other from typed lookups.
    _kinds = 0;
    for (auto& c : _components) {
        _kinds |= c->KindBits();
    }
}
