/*
 * Builds objects from asset paths under a fixed prefix and remembers some by path: one shared
 * instance for InstantiateOnce, a filled list for GetPool. InstantiatePool must run before GetPool
 * can hand anything out, and an inactive member counts as free.
 */
#include "frame/TemplateService.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Templates.h"

namespace {

GameObject* ObjectOf(RectTransform* transform) { return transform ? transform->GameObject() : nullptr; }

} // namespace

GameObject* TemplateService::Instantiate(const std::string& assetPath, RectTransform* parentTransform)
{
    return Templates::Instantiate(PREFIX + assetPath, ObjectOf(parentTransform));
}

GameObject* TemplateService::InstantiateOnce(const std::string& assetPath, RectTransform* parentTransform)
{
    auto it = _instantiatedDict.find(assetPath);
    if (it != _instantiatedDict.end() && it->second && !it->second->IsDestroyed()) {
        // A live instance is returned as it is; parentTransform matters only when the object is
        // made.
        return it->second.Get();
    }
    GameObject* made = Instantiate(assetPath, parentTransform);
    _instantiatedDict[assetPath] = made;
    return made;
}

void TemplateService::InstantiatePool(const std::string& assetPath, int maxPool, RectTransform* parentTransform)
{
    // The first call for a path fixes the pool: asking for 5 and later for 10 leaves 5.
    if (_pooledDict.contains(assetPath)) {
        return;
    }
    std::vector<Handle<GameObject>> pool;
    for (int i = 0; i < maxPool; ++i) {
        GameObject* made = Instantiate(assetPath, parentTransform);
        made->SetActive(false);
        pool.emplace_back(made);
    }
    _pooledDict.emplace(assetPath, std::move(pool));
}

GameObject* TemplateService::GetPool(const std::string& assetPath, RectTransform* parentTransform)
{
    auto it = _pooledDict.find(assetPath);
    if (it == _pooledDict.end()) {
        return nullptr;
    }
    for (auto& pooled : it->second) {
        if (pooled && !pooled->IsDestroyed() && !pooled->ActiveSelf()) {
            pooled->SetParent(ObjectOf(parentTransform));
            // The member is still inactive, so until the caller activates it the next GetPool can
            // return the same one.
            return pooled.Get();
        }
    }
    return nullptr;
}
