// Lifecycle, destruction, activation and timed sequences of the world's frame loop.

#include "engine/core/World.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

// Hook calls of the recorders land here in the order they happen, as label, dot, hook name. Being
// global it outlives a test, so SetUp clears it, and some tests clear it midway to drop creation
// entries they don't compare.
std::vector<std::string> gCalls;

class Recorder : public Component {
public:
    // Read when a hook fires, not when the component is added, so the builders set it before
    // OnCreate, between BeginBuild and EndBuild.
    std::string label;
    int fixedSteps = 0;
    int frames = 0;
    void OnCreate() override { gCalls.push_back(label + ".OnCreate"); }
    void OnEnabled() override { gCalls.push_back(label + ".OnEnabled"); }
    void BeforeFirstFrame() override { gCalls.push_back(label + ".BeforeFirstFrame"); }
    void PhysicsStep() override { ++fixedSteps; }
    void FrameStep() override { ++frames; }
    void OnDisabled() override { gCalls.push_back(label + ".OnDisabled"); }
    void OnDestroyed() override { gCalls.push_back(label + ".OnDestroyed"); }
};

// Adds nothing to Recorder but a type of its own, which carries the order below and lets the
// lookup test search by base class.
class EarlyStarter : public Recorder {};
ZARBO_COMPONENT_ORDER(EarlyStarter, -100);

// Creates a child during its own BeforeFirstFrame, then checks the child has not started yet.
class Spawner : public Component {
public:
    Recorder* spawned = nullptr;
    // Starts as true, the failing value, so a false in the test shows that the hook ran and stored
    // it.
    bool childStartedBeforeReturn = true;
    void BeforeFirstFrame() override {
        World& world = GetWorld();
        // The build holds the child's hooks back while its label is still empty; OnCreateTree
        // below then runs OnCreate and OnEnabled before it returns.
        world.BeginBuild();
        SceneObject* child = world.CreateObject("child");
        spawned = child->AddComponent<Recorder>();
        spawned->label = "child";
        world.EndBuild();
        world.OnCreateTree(*child);
        // Read while this hook is still running, which tells a start inside the call from one
        // later in the same frame.
        childStartedBeforeReturn = spawned->HasStarted();
    }
};

class Sequencer : public Component {
public:
    std::vector<std::string> log;
    SequenceHandle handle;
    bool flag = false;

    // The log holds one entry on start, two after a frame and three after a further second of game
    // time, so its size tells which wait is pending.
    Sequence Waits() {
        log.push_back("begin");
        co_await NextFrame{};
        log.push_back("frame");
        co_await WaitSeconds{1.0f};
        log.push_back("second");
    }
    // The flag is true from the start until the wait has run out. A sequence stopped during the
    // wait never reaches the last line and leaves it true.
    Sequence RaiseFlagBriefly() {
        flag = true;
        co_await WaitSeconds{0.3f};
        flag = false;
    }
};

// Returns before OnCreate has run. The caller still has to pass the object, or the root of its
// tree, to OnCreateTree.
SceneObject* MakeRecorder(World& world, const std::string& label, SceneObject* parent = nullptr) {
    world.BeginBuild();
    SceneObject* o = world.CreateObject(label, parent);
    o->AddComponent<Recorder>()->label = label;
    world.EndBuild();
    return o;
}

class WorldTest : public ::testing::Test {
protected:
    void SetUp() override {
        gCalls.clear();
        world.CreateScene("Test");
    }
    // With the default of 0.02 s a frame holds one physics step, so at scale 1 n frames mean n
    // steps and n times 0.02 s of game time.
    void Frames(int n, float dt = 0.02f) {
        for (int i = 0; i < n; ++i) world.Tick(dt);
    }
    World world;
};

} // namespace

