#pragma once

#include <memory>

class Component;
class GameObject;

// Runs the components' lifecycle: the calls on activation and deactivation, the
// frame's Start, Update and LateUpdate, and the deferred destruction at its end.
class Lifecycle {
public:
    // Called as the tree changes.
    static void ComponentAdded(Component* component);
    static void ActivateTree(GameObject* object);
    static void DeactivateTree(GameObject* object);
    static void EnableChanged(Component* component);
    static void QueueDestroy(GameObject* object);
    static void QueueDestroy(Component* component);
    static void ComponentGone(Component* component);

    // Runs the last calls of a tree and frees it, now.
    static void DestroyNow(GameObject* object);
    static void DestroyNow(Component* component);
    // Runs every destruction asked for so far.
    static void FlushDestroyQueue();

    static void BroadcastPause(bool paused);

    // The frame-loop hooks go in at the first object.
    static void EnsureHooks();

    static void RunStarts();
    static void RunUpdate();
    static void RunLateUpdate();

private:
    static void Register(Component* component);
    static void Unregister(Component* component);
    static void AwakeAndEnable(Component* component);
    static void Disable(Component* component);
    static void MarkDestroyed(GameObject* object);
    static void RunOnDestroy(GameObject* object);
    static void CloseHoles();
};
