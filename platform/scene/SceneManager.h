#pragma once

#include <functional>
#include <string>

#include "platform/scene/Scene.h"

// Scenes by build index and by name. A scene is a function that builds its root
// objects; the program registers them in build order. A load replaces every object
// of the active scene except those kept with DontDestroyOnLoad, and happens at the
// end of the frame in which it was asked for.
class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;

    // Returns the build index.
    static int RegisterScene(const std::string& name, Builder builder);
    static int SceneCount();

    // Throw std::out_of_range for a scene that was never registered.
    static void LoadScene(int buildIndex);
    static void LoadScene(const std::string& name);
    static bool IsLoadPending();

    static Scene& GetActiveScene();
    // The scene of the objects that survive loads.
    static Scene& PersistentScene();

    // A root or a descendant by path, searched in the active scene, then the persistent one.
    static GameObject* Find(const std::string& path);

    // Destroys every object, persistent ones too, running their last lifecycle calls.
    static void UnloadAll();

private:
    friend class Lifecycle;
    static void ApplyPendingLoad();
};