TEST_F(WorldTest, AllOnCreatesOfABuiltTreeComeBeforeAnyStart) {
    world.BeginBuild();
    SceneObject* a = world.CreateObject("a");
    a->AddComponent<Recorder>()->label = "a";
    SceneObject* b = world.CreateObject("b");
    b->AddComponent<Recorder>()->label = "b";
    world.EndBuild();
    world.OnCreateTree(*a);
    world.OnCreateTree(*b);
    EXPECT_TRUE(gCalls.empty() || gCalls.back() != "a.BeforeFirstFrame");
    Frames(1);
    // OnCreate and OnEnabled come in pairs, object by object, during OnCreateTree.
    // BeforeFirstFrame waits for the tick, when both objects are already created and enabled.
    const std::vector<std::string> expected = {"a.OnCreate",  "a.OnEnabled",        "b.OnCreate",
                                               "b.OnEnabled", "a.BeforeFirstFrame", "b.BeforeFirstFrame"};
    EXPECT_EQ(gCalls, expected);
}

TEST_F(WorldTest, StartAfterInstantiationWaitsForTheCreatingCode) {
    world.BeginBuild();
    SceneObject* o = world.CreateObject("spawner");
    auto* spawner = o->AddComponent<Spawner>();
    world.EndBuild();
    world.OnCreateTree(*o);
    // One frame covers both starts: the spawner's hook creates the child, whose own
    // BeforeFirstFrame follows before the frame ends. The spawner records nothing, so gCalls holds
    // the child's entries alone.
    Frames(1);
    ASSERT_NE(spawner->spawned, nullptr);
    EXPECT_FALSE(spawner->childStartedBeforeReturn);
    EXPECT_TRUE(spawner->spawned->HasStarted());
    // OnCreate ran inside the creating call, BeforeFirstFrame only after it.
    EXPECT_EQ(gCalls,
              (std::vector<std::string>{"child.OnCreate", "child.OnEnabled", "child.BeforeFirstFrame"}));
}

TEST_F(WorldTest, ExecutionOrderRunsLowerOrdersFirst) {
    world.BeginBuild();
    // The late object is created and woken first, so plain creation order would give the opposite
    // result.
    SceneObject* a = world.CreateObject("late");
    a->AddComponent<Recorder>()->label = "late";
    SceneObject* b = world.CreateObject("early");
    b->AddComponent<EarlyStarter>()->label = "early";
    world.EndBuild();
    world.OnCreateTree(*a);
    world.OnCreateTree(*b);
    gCalls.clear();
    Frames(1);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"early.BeforeFirstFrame", "late.BeforeFirstFrame"}));
}

TEST_F(WorldTest, InactiveObjectsOnCreateAndStartOnFirstActivation) {
    world.BeginBuild();
    SceneObject* o = world.CreateObject("o");
    o->AddComponent<Recorder>()->label = "o";
    // Switched off before OnCreateTree, so that call finds an inactive object and runs none of its
    // hooks until SetActive(true) below.
    o->SetActive(false);
    world.EndBuild();
    world.OnCreateTree(*o);
    Frames(2);
    EXPECT_TRUE(gCalls.empty());
    o->SetActive(true);
    Frames(1);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"o.OnCreate", "o.OnEnabled", "o.BeforeFirstFrame"}));
}

TEST_F(WorldTest, DestroyIsDeferredToTheFrameEndAndReferencesReadEmpty) {
    SceneObject* o = MakeRecorder(world, "o");
    world.OnCreateTree(*o);
    Frames(1);
    // Both references are taken while the object lives. After the frame that removes it the test
    // asks them and no longer uses the raw pointer.
    Ref<SceneObject> ref(o);
    Ref<Recorder> comp(o->Find<Recorder>());
    world.Destroy(o);
    world.Destroy(o); // idempotent
    // Until the frame ends the object is still there and readable, but already marked.
    EXPECT_TRUE(ref);
    EXPECT_TRUE(o->IsDestroying());
    Frames(1);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(comp);
    EXPECT_EQ(std::count(gCalls.begin(), gCalls.end(), "o.OnDestroyed"), 1);
}

TEST_F(WorldTest, DelayedDestroyWaitsForGameTime) {
    SceneObject* o = MakeRecorder(world, "o");
    world.OnCreateTree(*o);
    Ref<SceneObject> ref(o);
    world.Destroy(o, 0.5f);
    EXPECT_FALSE(o->IsDestroying());
    Frames(20); // 0.4 s
    EXPECT_TRUE(ref);
    // Brings the total to 26 frames or 0.52 s, just past the 0.5 s delay.
    Frames(6);
    EXPECT_FALSE(ref);
}

