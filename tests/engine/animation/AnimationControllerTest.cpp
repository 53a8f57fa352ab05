/*
 * Drives AnimationController through whole World ticks and checks the states, clips, times and
 * hook calls that come out. Controllers are built from small JSON graphs, each animator on an
 * object of its own. The test hooks write what they see to one shared journal, which the fixture
 * empties before each test, and tests compare its lines in order. The timing rests on one rule: an
 * animator's first frame only enters its state at time 0, and later frames advance it, by 0.1 s
 * unless told otherwise.
 */
#include "engine/animation/AnimationController.h"
#include "engine/animation/StateHookRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using engine::AnimationController;
using engine::StateInfo;

namespace {

// What the test hooks saw, one line a call: "object label call state@normalisedTime".
std::vector<std::string>& Journal() {
    // One list for all hook instances, since the controllers create the hooks and a test has no
    // pointer to them. It outlives each test, so it has to be cleared between them.
    static std::vector<std::string> journal;
    return journal;
}

class AnimTestRecorder : public engine::StateHook {
public:
    void OnStateEnter(AnimationController& a, const StateInfo& s) override { Note(a, "enter", s); }
    void OnStateUpdate(AnimationController& a, const StateInfo& s) override {
        ++updates_;
        Note(a, "update", s);
    }
    // The count of updates this instance saw tells instances apart.
    void OnStateExit(AnimationController& a, const StateInfo& s) override {
        Note(a, "exit", s);
        // An exit therefore adds two lines, and tests that look for the exit itself read the line
        // before the last.
        Journal().push_back(a.Owner().Name() + " " + label_ + " updates " + std::to_string(updates_));
    }
    // Filled from the hook's "label" in the JSON; a hook without one keeps "?".
    void Fields(engine::FieldVisitor& v) override { v.Field("label", label_); }

private:
    void Note(AnimationController& a, const char* call, const StateInfo& s) {
        Journal().push_back(a.Owner().Name() + " " + label_ + " " + call + " " + std::string(s.name) + "@" +
                            engine::Log::Num(s.clipProgress));
    }
    std::string label_ = "?";
    int updates_ = 0;
};
// Makes the class available to the JSON graphs, which name it in a hook's "type".
ZARBO_STATE_HOOK(AnimTestRecorder);

class AnimTestDestroyOwnerOnExit : public engine::StateHook {
public:
    // The object goes at the end of the frame, not inside this call, so hooks listed after this
    // one still get their exit.
    void OnStateExit(AnimationController& a, const StateInfo&) override { a.GetWorld().Destroy(&a.Owner()); }
};
ZARBO_STATE_HOOK(AnimTestDestroyOwnerOnExit);

// Replaces every loaded scene from inside the animation phase, which ends the animator at once.
class AnimTestLoadSceneOnEnter : public engine::StateHook {
public:
    void OnStateEnter(AnimationController& a, const StateInfo&) override { a.GetWorld().LoadScene("Other"); }
};
ZARBO_STATE_HOOK(AnimTestLoadSceneOnEnter);

std::shared_ptr<const engine::AnimationGraph> Controller(const std::string& json) {
    return engine::AnimationGraph::FromJson(engine::Json::parse(json), "test", "test.json");
}

// Two states "a" and "b" (clips "clipA", "clipB", one second each); a -> b on `conditions`.
std::string AToB(const std::string& parameters, const std::string& conditions,
                 const std::string& extra = "") {
    // `extra` lands straight after the bracket that closes the conditions, so it has to begin with
    // a comma, as in `, "duration": 0.25`.
    return R"({"parameters": [)" + parameters + R"(], "layers": [{"states": [
        {"name": "a", "clip": "clipA", "transitions": [{"to": "b", "conditions": [)" +
           conditions + "]" + extra + R"(}]},
        {"name": "b", "clip": "clipB"}]}]})";
}

class AnimationControllerTest : public ::testing::Test {
protected:
    void SetUp() override { Journal().clear(); }

