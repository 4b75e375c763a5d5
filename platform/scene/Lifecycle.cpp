/*
 * Drives components from Awake to OnDestroy and frees what was queued for destruction. Changes to
 * the tree pass through AwakeAndEnable and Disable, which put components into a shared update list
 * and start queue or take them out of the list. Three frame hooks then consume that shared state:
 * Update closes holes, runs waiting Starts and updates, LateUpdate walks the same list, and
 * Destroy empties the destruction queues. The callbacks may change the tree or the queues while a
 * pass runs, so the passes go by index or over a moved batch, and leavers are nulled in place, not
 * erased.
 */
#include "platform/scene/Lifecycle.h"

#include <algorithm>
#include <exception>
#include <typeinfo>
#include <vector>

#include "platform/core/FrameLoop.h"
#include "platform/core/Log.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"

namespace {

// The update list and the start queue hold raw pointers whose entries are nulled when a component
// leaves. The destroy queues hold handles, so a target queued twice, or freed along with its
// parent, reads as null the second time and is skipped.
struct LifecycleState {
    bool hooked = false;
    // Enabled components in the order they were enabled; holes are closed between frames.
    std::vector<Component*> updating;
    bool updatingHasHoles = false;
    std::vector<Component*> pendingStart;
    std::vector<Handle<GameObject>> destroyObjects;
    std::vector<Handle<Component>> destroyComponents;
};

LifecycleState& S()
{
    // Never destroyed: objects may outlive static destruction at exit.
    static auto* state = new LifecycleState();
    return *state;
}

// One failing component must not stop the frame for the others.
template <typename F>
void Guard(Component* c, const char* step, F&& call)
{
    // The log names the step and the object's path, such as "Exception in Start of
    // Panel/PlayButton". Only exceptions derived from std::exception are held here; others pass on
    // to the caller.
    try {
        call();
    } catch (const std::exception& e) {
        auto* owner = c->GameObject();
        Log::Error(std::string("Exception in ") + step + " of " + (owner ? owner->Path() : "?") + ": " + e.what());
    }
}

} // namespace

#define CALL(c, method) Guard((c), #method, [&] { (c)->method(); })

void Lifecycle::EnsureHooks()
{
    auto& s = S();
    if (s.hooked) {
        return;
    }
    s.hooked = true;
    FrameLoop::AddHook(FramePhase::Update, [] { RunUpdate(); });
    FrameLoop::AddHook(FramePhase::LateUpdate, [] { RunLateUpdate(); });
    FrameLoop::AddHook(FramePhase::Destroy, [] {
        // Queued destructions finish first, so a pending scene load is applied with both queues
        // already empty.
        FlushDestroyQueue();
        SceneManager::ApplyPendingLoad();
    });
}

void Lifecycle::Register(Component* c)
{
    auto& s = S();
    // A negative slot means "not in the list", which keeps a second registration from adding a
    // duplicate. The stored index lets Unregister find the entry without a search.
    if (c->_updateSlot < 0) {
        c->_updateSlot = static_cast<int>(s.updating.size());
        s.updating.push_back(c);
    }
    // Start runs once in a component's life: one that has started, or already waits, is not queued
    // again when it is re-enabled.
    if (!c->_started && !c->_startQueued) {
        c->_startQueued = true;
        s.pendingStart.push_back(c);
    }
}

void Lifecycle::Unregister(Component* c)
{
    auto& s = S();
    if (c->_updateSlot >= 0) {
        // Erasing would shift the later components and upset a pass in progress. With [A, B, C],
        // removing B leaves [A, null, C], and C keeps slot 2 until CloseHoles.
        s.updating[c->_updateSlot] = nullptr;
        c->_updateSlot = -1;
        s.updatingHasHoles = true;
    }
}