TEST_F(WorldTest, DestroyingAParentDestroysItsChildren) {
    SceneObject* parent = MakeRecorder(world, "p");
    SceneObject* child = MakeRecorder(world, "c", parent);
    world.OnCreateTree(*parent);
    Ref<SceneObject> childRef(child);
    world.Destroy(parent);
    Frames(1);
    EXPECT_FALSE(childRef);
}

TEST_F(WorldTest, DeactivationStopsStepsAndKeepsState) {
    SceneObject* o = MakeRecorder(world, "o");
    world.OnCreateTree(*o);
    auto* r = o->Find<Recorder>();
    Frames(5);
    // Saved before the switch-off, so the later checks show that the component neither ran while
    // inactive nor was reset on its return: 5 frames, still 5, then 6.
    const int frames = r->frames;
    const int steps = r->fixedSteps;
    EXPECT_EQ(frames, 5);
    EXPECT_EQ(steps, 5);
    o->SetActive(false);
    Frames(5);
    EXPECT_EQ(r->frames, frames);
    EXPECT_EQ(r->fixedSteps, steps);
    o->SetActive(true);
    Frames(1);
    EXPECT_EQ(r->frames, frames + 1);
    EXPECT_EQ(std::count(gCalls.begin(), gCalls.end(), "o.BeforeFirstFrame"), 1);
}

TEST_F(WorldTest, PhysicsStepsFollowTheScaledAccumulator) {
    SceneObject* o = MakeRecorder(world, "o");
    world.OnCreateTree(*o);
    auto* r = o->Find<Recorder>();
    // Sixty frames of 1/60 s add up to 1 s, which holds 50 steps of 0.02 s, so some frames pass
    // without a step.
    Frames(60, 1.0f / 60.0f);
    EXPECT_EQ(r->fixedSteps, 50);
    world.SetTimeScale(0.0f);
    // At scale 0 no time reaches the accumulator and the steps stay at 50, while FrameStep still
    // runs: 60 + 10 = 70 frames.
    Frames(10, 1.0f / 60.0f);
    EXPECT_EQ(r->fixedSteps, 50);
    EXPECT_EQ(r->frames, 70);
}

TEST_F(WorldTest, StepAlphaIsTheShareOfTheNextStepAlreadyDue) {
    world.SetMaxStepsPerFrame(2);
    // The rows share one world and build on each other, so their order matters. With a 0.02 s
    // step, 0.005 s due is 0.25; 0.02 more makes 0.025, one step runs and 0.005 stays; the paused
    // frame adds nothing; 0.01 at half scale brings 0.01, or 0.5; the next 0.01 completes a step.
    // The last row is worth 50 steps against a cap of 2.
    const struct {
        float frame;
        float timeScale;
        float alpha; // after the frame
    } frames[] = {
        {0.005f, 1.0f, 0.25f}, {0.02f, 1.0f, 0.25f}, // a step ran; the rest stays due
        {0.01f, 0.0f, 0.25f},                        // paused: frozen
        {0.01f, 0.5f, 0.5f},   {0.01f, 1.0f, 0.0f},  // exactly one step due: run, none left
        {1.0f, 1.0f, 0.0f},                          // past the step cap the backlog is dropped
    };
    for (const auto& f : frames) {
        world.SetTimeScale(f.timeScale);
        world.Tick(f.frame);
        EXPECT_NEAR(world.StepAlpha(), f.alpha, 1e-4f) << f.frame << " at scale " << f.timeScale;
        EXPECT_LT(world.StepAlpha(), 1.0f);
    }
}

TEST_F(WorldTest, SequencesRunToTheirFirstWaitThenResumeByFramesAndSeconds) {
    SceneObject* o = world.CreateObject("o");
    auto* s = o->AddComponent<Sequencer>();
    Frames(1);
    s->StartSequence(s->Waits());
    EXPECT_EQ(s->log, (std::vector<std::string>{"begin"}));
    Frames(1);
    EXPECT_EQ(s->log.back(), "frame");
    // The second counts from the frame that ended the first wait. 49 frames fall just short of it;
    // two more make 1.02 s, which leaves room for float rounding.
    Frames(49); // 0.98 s
    EXPECT_EQ(s->log.size(), 2u);
    Frames(2);
    EXPECT_EQ(s->log.back(), "second");
}