    // The world owns the animator, so the reference is good only while its object lives. Tests
    // that destroy the object hold an engine::Ref as well.
    AnimationController& Make(const std::string& json, const std::string& name = "robot") {
        auto* animator = world.CreateObject(name)->AddComponent<AnimationController>();
        animator->SetController(Controller(json));
        return *animator;
    }
    // Right after Make, n frames give n - 1 steps of play: Frames(3) leaves the first state at 0.2
    // s.
    void Frames(int n, float seconds = 0.1f) {
        for (int i = 0; i < n; ++i) world.Tick(seconds);
    }

    engine::World world;
};

TEST_F(AnimationControllerTest, ConditionsOnEachParameterKind) {
    struct Case {
        const char* parameter;
        const char* condition;
        std::function<void(AnimationController&)> set;
        bool moves;
    };
    // The pairs around a threshold fix that comparisons are strict: an int of 3 is greater than 2,
    // but 2 is not. Cases with an empty setter show that the default alone does not start the
    // transition.
    const Case cases[] = {
        {R"({"name": "p", "type": "bool"})", R"({"parameter": "p", "mode": "true"})",
         [](AnimationController& a) { a.SetBool("p", true); }, true},
        {R"({"name": "p", "type": "bool"})", R"({"parameter": "p", "mode": "true"})",
         [](AnimationController&) {}, false},
        {R"({"name": "p", "type": "bool", "default": true})", R"({"parameter": "p", "mode": "false"})",
         [](AnimationController& a) { a.SetBool("p", false); }, true},
        {R"({"name": "p", "type": "bool", "default": true})", R"({"parameter": "p", "mode": "false"})",
         [](AnimationController&) {}, false},
        {R"({"name": "p", "type": "float"})", R"({"parameter": "p", "mode": "greater", "value": 1})",
         [](AnimationController& a) { a.SetFloat("p", 1.5f); }, true},
        {R"({"name": "p", "type": "float"})", R"({"parameter": "p", "mode": "greater", "value": 1})",
         [](AnimationController& a) { a.SetFloat("p", 1.0f); }, false},
        {R"({"name": "p", "type": "float", "default": 2})",
         R"({"parameter": "p", "mode": "less", "value": 1})",
         [](AnimationController& a) { a.SetFloat("p", 0.5f); }, true},
        {R"({"name": "p", "type": "float"})", R"({"parameter": "p", "mode": "equals", "value": 0.25})",
         [](AnimationController& a) { a.SetFloat("p", 0.25f); }, true},
        // A threshold that no float holds exactly compares as the float the data means.
        {R"({"name": "p", "type": "float"})", R"({"parameter": "p", "mode": "equals", "value": 0.1})",
         [](AnimationController& a) { a.SetFloat("p", 0.1f); }, true},
        {R"({"name": "p", "type": "float"})", R"({"parameter": "p", "mode": "greater", "value": 0.1})",
         [](AnimationController& a) { a.SetFloat("p", 0.1f); }, false},
        {R"({"name": "p", "type": "int"})", R"({"parameter": "p", "mode": "greater", "value": 2})",
         [](AnimationController& a) { a.SetInteger("p", 3); }, true},
        {R"({"name": "p", "type": "int"})", R"({"parameter": "p", "mode": "greater", "value": 2})",
         [](AnimationController& a) { a.SetInteger("p", 2); }, false},
        {R"({"name": "p", "type": "int", "default": 5})", R"({"parameter": "p", "mode": "less", "value": 0})",
         [](AnimationController& a) { a.SetInteger("p", -1); }, true},
        {R"({"name": "p", "type": "int"})", R"({"parameter": "p", "mode": "equals", "value": 7})",
         [](AnimationController& a) { a.SetInteger("p", 7); }, true},
        {R"({"name": "p", "type": "trigger"})", R"({"parameter": "p"})",
         [](AnimationController& a) { a.SetTrigger("p"); }, true},
        {R"({"name": "p", "type": "trigger"})", R"({"parameter": "p"})", [](AnimationController&) {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.parameter) + " " + c.condition);
        // Earlier animators stay in the world and keep ticking. They do not disturb this one,
        // because parameter values belong to the animator and not to the world.
        AnimationController& a = Make(AToB(c.parameter, c.condition));
        // The first frame enters "a" and the second gives the transition a chance to fire too
        // early, on the default value.
        Frames(2);
        EXPECT_EQ(a.CurrentStateName(), "a");
        c.set(a);
        Frames(1);
        EXPECT_EQ(a.CurrentStateName(), c.moves ? "b" : "a");
    }
}

