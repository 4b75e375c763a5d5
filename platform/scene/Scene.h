#pragma once

#include <memory>
#include <string>
#include <vector>

class GameObject;

// A loaded scene: the owner of its root objects.
class Scene {
public:
    Scene(std::string name, int buildIndex);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return _name; }
    int BuildIndex() const { return _buildIndex; }
    std::vector<GameObject*> RootObjects() const;
    // A root by name, or a descendant by path from the roots ("Canvas/Home/PlayButton").
    GameObject* Find(const std::string& path) const;

private:
    friend class GameObject;
    friend class SceneManager;
    friend class Lifecycle;

    void AddRoot(std::unique_ptr<GameObject> root);
    std::unique_ptr<GameObject> TakeRoot(GameObject* root);

    std::string _name;
    int _buildIndex;
    std::vector<std::unique_ptr<GameObject>> _roots;
};