TEST_F(WorldTest, TimeScaleZeroFreezesSecondWaitsButNotFrameWaits) {
    SceneObject* o = world.CreateObject("o");
    auto* s = o->AddComponent<Sequencer>();
    Frames(1);
    world.SetTimeScale(0.0f);
    s->StartSequence(s->Waits());
    // NextFrame counts frames rather than scaled time, so it resumes although the clock stands
    // still.
    Frames(1);
    EXPECT_EQ(s->log.back(), "frame");
    Frames(200);
    EXPECT_EQ(s->log.size(), 2u);
    world.SetTimeScale(1.0f);
    Frames(51);
    EXPECT_EQ(s->log.back(), "second");
}

TEST_F(WorldTest, SequencesPauseWhileTheirObjectIsInactive) {
    SceneObject* o = world.CreateObject("o");
    auto* s = o->AddComponent<Sequencer>();
    Frames(1);
    s->StartSequence(s->RaiseFlagBriefly());
    EXPECT_TRUE(s->flag);
    o->SetActive(false);
    // 1 s of inactivity is longer than the 0.3 s wait, so a wait that kept counting would have
    // lowered the flag.
    Frames(50);
    EXPECT_TRUE(s->flag); // paused, not lost
    o->SetActive(true);
    Frames(16);
    EXPECT_FALSE(s->flag);
}

TEST_F(WorldTest, StoppingASequenceEndsItAndEmptyHandlesAreHarmless) {
    SceneObject* o = world.CreateObject("o");
    auto* s = o->AddComponent<Sequencer>();
    Frames(1);
    SequenceHandle empty;
    s->StopSequence(empty);
    s->handle = s->StartSequence(s->RaiseFlagBriefly());
    // StopSequence empties the handle it is given but can't reach this copy, which goes on naming
    // the ended sequence; stopping through it has to do nothing.
    SequenceHandle copy = s->handle;
    s->StopSequence(s->handle);
    EXPECT_TRUE(s->handle.Empty());
    s->StopSequence(copy); // already ended
    Frames(30);
    EXPECT_TRUE(s->flag); // never reached its end
    // Several at once, and they end with their owner.
    s->StartSequence(s->Waits());
    s->StartSequence(s->Waits());
    EXPECT_EQ(world.Sequences().Count(), 2u);
    world.Destroy(o);
    // One frame takes neither sequence past its one-second wait, so the count falls to 0 because
    // the owner went.
    Frames(1);
    EXPECT_EQ(world.Sequences().Count(), 0u);
}

TEST_F(WorldTest, LookupsMatchDerivedTypesTagsAndNamesWithAnInactiveChoice) {
    world.BeginBuild();
    SceneObject* a = world.CreateObject("alpha");
    a->AddComponent<EarlyStarter>();
    a->SetTag("corner");
    SceneObject* b = world.CreateObject("beta");
    b->AddComponent<Recorder>();
    b->SetTag("corner");
    b->SetActive(false);
    world.EndBuild();
    EXPECT_EQ(world.FindFirst<Recorder>(), a->Find<Recorder>());
    EXPECT_EQ(world.FindAll<Recorder>().size(), 1u);
    EXPECT_EQ(world.FindAll<Recorder>(true).size(), 2u);
    EXPECT_EQ(world.FindAllWithTag("corner").size(), 1u);
    // Counts for lookups at once, with no tick in between; now neither tagged object is active.
    a->SetActive(false);
    EXPECT_TRUE(world.FindAllWithTag("corner").empty());
    EXPECT_EQ(world.FindAllWithTag("corner", true).size(), 2u);
    EXPECT_EQ(world.Find("beta"), nullptr);
    EXPECT_EQ(world.Find("beta", true), b);
}