TEST_F(AnimationControllerTest, TriggerStaysSetUntilATransitionTestingItStarts) {
    // a moves to b by itself after one play; only b's way out tests the trigger.
    AnimationController& a = Make(R"({"parameters": [{"name": "go", "type": "trigger"}],
        "layers": [{"states": [
            {"name": "a", "transitions": [{"to": "b", "exitTime": 1}]},
            {"name": "b", "transitions": [{"to": "c", "conditions": [{"parameter": "go"}]}]},
            {"name": "c"}]}]})");
    Frames(1);
    a.SetTrigger("go");
    Frames(5);
    EXPECT_EQ(a.CurrentStateName(), "a");
    // GetBool also reads a trigger, true while it waits to be used. The way out of "a" does not
    // test it, so five frames have left it set.
    EXPECT_TRUE(a.GetBool("go"));

    Frames(7); // one play of a: a -> b, and on the next update b -> c uses the trigger
    EXPECT_EQ(a.CurrentStateName(), "c");
    EXPECT_FALSE(a.GetBool("go"));

    AnimationController& reset =
        Make(AToB(R"({"name": "go", "type": "trigger"})", R"({"parameter": "go"})"), "other");
    reset.SetTrigger("go");
    reset.ResetTrigger("go");
    // Two frames are needed: the first only enters "a", and the second would take the transition
    // if the trigger were still set.
    Frames(2);
    EXPECT_EQ(reset.CurrentStateName(), "a");
}

TEST_F(AnimationControllerTest, ExitTimeTransitions) {
    // One play is one second at speed 1; at speed 2 half a second.
    AnimationController& once = Make(AToB("", "", R"(, "exitTime": 0.45)"), "once");
    AnimationController& fast = Make(R"({"layers": [{"states": [
        {"name": "a", "speed": 2, "transitions": [{"to": "b", "exitTime": 0.5}]}, {"name": "b"}]}]})",
                                     "fast");
    // A looping state leaves at its exit time in a play where the condition holds, not in between.
    AnimationController& looping =
        Make(R"({"parameters": [{"name": "p", "type": "bool"}], "layers": [{"states": [
        {"name": "a", "loop": true, "transitions": [{"to": "b", "exitTime": 0.45,
                                                     "conditions": [{"parameter": "p", "mode": "true"}]}]},
        {"name": "b"}]}]})",
             "looping");

    Frames(1); // entered
    // At speed 2, 0.3 s is 0.6 of a play, past the exit time of 0.5. At speed 1 it is 0.3, still
    // short of 0.45.
    Frames(3); // 0.3 s
    EXPECT_EQ(once.CurrentStateName(), "a");
    EXPECT_EQ(fast.CurrentStateName(), "b");
    Frames(2); // 0.5 s
    EXPECT_EQ(once.CurrentStateName(), "b");

    Frames(1); // 0.6 s: past the first exit point, 0.45, without the condition
    looping.SetBool("p", true);
    Frames(8); // 1.4 s
    EXPECT_EQ(looping.CurrentStateName(), "a");
    // The time of a looping state counts whole plays and does not wrap, so this reads 1.4 and not
    // 0.4. The next exit point is 1 + 0.45, which the condition has to wait for although it has
    // held since 0.6.
    EXPECT_NEAR(looping.NormalizedTime(), 1.4f, 1e-4f);
    Frames(1); // 1.5 s: past 1.45
    EXPECT_EQ(looping.CurrentStateName(), "b");
}

TEST_F(AnimationControllerTest, AnyStateTransitionsLeaveEveryStateButTheirTarget) {
    AnimationController& a =
        Make(R"({"parameters": [{"name": "hit", "type": "trigger"}, {"name": "walk", "type": "bool"}],
        "layers": [{"default": "idle", "states": [
            {"name": "idle", "transitions": [{"to": "walk", "conditions": [{"parameter": "walk", "mode": "true"}]}]},
            {"name": "walk"},
            {"name": "hurt"}],
          "anyState": [{"to": "hurt", "conditions": [{"parameter": "hit"}]}]}]})");
    Frames(1);
    a.SetBool("walk", true);
    Frames(1);
    ASSERT_EQ(a.CurrentStateName(), "walk");
    a.SetTrigger("hit");
    Frames(1);
    EXPECT_EQ(a.CurrentStateName(), "hurt");
    EXPECT_FALSE(a.GetBool("hit"));

    // Already there: the state is not restarted, and the trigger waits.
    Frames(2);
    a.SetTrigger("hit");
    Frames(1);
    EXPECT_EQ(a.CurrentStateName(), "hurt");
    // Hurt was entered at 0 three frames ago. A restart would read 0 here.
    EXPECT_NEAR(a.NormalizedTime(), 0.3f, 1e-4f);
    EXPECT_TRUE(a.GetBool("hit"));
}

