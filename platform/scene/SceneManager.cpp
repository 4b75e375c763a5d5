#include "platform/scene/SceneManager.h"

#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Lifecycle.h"

namespace {

struct Entry {
    std::string name;
    SceneManager::Builder builder;
};

struct SceneState {
    std::vector<Entry> entries;
    // Objects live in these; never destroyed at exit, like the lifecycle's lists.
    std::unique_ptr<Scene> active = std::make_unique<Scene>("", -1);
    Scene persistent{"DontDestroyOnLoad", -1};
    std::optional<int> pending;
};

SceneState& S()
{
    static auto* state = new SceneState();
    return *state;
}

void DestroyRoots(Scene& scene)
{
    // Last calls may make new roots; they hear their end too instead of being freed silently.
    for (auto roots = scene.RootObjects(); !roots.empty(); roots = scene.RootObjects()) {
        // Handles: one root's last calls may take another root down with it.
        std::vector<Handle<GameObject>> alive(roots.begin(), roots.end());
        for (auto& root : alive) {
            if (root) {
                Lifecycle::DestroyNow(root.Get());
            }
        }
        Lifecycle::FlushDestroyQueue();
    }
}

} // namespace

int SceneManager::RegisterScene(const std::string& name, Builder builder)
{
    auto& s = S();
    s.entries.push_back({name, std::move(builder)});
    return static_cast<int>(s.entries.size()) - 1;
}

int SceneManager::SceneCount() { return static_cast<int>(S().entries.size()); }

void SceneManager::LoadScene(int buildIndex)
{
    if (buildIndex < 0 || buildIndex >= SceneCount()) {
        throw std::out_of_range("no scene with build index " + std::to_string(buildIndex));
    }
    Lifecycle::EnsureHooks();
    S().pending = buildIndex;
}

void SceneManager::LoadScene(const std::string& name)
{
    auto& entries = S().entries;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].name == name) {
            LoadScene(static_cast<int>(i));
            return;
        }
    }
    throw std::out_of_range("no scene named \"" + name + "\"");
}

bool SceneManager::IsLoadPending() { return S().pending.has_value(); }

Scene& SceneManager::GetActiveScene() { return *S().active; }
Scene& SceneManager::PersistentScene() { return S().persistent; }

GameObject* SceneManager::Find(const std::string& path)
{
    if (auto* found = GetActiveScene().Find(path)) {
        return found;
    }
    return PersistentScene().Find(path);
}

void SceneManager::ApplyPendingLoad()
{
    auto& s = S();
    if (!s.pending) {
        return;
    }
    const int index = *s.pending;
    s.pending.reset();
    DestroyRoots(*s.active);
    Lifecycle::FlushDestroyQueue();
    // The old scene stays the active one while its last calls run, so that what they
    // create goes with it.
    s.active = std::make_unique<Scene>(s.entries[index].name, index);
    Log::Write("Loading scene " + s.entries[index].name);
    s.entries[index].builder(*s.active);
}

void SceneManager::UnloadAll()
{
    auto& s = S();
    s.pending.reset();
    DestroyRoots(*s.active);
    DestroyRoots(s.persistent);
    Lifecycle::FlushDestroyQueue();
}
