#pragma once

#include <string>

#include "frame/IRepository.h"

class GameObject;
class RectTransform;

// Builds objects from the packaged templates; paths are given without "Prefabs/".
class ITemplateService : public virtual IRepository {
public:
    // Throws naming the file when the template is missing or broken.
    virtual GameObject* Instantiate(const std::string& assetPath, RectTransform* parentTransform) = 0;
    // The one live instance made for the path, or a new one that takes its place.
    virtual GameObject* InstantiateOnce(const std::string& assetPath, RectTransform* parentTransform) = 0;
    virtual void InstantiatePool(const std::string& assetPath, int maxPool, RectTransform* parentTransform) = 0;
    // The first inactive pooled instance, moved under the parent and left inactive; null when none.
    virtual GameObject* GetPool(const std::string& assetPath, RectTransform* parentTransform) = 0;
};