TEST_F(AnimationControllerTest, DuringATransitionTheSourceClipPlays) {
    AnimationController& a =
        Make(AToB(R"({"name": "go", "type": "trigger"})", R"({"parameter": "go"})", R"(, "duration": 0.25)"));
    // The clip is known before the first tick, so there is something to show from the start.
    EXPECT_EQ(a.CurrentClipName(), "clipA");
    Frames(2);
    a.SetTrigger("go");
    Frames(1);
    // "a" was entered on the first frame, stood at 0.1 after the second and at 0.2 on this one.
    // While the transition runs, the clip and the time reported are still those of the source.
    EXPECT_TRUE(a.IsInTransition());
    EXPECT_EQ(a.CurrentClipName(), "clipA");
    EXPECT_NEAR(a.NormalizedTime(), 0.2f, 1e-4f);
    Frames(2); // 0.2 s into the transition
    EXPECT_EQ(a.CurrentClipName(), "clipA");
    // 0.3 s is past the duration of 0.25, so the transition ends on this frame; one that is not a
    // multiple of the frame time ends on the first frame beyond it.
    Frames(1);
    EXPECT_FALSE(a.IsInTransition());
    EXPECT_EQ(a.CurrentClipName(), "clipB");
    EXPECT_NEAR(a.NormalizedTime(), 0.3f, 1e-4f); // b played from the transition's start

    // A state without a clip plays none, nor does an animator without states.
    AnimationController& bare = Make(R"({"layers": [{"states": [{"name": "s"}]}]})", "bare");
    Frames(1);
    EXPECT_EQ(bare.CurrentClipName(), "");
    engine::LogCapture log;
    EXPECT_EQ(Make("{}", "none").CurrentClipName(), "");
}

TEST_F(AnimationControllerTest, ParametersTheControllerLacksAreIgnored) {
    AnimationController& a =
        Make(AToB(R"({"name": "p", "type": "bool"}, {"name": "f", "type": "float", "default": 2.5})",
                  R"({"parameter": "p", "mode": "true"})"));
    a.SetBool("missing", true);
    a.SetFloat("missing", 3.0f);
    a.SetInteger("missing", 3);
    a.SetTrigger("missing");
    a.ResetTrigger("missing");
    a.SetFloat("p", 1.0f); // the wrong kind counts as missing
    a.SetBool("f", true);
    Frames(2);
    EXPECT_EQ(a.CurrentStateName(), "a");
    // Reading a parameter that does not exist gives false or zero. A setter of the wrong kind
    // leaves the value as it was, so f still has its default.
    EXPECT_FALSE(a.GetBool("missing"));
    EXPECT_EQ(a.GetFloat("missing"), 0.0f);
    EXPECT_EQ(a.GetInteger("missing"), 0);
    EXPECT_FALSE(a.GetBool("p"));
    EXPECT_EQ(a.GetFloat("f"), 2.5f);
}

TEST_F(AnimationControllerTest, UsesTheFramesScaledTime) {
    AnimationController& a = Make(R"({"layers": [{"states": [{"name": "s", "length": 2, "loop": true}]}]})");
    Frames(1);
    world.SetTimeScale(0.5f);
    Frames(4);
    // Four frames of 0.1 s at half speed are 0.2 s, a tenth of the 2 s length. The frame that
    // entered the state adds nothing.
    EXPECT_NEAR(a.NormalizedTime(), 0.1f, 1e-4f);
    world.SetTimeScale(0.0f);
    Frames(4);
    EXPECT_NEAR(a.NormalizedTime(), 0.1f, 1e-4f);
}