TEST_F(WorldTest, DetachChildrenMakesEveryChildTopLevelWhereItStands) {
    SceneObject* parent = world.CreateObject("parent");
    parent->GetTransform().SetPosition({10.0f, 5.0f, 0.0f});
    SceneObject* first = world.CreateObject("first", parent);
    SceneObject* second = world.CreateObject("second", parent);
    first->GetTransform().SetLocalPosition({1.0f, 0.0f, 0.0f});
    second->GetTransform().SetLocalPosition({-2.0f, 3.0f, 0.0f});
    SceneObject* grandchild = world.CreateObject("grandchild", second);
    parent->DetachChildren();
    EXPECT_TRUE(parent->Children().empty());
    EXPECT_EQ(first->Parent(), nullptr);
    EXPECT_EQ(second->Parent(), nullptr);
    EXPECT_EQ(grandchild->Parent(), second) << "only direct children leave";
    // The world position is kept across the detach: 10 + 1 = 11 for the first child, 10 - 2 = 8
    // and 5 + 3 = 8 for the second.
    EXPECT_EQ(first->GetTransform().Position(), Vec3(11.0f, 5.0f, 0.0f));
    EXPECT_EQ(second->GetTransform().Position(), Vec3(8.0f, 8.0f, 0.0f));
    parent->DetachChildren(); // none left: harmless
    world.Destroy(parent);
    Frames(1);
    EXPECT_NE(world.Find("first"), nullptr) << "detached children outlive their old parent";
    EXPECT_NE(world.Find("grandchild"), nullptr);
}

TEST_F(WorldTest, UnloadSceneAsyncRemovesTheSceneAtTheNextFrameAndReportsDone) {
    world.SetSceneLoader([](World&, Scene& scene) {
        SceneObject* o = scene.NewObject(scene.Name() + "-object");
        o->AddComponent<Recorder>()->label = scene.Name();
        return true;
    });
    world.LoadScene("Level");
    world.LoadSceneAlongside("Hud");
    Frames(1);
    Ref<SceneObject> hud(world.Find("Hud-object"));
    ASSERT_TRUE(hud);
    gCalls.clear();
    // The returned operation is kept past the unload, since completion is read from it: isDone is
    // false before the frame, then true with progress 1.
    auto op = world.UnloadSceneAsync("Hud");
    EXPECT_FALSE(op->isDone);
    EXPECT_TRUE(hud) << "nothing goes before the frame boundary";
    Frames(1);
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(op->progress, 1.0f);
    EXPECT_FALSE(hud);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"Hud.OnDisabled", "Hud.OnDestroyed"}));
    EXPECT_EQ(world.ActiveSceneName(), "Level");
    EXPECT_NE(world.Find("Level-object"), nullptr);
    auto missing = world.UnloadSceneAsync("Nowhere");
    Frames(1);
    EXPECT_TRUE(missing->isDone) << "an unknown name completes without harm";
    EXPECT_NE(world.Find("Level-object"), nullptr);
}

TEST_F(WorldTest, ReplacingLoadRemovesOldObjectsBeforeTheNewSceneRuns) {
    std::vector<std::string> seenAtOnCreate;
    class Probe : public Component {
    public:
        std::vector<std::string>* seen = nullptr;
    };
    // Captures the local list by reference, so loads have to happen while this test body runs.
    // Returning false for "Missing" reports a failed load, which LoadScene answers with null.
    world.SetSceneLoader([&](World& w, Scene& scene) {
        SceneObject* o = scene.NewObject(scene.Name() + "-object");
        o->AddComponent<Recorder>()->label = scene.Name();
        seenAtOnCreate.push_back(w.ActiveSceneName());
        return scene.Name() != "Missing";
    });
    world.LoadScene("First");
    Ref<SceneObject> first(world.Find("First-object"));
    EXPECT_TRUE(first);
    // LoadScene has filled the scene by the time it returns, but a request waits for the next
    // frame, so the first object still lives after this call.
    world.RequestLoadScene("Second");
    EXPECT_TRUE(first);
    Frames(1);
    EXPECT_FALSE(first);
    EXPECT_EQ(world.ActiveSceneName(), "Second");
    auto op = world.LoadSceneAlongside("Third");
    EXPECT_FALSE(op->isDone);
    Frames(1);
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(world.ActiveSceneName(), "Second");
    EXPECT_EQ(world.Scenes().size(), 2u);
    // The third entry is "Second" because loading alongside leaves the active scene alone. The
    // comparison comes before the "Missing" load, whose loader call adds another entry.
    EXPECT_EQ(seenAtOnCreate, (std::vector<std::string>{"First", "Second", "Second"}));
    EXPECT_EQ(world.LoadScene("Missing"), nullptr);
}

