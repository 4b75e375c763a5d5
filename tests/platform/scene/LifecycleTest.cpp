/*
 * Checks the order in which components hear their lifecycle calls, and how handles, the object
 * tree and scene loads behave around it. Probe components append each call to one journal shared
 * by the whole file, and Frame adds a marker line before it runs a frame, so the journal shows
 * what happened at once and what waited for the frame. Tests that read the journal clear it first.
 * Objects wake as they are made or activated, start and update within a frame, and are destroyed,
 * like scenes are swapped, at the frame's end.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/FrameLoop.h"
#include "platform/scene/Application.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"

namespace {

std::vector<std::string> journal;

// Writes every lifecycle call to the journal as "name.Call".
class Probe : public Component {
public:
    // Optional hooks that let a scenario act from inside a call. They are empty unless set.
    std::function<void(Probe&)> onUpdate;
    std::function<void(Probe&)> onDestroy;

protected:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override
    {
        Note("Update");
        if (onUpdate) {
            onUpdate(*this);
        }
    }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override
    {
        // The note is written before the hook runs, so whatever the hook creates shows up in the
        // journal after this call.
        Note("OnDestroy");
        if (onDestroy) {
            onDestroy(*this);
        }
    }
    void OnApplicationPause(bool paused) override { Note(paused ? "Pause" : "Resume"); }

private:
    void Note(const std::string& call) { journal.push_back(Name() + "." + call); }
};

// The marker goes in before the frame runs: entries ahead of it came straight from the scenario's
// own calls, entries after it from the frame.
void Frame(const std::string& label = "frame")
{
    journal.push_back("--" + label);
    FrameLoop::RunFrame();
}

using Strings = std::vector<std::string>;

// The scenario is only stored when the suite is set up; `run` is called inside the test, once the
// journal is empty.
struct Scenario {
    const char* name;
    std::function<void()> run;
    Strings expected;
};

// GoogleTest finds this by its name and argument type, and prints the scenario's name in place of
// its raw bytes.
void PrintTo(const Scenario& s, std::ostream* os) { *os << s.name; }

class LifecycleOrder : public testing::TestWithParam<Scenario> {};

TEST_P(LifecycleOrder, CallsComeInOrder)
{
    FrameLoop::UseVirtualClock();
    journal.clear();
    GetParam().run();
    EXPECT_EQ(journal, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Scenarios, LifecycleOrder,
    testing::Values(Scenario{"ActiveObject",
                        [] {
                            // Awake and OnEnable come during AddComponent, before any frame. Start
                            // comes in the first frame, ahead of Update, and is not repeated in
                            // the second.
                            GameObject::Create("a")->AddComponent<Probe>();
                            Frame();
                            Frame();
                        },
                        {"a.Awake", "a.OnEnable", "--frame", "a.Start", "a.Update", "--frame", "a.Update"}},
        Scenario{"InactiveParentThenActivated",
            [] {
                auto* parent = GameObject::Create("p");
                // Under an inactive parent the child is not even woken, so the first frame is
                // empty. Activating the parent wakes it at once, and it starts in the next frame.
                parent->SetActive(false);
                GameObject::Create("c", parent)->AddComponent<Probe>();
                Frame();
                parent->SetActive(true);
                Frame();
            },
            {"--frame", "c.Awake", "c.OnEnable", "--frame", "c.Start", "c.Update"}},
        Scenario{"DeactivateAndReactivate",
            [] {
                auto* o = GameObject::Create("a");
                o->AddComponent<Probe>();
                Frame();
                // OnDisable and OnEnable follow SetActive at once, outside the frames. Coming back
                // repeats neither Awake nor Start.
                o->SetActive(false);
                Frame();
                o->SetActive(true);
                Frame();
            },
            {"a.Awake", "a.OnEnable", "--frame", "a.Start", "a.Update", "a.OnDisable", "--frame", "a.OnEnable",
                "--frame", "a.Update"}},
        Scenario{"DisabledComponentWakesButWaitsToStart",
            [] {
                auto* o = GameObject::Create("a");
                auto* p = o->AddComponent<Probe>();
                Frame("f1");
                p->SetEnabled(false);
                auto* q = GameObject::Create("b");
                q->SetActive(false);
                auto* late = q->AddComponent<Probe>();
                // Awake depends on the object being active, OnEnable on the component being
                // enabled too. So b wakes when its object is activated, hears OnEnable only when
                // it is enabled after f2, and starts in f3.
                late->SetEnabled(false);
                q->SetActive(true);
                Frame("f2");
                late->SetEnabled(true);
                Frame("f3");
            },
            {"a.Awake", "a.OnEnable", "--f1", "a.Start", "a.Update", "a.OnDisable", "b.Awake", "--f2", "b.OnEnable",
                "--f3", "b.Start", "b.Update"}},
        Scenario{"DestroyDuringUpdateWaitsForTheEndOfTheFrame",
            [] {
                auto* a = GameObject::Create("a")->AddComponent<Probe>();
                auto* b = GameObject::Create("b")->AddComponent<Probe>();
                Frame("f1");
                // The hook runs again in f3, when b is gone. A handle reads null by then, where a
                // plain pointer would dangle. In f2 b still gets its Update, because the
                // destruction waits for the end of the frame.
                a->onUpdate = [b = Handle<Probe>(b)](Probe&) {
                    if (b) {
                        GameObject::Destroy(b->GameObject());
                    }
                };
                Frame("f2");
                Frame("f3");
            },
            {"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable", "--f1", "a.Start", "b.Start", "a.Update", "b.Update",
                "--f2", "a.Update", "b.Update", "b.OnDisable", "b.OnDestroy", "--f3", "a.Update"}},
        Scenario{"ComponentAddedDuringUpdateStartsNextFrame",
            [] {
                auto* a = GameObject::Create("a")->AddComponent<Probe>();
                Frame("f1");
                a->onUpdate = [](Probe& self) {
                    self.onUpdate = nullptr;
                    // The new object wakes right away, in the middle of a's Update, but gets no
                    // Start or Update until f3. There n.Start precedes a.Update, since the waiting
                    // starts run before the updates.
                    GameObject::Create("n")->AddComponent<Probe>();
                };
                Frame("f2");
                Frame("f3");
            },
            {"a.Awake", "a.OnEnable", "--f1", "a.Start", "a.Update", "--f2", "a.Update", "n.Awake", "n.OnEnable",
                "--f3", "n.Start", "a.Update", "n.Update"}},
        Scenario{"DestroyingAParentTakesItsChildren",
            [] {
                auto* p = GameObject::Create("p");
                p->AddComponent<Probe>();
                GameObject::Create("c", p)->AddComponent<Probe>();
                auto* sleeping = GameObject::Create("s", p);
                sleeping->SetActive(false);
                sleeping->AddComponent<Probe>();
                // Destroy is asked before the first frame, yet p and c still start and update in
                // it. At its end the whole tree is disabled first and only then destroyed, parent
                // before child in both rounds.
                GameObject::Destroy(p);
                Frame();
            },
            // The child that never woke hears nothing.
            {"p.Awake", "p.OnEnable", "c.Awake", "c.OnEnable", "--frame", "p.Start", "c.Start", "p.Update", "c.Update",
                "p.OnDisable", "c.OnDisable", "p.OnDestroy", "c.OnDestroy"}},
        Scenario{"WhatADyingObjectMakesUnderItselfIsDisabledBeforeItsEnd",
            [] {
                auto* p = GameObject::Create("p");
                p->AddComponent<Probe>()->onDestroy = [](Probe& self) {
                    // The late object is made while its parent is already being destroyed. It
                    // wakes and is enabled, then is disabled and destroyed in the same frame,
                    // without ever starting.
                    GameObject::Create("late", self.GameObject())->AddComponent<Probe>();
                };
                GameObject::Destroy(p);
                Frame();
            },
            {"p.Awake", "p.OnEnable", "--frame", "p.Start", "p.Update", "p.OnDisable", "p.OnDestroy", "late.Awake",
                "late.OnEnable", "late.OnDisable", "late.OnDestroy"}},
        Scenario{"DestroyAskedWhileDetachedHappensOnceAttached",
            [] {
                auto tree = GameObject::CreateDetached("d");
                tree->AddComponent<Probe>();
                // The request is remembered while the tree is detached. Once attached, the object
                // lives through one frame and goes at its end, which is why the handle reads null
                // before f2.
                GameObject::Destroy(tree.get());
                Handle<GameObject> d = GameObject::Attach(std::move(tree), nullptr);
                Frame("f1");
                EXPECT_FALSE(d);
                Frame("f2");
            },
            {"d.Awake", "d.OnEnable", "--f1", "d.Start", "d.Update", "d.OnDisable", "d.OnDestroy", "--f2"}},
        Scenario{"PauseAndResumeReachAwakeComponents",
            [] {
                GameObject::Create("a")->AddComponent<Probe>();
                auto* off = GameObject::Create("off");
                off->SetActive(false);
                off->AddComponent<Probe>();
                Application::SetPaused(true);
                // Pausing twice is reported once. The component on the inactive object has not
                // woken and hears neither call.
                Application::SetPaused(true);
                Application::SetPaused(false);
            },
            {"a.Awake", "a.OnEnable", "a.Pause", "a.Resume"}},
        Scenario{"MovingUnderAnInactiveParentDisables",
            [] {
                auto* hidden = GameObject::Create("h");
                hidden->SetActive(false);
                auto* o = GameObject::Create("a");
                o->AddComponent<Probe>();
                // A move changes whether the object counts as active, so OnDisable comes at once.
                // Moving it to the root enables it again without a second Awake.
                o->SetParent(hidden);
                o->SetParent(nullptr);
            },
            {"a.Awake", "a.OnEnable", "a.OnDisable", "a.OnEnable"}}),
    [](const testing::TestParamInfo<Scenario>& info) { return std::string(info.param.name); });

TEST(Handles, ReadNullOnlyAfterTheFrameOfDestruction)
{
    FrameLoop::UseVirtualClock();
    auto* parent = GameObject::Create("p");
    auto* child = GameObject::Create("c", parent);
    auto* probe = child->AddComponent<Probe>();
    Handle<GameObject> parentHandle(parent);
    Handle<Probe> probeHandle(probe);
    // These watch the objects without keeping them alive, so they can show when the memory's owner
    // lets go.
    auto life = child->Lifetime();
    auto componentLife = probe->Lifetime();

    GameObject::Destroy(parent);
    // Destroy marks the parent, its child and the child's component at once, but the handle still
    // reads the object until the frame ends. Code that must tell a dying object from a live one
    // has to ask IsDestroyed.
    EXPECT_TRUE(parentHandle);
    EXPECT_TRUE(probe->IsDestroyed());
    EXPECT_TRUE(child->IsDestroyed());
    EXPECT_FALSE(life.expired());

    FrameLoop::RunFrame();
    EXPECT_FALSE(parentHandle);
    EXPECT_EQ(probeHandle.Get(), nullptr);
    EXPECT_TRUE(life.expired());
    EXPECT_TRUE(componentLife.expired());
    EXPECT_TRUE(SceneManager::GetActiveScene().RootObjects().empty());
}

TEST(Handles, ComponentDestroyedAloneLeavesItsObject)
{
    FrameLoop::UseVirtualClock();
    auto* o = GameObject::Create("a");
    Handle<Probe> probe(o->AddComponent<Probe>());
    GameObject::Destroy(probe.Get());
    FrameLoop::RunFrame();
    EXPECT_FALSE(probe);
    EXPECT_EQ(o->GetComponent<Probe>(), nullptr);
    EXPECT_NE(o->Transform(), nullptr);
    // An object cannot lose its transform on its own; asking for that throws.
    EXPECT_THROW(GameObject::Destroy(o->Transform()), std::logic_error);
}

TEST(Hierarchy, FindsByPathAndKeepsSiblingOrder)
{
    auto* root = GameObject::Create("Canvas");
    auto* home = GameObject::Create("Home", root);
    auto* a = GameObject::Create("A", home);
    auto* b = GameObject::Create("B", home);
    auto* c = GameObject::Create("C", home);
    EXPECT_EQ(SceneManager::Find("Canvas/Home/B"), b);
    // A search from an object starts among its children, so the path leaves out the object's own
    // name, while SceneManager::Find starts with the root's.
    EXPECT_EQ(root->Find("Home/C"), c);
    EXPECT_EQ(root->Find("Home/D"), nullptr);
    EXPECT_EQ(b->Path(), "Canvas/Home/B");

    // From A, B, C the first move gives C, A, B and the second C, B, A.
    c->SetAsFirstSibling();
    a->SetAsLastSibling();
    EXPECT_EQ(home->Child(0), c);
    EXPECT_EQ(home->Child(1), b);
    EXPECT_EQ(home->Child(2), a);
    EXPECT_EQ(a->SiblingIndex(), 2);
    // A is a child of Home, so this would close a loop in the tree; it is refused with an
    // exception.
    EXPECT_THROW(home->SetParent(a), std::logic_error);
}

class Marker : public Component {};
class Counter : public Component {
public:
    // Counts constructions and never goes down, so it shows how many were made, not how many are
    // left.
    static inline int created = 0;
    Counter() { ++created; }
};

TEST(Scenes, LoadReplacesObjectsButKeepsPersistentOnes)
{
    FrameLoop::UseVirtualClock();
    journal.clear();
    SceneManager::RegisterScene("Boot", [](Scene&) { GameObject::Create("boot")->AddComponent<Probe>(); });
    SceneManager::RegisterScene("Main", [](Scene&) { GameObject::Create("main")->AddComponent<Probe>(); });
    // Scenes are numbered from 0 in the order they were registered, so with two of them 2 is the
    // first index out of range. The test relies on no scene having been registered before.
    EXPECT_THROW(SceneManager::LoadScene(2), std::out_of_range);
    EXPECT_THROW(SceneManager::LoadScene("Nowhere"), std::out_of_range);

    SceneManager::LoadScene(0);
    EXPECT_TRUE(SceneManager::GetActiveScene().RootObjects().empty()) << "a load waits for the end of the frame";
    FrameLoop::RunFrame();
    EXPECT_EQ(SceneManager::GetActiveScene().Name(), "Boot");
    auto* keeper = GameObject::Create("keeper");
    keeper->AddComponent<Marker>();
    // Asked for a child, persistence applies to the root above it: keeper becomes persistent and
    // its child stays with it.
    GameObject::DontDestroyOnLoad(GameObject::Create("child", keeper));
    EXPECT_TRUE(keeper->IsPersistent());

    // The boot object woke when its scene was made, at the end of the last frame. Clearing here
    // leaves those calls out, so the list below begins with its Start.
    journal.clear();
    SceneManager::LoadScene("Main");
    // The old scene gets one more whole frame. Its objects are then destroyed before the new
    // scene's are created.
    FrameLoop::RunFrame();
    EXPECT_EQ(SceneManager::GetActiveScene().BuildIndex(), 1);
    EXPECT_EQ(SceneManager::Find("boot"), nullptr);
    ASSERT_NE(SceneManager::Find("main"), nullptr);
    EXPECT_EQ(SceneManager::Find("keeper/child"), keeper->Find("child"));
    EXPECT_EQ(journal,
        (Strings{"boot.Start", "boot.Update", "boot.OnDisable", "boot.OnDestroy", "main.Awake", "main.OnEnable"}));
    EXPECT_EQ(GameObject::FindObjectOfType<Marker>(), keeper->GetComponent<Marker>());
}

TEST(Scenes, WhatALeavingObjectMakesGoesWithTheOldSceneAndHearsItsEnd)
{
    FrameLoop::UseVirtualClock();
    SceneManager::RegisterScene("Old", [](Scene&) {
        GameObject::Create("old")->AddComponent<Probe>()->onDestroy = [](Probe&) {
            // This object is made while the old scene is being torn down. It must go with that
            // scene, so it hears its whole end before the new scene's first Awake and cannot be
            // found afterwards.
            GameObject::Create("late")->AddComponent<Probe>();
        };
    });
    SceneManager::RegisterScene("New", [](Scene&) { GameObject::Create("new")->AddComponent<Probe>(); });
    SceneManager::LoadScene("Old");
    FrameLoop::RunFrame();
    journal.clear();
    SceneManager::LoadScene("New");
    FrameLoop::RunFrame();
    EXPECT_EQ(journal,
        (Strings{"old.Start", "old.Update", "old.OnDisable", "old.OnDestroy", "late.Awake", "late.OnEnable",
            "late.OnDisable", "late.OnDestroy", "new.Awake", "new.OnEnable"}));
    EXPECT_EQ(SceneManager::Find("late"), nullptr);
}

TEST(Scenes, FindOrCreateMakesOneAndSkipsInactiveAndDying)
{
    FrameLoop::UseVirtualClock();
    auto* hidden = GameObject::Create("hidden");
    hidden->AddComponent<Counter>();
    hidden->SetActive(false);
    // The only Counter so far sits on an inactive object, which is skipped, so a new one is made.
    auto* first = GameObject::FindOrCreate<Counter>("Counter");
    EXPECT_NE(first->GameObject(), hidden);
    EXPECT_EQ(first->Name(), "Counter");
    EXPECT_EQ(GameObject::FindOrCreate<Counter>("Counter"), first);
    // With true, inactive objects count as well, and the hidden one, created first, is the one
    // returned.
    EXPECT_EQ(GameObject::FindObjectOfType<Counter>(true), hidden->GetComponent<Counter>());

    GameObject::Destroy(first->GameObject());
    // No frame has run since Destroy, so the first counter still exists but is passed over as
    // dying. The three made in all are the hidden one, the first and this one.
    auto* second = GameObject::FindOrCreate<Counter>("Counter");
    EXPECT_NE(second, first);
    EXPECT_EQ(Counter::created, 3);
}

class Faulty : public Component {
protected:
    void Update() override { throw std::runtime_error("broken"); }
};

TEST(Lifecycle, AThrowingComponentDoesNotStopTheOthers)
{
    FrameLoop::UseVirtualClock();
    journal.clear();
    // The faulty object is created first, so its Update throws before the good one has its turn.
    // The last entry shows that the frame went on past the exception.
    GameObject::Create("bad")->AddComponent<Faulty>();
    GameObject::Create("good")->AddComponent<Probe>();
    FrameLoop::RunFrame();
    EXPECT_EQ(journal.back(), "good.Update");
}

} // namespace