const char* kHooked = R"({"parameters": [{"name": "go", "type": "trigger"}], "layers": [{"states": [
    {"name": "a", "hooks": [{"type": "AnimTestRecorder", "label": "A"}],
     "transitions": [{"to": "b", "duration": 0.2, "conditions": [{"parameter": "go"}]}]},
    {"name": "b", "hooks": [{"type": "AnimTestRecorder", "label": "B"}]}]}]})";

TEST_F(AnimationControllerTest, HooksAreEnteredUpdatedAndExitedInOrder) {
    AnimationController& a = Make(kHooked);
    Frames(2);
    a.SetTrigger("go");
    Frames(3);
    // On the third frame b is entered before a gets its update. On the fourth both are updated,
    // the source first. On the fifth the 0.2 s are over, so a gets its exit in place of an update,
    // which leaves it with three.
    const std::vector<std::string> expected = {
        "robot A enter a@0",    // first update
        "robot A update a@0.1", //
        "robot B enter b@0",    // the transition starts; a is still playing
        "robot A update a@0.2", //
        "robot A update a@0.3", // b's first update, 0.1 s into the transition
        "robot B update b@0.1", //
        "robot A exit a@0.4",   // left when the transition ends
        "robot A updates 3",    //
        "robot B update b@0.2",
    };
    EXPECT_EQ(Journal(), expected);
}

TEST_F(AnimationControllerTest, EachAnimatedObjectHasItsOwnHooks) {
    AnimationController& first = Make(kHooked, "first");
    AnimationController& second = Make(kHooked, "second");
    Frames(1);
    first.SetTrigger("go");
    Frames(4);
    second.SetTrigger("go");
    Frames(4);
    // After the trigger, A is updated on two frames and left on the third. The second object has
    // four updates by the time its own trigger is set, and two more make 6. A hook shared by both
    // objects would mix the counts.
    EXPECT_NE(std::find(Journal().begin(), Journal().end(), "first A updates 2"), Journal().end());
    EXPECT_NE(std::find(Journal().begin(), Journal().end(), "second A updates 6"), Journal().end());
}

TEST_F(AnimationControllerTest, AHookMayDestroyItsOwnObjectOnExit) {
    AnimationController& a =
        Make(R"({"parameters": [{"name": "die", "type": "trigger"}], "layers": [{"states": [
        {"name": "alive", "transitions": [{"to": "dying", "conditions": [{"parameter": "die"}]}]},
        {"name": "dying", "length": 0.5,
         "hooks": [{"type": "AnimTestDestroyOwnerOnExit"}, {"type": "AnimTestRecorder"}],
         "transitions": [{"to": "gone", "exitTime": 0.95}]},
        {"name": "gone", "hooks": [{"type": "AnimTestRecorder", "label": "G"}]}]}]})");
    // Turns empty when the component is destroyed. The plain reference `a` must not be used after
    // that.
    const engine::Ref<AnimationController> ref(&a);
    Frames(1);
    a.SetTrigger("die");
    // A play of "dying" takes 0.5 s, so each frame adds 0.2 and the fifth reaches 1, past the exit
    // time of 0.95. The remaining frames would bring updates of "gone" if the object were still
    // there.
    Frames(20);
    EXPECT_FALSE(ref);
    // The rest of that update still ran; nothing ran after the frame ended.
    const std::vector<std::string> last(Journal().end() - 3, Journal().end());
    EXPECT_EQ(last, (std::vector<std::string>{"robot G enter gone@0", "robot ? exit dying@1",
                                              "robot ? updates 4"}));
}

TEST_F(AnimationControllerTest, AHookThatEndsEveryAnimationControllerAtOnceStopsTheUpdate) {
    // A loader that adds nothing but reports success, so LoadScene("Other") leaves an empty scene
    // and no file is needed.
    world.SetSceneLoader([](engine::World&, engine::Scene&) { return true; });
    AnimationController& a = Make(R"({"layers": [{"states": [{"name": "s", "hooks": [
        {"type": "AnimTestLoadSceneOnEnter"}, {"type": "AnimTestRecorder"}]}]}]})");
    // Created second, so its turn comes after the first animator has already replaced the scene.
    AnimationController& b = Make(
        R"({"layers": [{"states": [{"name": "s", "hooks": [{"type": "AnimTestRecorder"}]}]}]})", "later");
    const engine::Ref<AnimationController> refA(&a), refB(&b);
    Frames(2);
    EXPECT_FALSE(refA);
    EXPECT_FALSE(refB);
    // Neither the recorder listed behind the loading hook nor the one on the second animator was
    // called.
    EXPECT_TRUE(Journal().empty());
}