void Lifecycle::AwakeAndEnable(Component* c)
{
    GameObject* owner = c->_owner;
    if (c->_destroyPending || !owner->ActiveInHierarchy()) {
        return;
    }
    if (!c->_awoken) {
        // Set before the call, so an Awake that leads back here cannot run a second time.
        c->_awoken = true;
        CALL(c, Awake);
    }
    // Everything is tested again because Awake may have disabled the component, destroyed it or
    // deactivated its object.
    if (c->_enabled && !c->_onEnableCalled && !c->_destroyPending && owner->ActiveInHierarchy()) {
        c->_onEnableCalled = true;
        // Registering comes before OnEnable so that an OnEnable which disables its own component
        // finds a slot to give back; the other order would leave a disabled component in the list.
        Register(c);
        CALL(c, OnEnable);
    }
}

void Lifecycle::Disable(Component* c)
{
    // OnDisable is paired with an earlier OnEnable, so calling this on a component that is not
    // enabled does nothing.
    if (c->_onEnableCalled) {
        c->_onEnableCalled = false;
        Unregister(c);
        CALL(c, OnDisable);
    }
}

void Lifecycle::ComponentAdded(Component* c)
{
    EnsureHooks();
    AwakeAndEnable(c);
}

void Lifecycle::ActivateTree(GameObject* o)
{
    if (!o->ActiveInHierarchy()) {
        return;
    }
    // By index: a call may add components or children, which then wake themselves.
    for (std::size_t i = 0; i < o->_components.size(); ++i) {
        AwakeAndEnable(o->_components[i].get());
        // A callback may have switched this object off; the remaining components and children then
        // stay asleep until the next activation.
        if (!o->ActiveInHierarchy()) {
            return;
        }
    }
    for (std::size_t i = 0; i < o->_children.size(); ++i) {
        GameObject* child = o->_children[i].get();
        if (child->_activeSelf) {
            ActivateTree(child);
        }
    }
}

void Lifecycle::DeactivateTree(GameObject* o)
{
    // Inactive children are visited too; Disable passes over whatever is not enabled there.
    for (std::size_t i = 0; i < o->_components.size(); ++i) {
        Disable(o->_components[i].get());
    }
    for (std::size_t i = 0; i < o->_children.size(); ++i) {
        DeactivateTree(o->_children[i].get());
    }
}

void Lifecycle::EnableChanged(Component* c)
{
    if (c->_enabled) {
        AwakeAndEnable(c);
    } else {
        Disable(c);
    }
}

void Lifecycle::QueueDestroy(GameObject* o)
{
    EnsureHooks();
    S().destroyObjects.emplace_back(o);
}

void Lifecycle::QueueDestroy(Component* c)
{
    EnsureHooks();
    S().destroyComponents.emplace_back(c);
}

void Lifecycle::ComponentGone(Component* c)
{
    auto& s = S();
    Unregister(c);
    if (c->_startQueued) {
        // Nulled in place, since RunStarts skips nulls. The flag spares this linear search for
        // components that are not waiting.
        std::replace(s.pendingStart.begin(), s.pendingStart.end(), c, static_cast<Component*>(nullptr));
        c->_startQueued = false;
    }
}

void Lifecycle::MarkDestroyed(GameObject* o)
{
    // The whole tree is marked before any last call runs, so AwakeAndEnable refuses to wake a
    // marked component again and searches through Collect pass the tree by.
    o->_destroyPending = true;
    for (std::size_t i = 0; i < o->ComponentCount(); ++i) {
        o->ComponentAt(i)->_destroyPending = true;
    }
    for (std::size_t i = 0; i < o->ChildCount(); ++i) {
        MarkDestroyed(o->Child(i));
    }
}

void Lifecycle::RunOnDestroy(GameObject* o)
{
    for (std::size_t i = 0; i < o->ComponentCount(); ++i) {
        Component* c = o->ComponentAt(i);
        // What an earlier OnDestroy woke in this tree was not there for the disabling pass.
        Disable(c);
        // A component that never awoke gets no OnDestroy. Parents receive theirs before their
        // children.
        if (c->_awoken) {
            CALL(c, OnDestroy);
        }
    }
    for (std::size_t i = 0; i < o->ChildCount(); ++i) {
        RunOnDestroy(o->Child(i));
    }
}

void Lifecycle::DestroyNow(GameObject* o)
{
    // OnDisable and OnDestroy can themselves free this tree, so the handle is asked again after
    // each round of calls before the pointer is used.
    Handle<GameObject> alive(o);
    MarkDestroyed(o);
    DeactivateTree(o);
    if (alive) {
        RunOnDestroy(o);
    }
    if (alive) {
        // Dropping the owner frees the tree; the handles read null from here on.
        o->Detach().reset();
    }
}