namespace {
class FrameCounter : public Component {
public:
    int frames = 0;
    void FrameStep() override { ++frames; }
};
// Inherits FrameStep from a class between itself and Component, so finding its steps takes more
// than a look at its own overrides.
class LateCounter : public FrameCounter {
public:
    int lates = 0;
    void LateFrameStep() override { ++lates; }
};
} // namespace

TEST_F(WorldTest, StepsOverriddenOnTheWayFromComponentAreCalledHoweverTheComponentCame) {
    static_assert(StepsOf<LateCounter>() == (kFrameStepBit | kLateFrameStepBit));
    SceneObject* o = world.CreateObject("o");
    auto* typed = o->AddComponent<LateCounter>();
    // An unregistered type added through the base pointer: every step is offered.
    auto* untyped = static_cast<LateCounter*>(o->AddComponent(std::make_unique<LateCounter>()));
    for (int i = 0; i < 3; ++i) world.Tick(0.02f);
    for (LateCounter* c : {typed, untyped}) {
        EXPECT_EQ(c->frames, 3);
        EXPECT_EQ(c->lates, 3);
    }
}

TEST_F(WorldTest, ActivityIsKeptForTheWholeTreeThroughActivationAndReparenting) {
    SceneObject* off = world.CreateObject("off");
    SceneObject* on = world.CreateObject("on");
    SceneObject* child = world.CreateObject("child", on);
    SceneObject* grandchild = world.CreateObject("grandchild", child);
    SceneObject* hidden = world.CreateObject("hidden", child);
    hidden->SetActive(false);
    off->SetActive(false);
    auto* counter = grandchild->AddComponent<FrameCounter>();

    // Neither child nor grandchild is switched off itself: moving under an inactive parent has to
    // do it for the whole subtree.
    child->SetParent(off);
    EXPECT_FALSE(child->ActiveInHierarchy());
    EXPECT_FALSE(grandchild->ActiveInHierarchy());
    world.Tick(0.02f);
    EXPECT_EQ(counter->frames, 0);

    off->SetActive(true);
    EXPECT_TRUE(grandchild->ActiveInHierarchy());
    EXPECT_FALSE(hidden->ActiveInHierarchy()) << "off itself, whatever its parents";
    world.Tick(0.02f);
    EXPECT_EQ(counter->frames, 1);

    child->SetParent(on);
    on->SetActive(false);
    EXPECT_FALSE(grandchild->ActiveInHierarchy());
    // The object's own flag is now on, but an inactive ancestor still wins until that one is
    // switched on below.
    hidden->SetActive(true);
    EXPECT_FALSE(hidden->ActiveInHierarchy()) << "on itself, under an inactive parent";
    on->SetActive(true);
    EXPECT_TRUE(hidden->ActiveInHierarchy());
    EXPECT_TRUE(world.CreateObject("new", grandchild)->ActiveInHierarchy());
}

TEST_F(WorldTest, SequencesOfOtherOwnersRunOnInStartOrderWhenOneOwnerGoes) {
    std::vector<std::string> order;
    struct Looper : Component {
        std::vector<std::string>* order = nullptr;
        std::string name;
        Sequence Loop() {
            while (true) {
                order->push_back(name);
                // Hands control back once per pass; without it the loop would never return to its
                // caller.
                co_await NextFrame{};
            }
        }
    };
    std::vector<SceneObject*> objects;
    for (const char* name : {"a", "b", "c", "d"}) {
        objects.push_back(world.CreateObject(name));
        auto* looper = objects.back()->AddComponent<Looper>();
        // Both fields are set before StartSequence, because the first pass runs inside that call
        // and uses them.
        looper->order = &order;
        looper->name = name;
        looper->StartSequence(looper->Loop());
        looper->StartSequence(looper->Loop());
    }
    world.Tick(0.02f);
    // Object b sits in the middle, so filling its gap with the last entries would put d ahead of
    // c. The next tick removes it with its two sequences, 8 - 2 = 6, and the list is then cleared
    // to compare one whole frame.
    world.Destroy(objects[1]);
    world.Tick(0.02f);
    order.clear();
    world.Tick(0.02f);
    EXPECT_EQ(order, (std::vector<std::string>{"a", "a", "c", "c", "d", "d"}));
    EXPECT_EQ(world.Sequences().Count(), 6u);
}