TEST_F(AnimationControllerTest, ExitComesOnlyWhenTheStateIsReallyLeft) {
    AnimationController& a =
        Make(R"({"parameters": [{"name": "go", "type": "trigger"}], "layers": [{"states": [
        {"name": "a", "hooks": [{"type": "AnimTestRecorder"}],
         "transitions": [{"to": "b", "duration": 0.95, "conditions": [{"parameter": "go"}]}]},
        {"name": "b"}]}]})");
    Frames(1);
    a.SetTrigger("go");
    Frames(10);
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "robot ? exit a@1.1"), 0);
    // The transition started on the second frame, so after ten frames it is 0.9 s old, short of
    // its 0.95. The play of "a" is complete by now, yet the state still gets updates, because
    // finishing a play is not leaving the state.
    EXPECT_EQ(Journal().back(), "robot ? update a@1");
    Frames(1);
    // The next frame makes it 1 s, past the duration. The time of "a" has run on beyond its one
    // play, to 1.1.
    EXPECT_EQ(Journal().end()[-2], "robot ? exit a@1.1");
    EXPECT_EQ(Journal().back(), "robot ? updates 10");
}

TEST_F(AnimationControllerTest, DeactivatedObjectsKeepTheirStateAndResume) {
    AnimationController& a = Make(AToB(R"({"name": "go", "type": "trigger"}, {"name": "n", "type": "int"})",
                                       R"({"parameter": "go"})", R"(, "duration": 0.25)"));
    Frames(2);
    a.SetTrigger("go");
    a.SetInteger("n", 4);
    Frames(1); // the transition starts
    a.Owner().SetActive(false);
    // One second, four times the length of the transition: had time counted while the object was
    // inactive, it would be long over.
    Frames(10);
    a.Owner().SetActive(true);
    EXPECT_TRUE(a.IsInTransition());
    // Still the 0.2 of the frame that started the transition, with the pending move and the
    // parameters kept as well.
    EXPECT_NEAR(a.NormalizedTime(), 0.2f, 1e-4f);
    EXPECT_EQ(a.GetInteger("n"), 4);
    // The 0.25 s run from where they stopped: 0.3 s later b is current and has played since the
    // transition's start.
    Frames(3);
    EXPECT_EQ(a.CurrentStateName(), "b");
    EXPECT_NEAR(a.NormalizedTime(), 0.3f, 1e-4f);
}

TEST_F(AnimationControllerTest, UnknownHooksAreReportedOnceAndSkipped) {
    engine::LogCapture log;
    // Parsed once and shared by both animators, where Make would build a graph for each. That is
    // what lets the test tell one report per problem from one per animator.
    const auto controller = Controller(R"({"layers": [{"states": [{"name": "s",
        "hooks": [{"type": "NoSuchHook"}, {"type": "AnimTestRecorder", "label": "R", "speed": 3}]}]}]})");
    for (const char* name : {"one", "two"}) {
        auto* animator = world.CreateObject(name)->AddComponent<AnimationController>();
        animator->SetController(controller);
    }
    Frames(2);
    // ASSERT, because the lines are indexed next. Two problems give two lines, although two
    // animators use the hooks.
    ASSERT_EQ(log.Lines().size(), 2u);
    EXPECT_EQ(log.Lines()[0], "AnimationController: test.json: layers[0].states[0].hooks[0].type: unknown "
                              "state hook \"NoSuchHook\"; skipped");
    EXPECT_EQ(log.Lines()[1],
              "AnimationController: test.json: layers[0].states[0].hooks[1].speed: unknown field; ignored");
    // An unknown field costs only that field: the hook still runs with its label. The animators
    // take turns within each frame, in the order they were created.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"one R enter s@0", "two R enter s@0", "one R update s@0.1",
                                                   "two R update s@0.1"}));
}

} // namespace
