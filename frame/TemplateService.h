/*
 * Declares a service that creates objects by asset path and keeps two separate stores keyed by
 * that path.
 */
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "frame/ITemplateService.h"
#include "frame/RepositoryImpl.h"
#include "platform/scene/Handle.h"

class TemplateService : public RepositoryImpl, public ITemplateService {
public:
    // Callers leave this out: "Shop/Item" is looked up as "Prefabs/Shop/Item", while the stores
    // use the short path as key.
    static constexpr const char* PREFIX = "Prefabs/";

    GameObject* Instantiate(const std::string& assetPath, RectTransform* parentTransform) override;
    GameObject* InstantiateOnce(const std::string& assetPath, RectTransform* parentTransform) override;
    void InstantiatePool(const std::string& assetPath, int maxPool, RectTransform* parentTransform) override;
    // Null when the path has no pool or no live member is inactive; the pool never grows here.
    GameObject* GetPool(const std::string& assetPath, RectTransform* parentTransform) override;

private:
    // Weak, so an instance its scene destroyed is made again instead of handed out dead.
    std::unordered_map<std::string, Handle<GameObject>> _instantiatedDict;
    std::unordered_map<std::string, std::vector<Handle<GameObject>>> _pooledDict;
};
