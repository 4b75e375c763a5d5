/*
 * Keeps the root objects of a scene as owning pointers and hands out raw ones. AddRoot takes
 * ownership and TakeRoot gives it back, both updating the root's scene pointer.
 */
#include "platform/scene/Scene.h"

#include <algorithm>

#include "platform/scene/GameObject.h"

Scene::Scene(std::string name, int buildIndex) : _name(std::move(name)), _buildIndex(buildIndex) {}

Scene::~Scene() = default;

std::vector<GameObject*> Scene::RootObjects() const
{
    std::vector<GameObject*> roots;
    roots.reserve(_roots.size());
    for (auto& r : _roots) {
        roots.push_back(r.get());
    }
    return roots;
}

GameObject* Scene::Find(const std::string& path) const
{
    auto slash = path.find('/');
    std::string first = path.substr(0, slash);
    // Roots may share a name, so a miss under one goes on to the next: "Canvas/Home" looks for
    // "Home" under each "Canvas" in turn.
    for (auto& r : _roots) {
        if (r->Name() == first) {
            if (slash == std::string::npos) {
                return r.get();
            }
            if (auto* found = r->Find(std::string_view(path).substr(slash + 1))) {
                return found;
            }
        }
    }
    return nullptr;
}

void Scene::AddRoot(std::unique_ptr<GameObject> root)
{
    root->_scene = this;
    root->_parent = nullptr;
    RectTransform::LayoutChanged();
    _roots.push_back(std::move(root));
}

std::unique_ptr<GameObject> Scene::TakeRoot(GameObject* root)
{
    auto it = std::find_if(_roots.begin(), _roots.end(), [root](auto& p) { return p.get() == root; });
    if (it == _roots.end()) {
        return nullptr;
    }
    // Moved out first, as erasing the slot would otherwise destroy the object.
    auto owned = std::move(*it);
    _roots.erase(it);
    owned->_scene = nullptr;
    return owned;
}