void Lifecycle::DestroyNow(Component* c)
{
    Handle<Component> alive(c);
    c->_destroyPending = true;
    Disable(c);
    if (alive && c->_awoken) {
        CALL(c, OnDestroy);
    }
    if (alive) {
        auto& list = c->_owner->_components;
        auto it = std::find_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; });
        if (it != list.end()) {
            // Taken out of the list first, so the component's destructor runs at the end of this
            // block, when the list and the kind bits no longer include it.
            auto owned = std::move(*it);
            list.erase(it);
            c->_owner->RefreshKinds();
        }
    }
}

void Lifecycle::FlushDestroyQueue()
{
    auto& s = S();
    // OnDestroy may ask for more destruction; that also happens in this frame.
    while (!s.destroyObjects.empty() || !s.destroyComponents.empty()) {
        // The batch is moved out so that requests made by the callbacks land in the emptied queue
        // and are met by another turn of the loop.
        auto components = std::move(s.destroyComponents);
        s.destroyComponents.clear();
        for (auto& c : components) {
            if (c) {
                DestroyNow(c.Get());
            }
        }
        auto objects = std::move(s.destroyObjects);
        s.destroyObjects.clear();
        for (auto& o : objects) {
            if (o) {
                DestroyNow(o.Get());
            }
        }
    }
}

void Lifecycle::CloseHoles()
{
    auto& s = S();
    if (!s.updatingHasHoles) {
        return;
    }
    std::size_t out = 0;
    for (Component* c : s.updating) {
        if (c) {
            c->_updateSlot = static_cast<int>(out);
            // The write position never passes the read position, so compacting in place loses
            // nothing and keeps the enabling order: [A, null, C] becomes [A, C], with C now in
            // slot 1.
            s.updating[out++] = c;
        }
    }
    s.updating.resize(out);
    s.updatingHasHoles = false;
}

void Lifecycle::RunStarts()
{
    auto& s = S();
    // A Start may enable further components; they start in this same pass.
    while (!s.pendingStart.empty()) {
        auto batch = std::move(s.pendingStart);
        s.pendingStart.clear();
        for (Component* c : batch) {
            if (!c) {
                continue;
            }
            c->_startQueued = false;
            // One disabled before its first frame starts when it is enabled again.
            if (c->_onEnableCalled && !c->_started) {
                c->_started = true;
                CALL(c, Start);
            }
        }
    }
}

void Lifecycle::RunUpdate()
{
    auto& s = S();
    CloseHoles();
    RunStarts();
    // Components enabled during this pass wait for the next frame, after their Start.
    const std::size_t count = s.updating.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = s.updating[i];
        // Null here is a component disabled since the holes were closed, perhaps by an earlier
        // Update of this pass.
        if (c && c->_started) {
            CALL(c, Update);
        }
    }
}

void Lifecycle::RunLateUpdate()
{
    auto& s = S();
    const std::size_t count = s.updating.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = s.updating[i];
        // The list may have grown during Update. A newcomer still waiting for Start is skipped,
        // while one that had started before and was re-enabled gets its LateUpdate in this frame.
        if (c && c->_started) {
            CALL(c, LateUpdate);
        }
    }
}

void Lifecycle::BroadcastPause(bool paused)
{
    // Targets are gathered before the first call, because a callback may destroy others or change
    // the tree. A disabled component on an active object is included if it has awoken.
    std::vector<Handle<Component>> targets;
    for (auto* scene : {&SceneManager::GetActiveScene(), &SceneManager::PersistentScene()}) {
        for (GameObject* root : scene->RootObjects()) {
            for (Component* c : root->GetComponentsInChildren<Component>()) {
                if (c->_awoken) {
                    targets.emplace_back(c);
                }
            }
        }
    }
    for (auto& c : targets) {
        if (c) {
            Component* p = c.Get();
            Guard(p, "OnApplicationPause", [&] { p->OnApplicationPause(paused); });
        }
    }
}
