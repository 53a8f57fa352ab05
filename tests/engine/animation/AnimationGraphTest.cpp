/*
 * Checks how AnimationGraph turns JSON into layers, states and transitions, and how an
 * AnimationController plays the result. The parsing tests pass JSON text to FromJson, or small
 * files to Load, and read the messages through a LogCapture, which must exist before the call
 * whose messages it collects. The playing tests attach a graph to a controller in a World, set
 * parameters or triggers, advance the world by ticks and compare the current clip name. Parameter
 * changes are checked after a tick, so each test alternates setting, ticking and reading.
 */
#include "engine/animation/AnimationGraph.h"
#include "engine/animation/AnimationController.h"
#include "engine/animation/StateHookRegistry.h"
#include "engine/audio/SoundSource.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/JsonFieldWriter.h"
#include "engine/data/ObjectBuilder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <unistd.h>

using engine::AnimationGraph;

namespace {

// Shows the values it was given when its state is entered.
class AnimTestFieldKinds : public engine::StateHook {
public:
    // Static because the hook object is made from the JSON entry, so a test has no pointer to it.
    // The text of the latest state entry replaces the one before.
    static std::string& Seen() {
        static std::string seen;
        return seen;
    }
    // Joins the fields in a fixed order, separated by spaces. The y of the offset and the target
    // are left out, so a wrong value in either would not show here.
    void OnStateEnter(engine::AnimationController&, const engine::StateInfo&) override {
        Seen() = std::to_string(count_) + " " + engine::Log::Num(scale_) + " " + (on_ ? "on" : "off") + " " +
                 text_ + " " + engine::Log::Num(offset_.x) + "," + engine::Log::Num(offset_.z);
    }
    // The names listed here are the keys a hook entry uses in JSON. The cases below rely on
    // "count", "offset" and "target", so a renamed field would change the messages they expect.
    void Fields(engine::FieldVisitor& v) override {
        v.Field("count", count_);
        v.Field("scale", scale_);
        v.Field("on", on_);
        v.Field("text", text_);
        v.Field("offset", offset_);
        v.Field("target", target_);
    }

private:
    int count_ = 0;
    float scale_ = 0.0f;
    bool on_ = false;
    std::string text_;
    engine::Vec3 offset_;
    // Never read. It gives the hook a field of reference kind, so that one case can name a scene
    // object in the data and see it refused.
    engine::Ref<engine::SceneObject> target_;
};
// Makes the class name usable as the "type" of a hook entry in the JSON below.
ZARBO_STATE_HOOK(AnimTestFieldKinds);

// The last argument is the file name that starts the expected messages, so changing "test.json"
// here means changing the cases too. The text must be valid JSON, since it is parsed before
// FromJson sees it.
std::shared_ptr<const AnimationGraph> Parse(const std::string& json) {
    return AnimationGraph::FromJson(engine::Json::parse(json), "test", "test.json");
}

TEST(AnimationGraph, BadDataIsReportedWithFileAndMember) {
    using Check = std::function<void(const AnimationGraph&)>;
    // One piece of faulty data, the message it must cause and what must remain of the graph. The
    // message is written without its "AnimationController: " start, which the loop adds. A null
    // check means that only the message matters.
    struct Case {
        const char* json;
        const char* line;
        Check check;
    };
    // Builds a check that counts the transitions left on the first state of the first layer. The
    // inner lambda copies n, because it runs long after the outer call has returned.
    const auto transitions = [](size_t n) {
        return [n](const AnimationGraph& c) { EXPECT_EQ(c.Layers()[0].states[0].transitions.size(), n); };
    };
    const Case cases[] = {
        {R"({"parameters": [{"name": "p", "type": "string"}], "layers": [{"states": [{"name": "s"}]}]})",
         "test.json: parameters[0].type: expected bool, float, int or trigger; parameter ignored",
         [](const AnimationGraph& c) { EXPECT_TRUE(c.Parameters().empty()); }},
        {R"({"parameters": [{"name": "p", "type": "bool"}, {"name": "p", "type": "float"}], "layers": []})",
         "test.json: parameters[1].name: \"p\" is listed twice; ignored",
         [](const AnimationGraph& c) { EXPECT_EQ(c.Parameters().size(), 1u); }},
        {R"({"parameters": [{"name": "n", "type": "int", "default": 1.5}], "layers": []})",
         "test.json: parameters[0].default: does not fit the parameter's type; the type's zero is used",
         [](const AnimationGraph& c) { EXPECT_EQ(c.Parameters()[0].defaultValue.i, 0); }},
        {R"({"layers": [{"states": [{"name": "s", "length": -1, "speed": 2}]}]})",
         "test.json: layers[0].states[0].length: expected a number above 0; 1 is used",
         [](const AnimationGraph& c) {
             // The bad length of -1 is replaced by 1, while the valid speed beside it keeps its
             // value of 2. One bad member must not cost the state its others.
             EXPECT_EQ(c.Layers()[0].states[0].length, 1.0f);
             EXPECT_EQ(c.Layers()[0].states[0].speed, 2.0f);
         }},
        {R"({"layers": [{"states": [{"name": "s", "lenght": 2}]}]})",
         "test.json: layers[0].states[0].lenght: unknown member; ignored", nullptr},
        {R"({"layers": [{"default": "nope", "states": [{"name": "s"}, {"name": "t"}]}]})",
         "test.json: layers[0].default: expected the name of a state; the first state is used",
         [](const AnimationGraph& c) { EXPECT_EQ(c.Layers()[0].defaultState, 0); }},
        {R"({"layers": [{"states": [{"name": "s", "transitions": [{"to": "x", "exitTime": 1}]}]}]})",
         "test.json: layers[0].states[0].transitions[0].to: expected the name of a state of this layer; "
         "transition dropped",
         transitions(0)},
        {R"({"layers": [{"states": [{"name": "s", "transitions": [{"to": "s", "exitTime": 1}]}]}]})",
         "test.json: layers[0].states[0].transitions[0].to: a state cannot go to itself; transition dropped",
         transitions(0)},
        {R"({"layers": [{"states": [{"name": "s", "transitions": [{"to": "t"}]}, {"name": "t"}]}]})",
         "test.json: layers[0].states[0].transitions[0]: needs a condition or an exit time; transition "
         "dropped",
         transitions(0)},
        // A transition with one bad condition is dropped whole, so it cannot fire on the other one alone.
        {R"({"parameters": [{"name": "b", "type": "bool"}, {"name": "f", "type": "float"}],
             "layers": [{"states": [{"name": "s", "transitions": [{"to": "t", "conditions": [
                 {"parameter": "b", "mode": "true"}, {"parameter": "f", "mode": "greater"}]}]}, {"name": "t"}]}]})",
         "test.json: layers[0].states[0].transitions[0].conditions[1].value: expected a number to compare "
         "with",
         transitions(0)},
        {R"({"parameters": [{"name": "b", "type": "bool"}], "layers": [{"states": [{"name": "s", "transitions": [
                 {"to": "t", "conditions": [{"parameter": "b", "mode": "greater", "value": 1}]}]}, {"name": "t"}]}]})",
         "test.json: layers[0].states[0].transitions[0].conditions[0].mode: expected \"true\" or \"false\" "
         "for a bool",
         transitions(0)},
        {R"({"layers": [{"states": [{"name": "s", "transitions": [
                 {"to": "t", "conditions": [{"parameter": "ghost"}]}]}, {"name": "t"}]}]})",
         "test.json: layers[0].states[0].transitions[0].conditions[0].parameter: expected the name of a "
         "parameter "
         "of this controller",
         transitions(0)},
        {R"({"layers": [{"states": [{"name": "s", "transitions": [{"to": "t", "exitTime": -1}]}, {"name": "t"}],
             "anyState": [{"to": "t", "duration": 0.5, "exitTime": 0.5}]}]})",
         "test.json: layers[0].states[0].transitions[0].exitTime: expected a number of at least 0",
         [](const AnimationGraph& c) {
             // The state's own transition, with exit time -1, is dropped, but the valid one under
             // "anyState" in the same layer stays with its duration of 0.5.
             EXPECT_TRUE(c.Layers()[0].states[0].transitions.empty());
             // An assertion rather than an expectation, because the next line reads element 0.
             ASSERT_EQ(c.Layers()[0].anyState.size(), 1u);
             EXPECT_EQ(c.Layers()[0].anyState[0].duration, 0.5f);
         }},
        {R"({"layers": [{"states": [{"name": "s", "hooks": [{"type": "AnimTestFieldKinds", "count": "three"}]}]}]})",
         "test.json: layers[0].states[0].hooks[0].count: expected an int, got \"three\"; ignored",
         [](const AnimationGraph& c) { EXPECT_EQ(c.Layers()[0].states[0].hooks.size(), 1u); }},
        {R"({"layers": [{"states": [{"name": "s", "hooks": [{"type": "AnimTestFieldKinds", "offset": "up"}]}]}]})",
         "test.json: layers[0].states[0].hooks[0].offset: expected [x, y, z], got \"up\"; ignored", nullptr},
        {R"({"layers": [{"states": [{"name": "s", "hooks": [{"type": "AnimTestFieldKinds",
                                                             "target": {"ref": "player"}}]}]}]})",
         "test.json: layers[0].states[0].hooks[0]: scene objects cannot be named in animator data; the hook "
         "finds "
         "its own",
         nullptr},
        {R"({"layers": [{"states": []}]})",
         "test.json: layers[0].states: a layer needs at least one state; the layer plays nothing",
         [](const AnimationGraph& c) { EXPECT_EQ(c.Layers()[0].defaultState, -1); }},
    };
    for (const Case& c : cases) {
        // Adds the JSON of the current case to any failure, since all cases fail on the same
        // lines.
        SCOPED_TRACE(c.json);
        // A new capture for each case, so that a message from an earlier case cannot satisfy a
        // later one.
        engine::LogCapture log;
        auto controller = Parse(c.json);
        // Faults inside the object still give a graph, and the check below dereferences it.
        ASSERT_NE(controller, nullptr);
        EXPECT_TRUE(log.Contains(std::string("AnimationController: ") + c.line))
            << (log.Lines().empty() ? "" : log.Lines()[0]);
        if (c.check) c.check(*controller);
    }

    // A top-level array is different from the faults above: there is nothing to repair, so the
    // result is null and not a reduced graph.
    engine::LogCapture log;
    EXPECT_EQ(Parse("[1, 2]"), nullptr);
    EXPECT_TRUE(log.Contains(
        "AnimationController: test.json: expected an object with \"parameters\" and \"layers\""));
}

TEST(AnimationGraph, HooksGetTheirOwnValues) {
    engine::World world;
    auto* animator = world.CreateObject("o")->AddComponent<engine::AnimationController>();
    animator->SetController(
        Parse(R"({"layers": [{"states": [{"name": "s", "hooks": [{"type": "AnimTestFieldKinds",
        "count": 3, "scale": 0.5, "on": true, "text": "hi", "offset": [1, 2, 3]}]}]}]})"));
    // One tick is enough to enter the layer's only state, and entering it fills Seen().
    world.Tick(0.1f);
    // Count 3, scale 0.5, on and "hi" appear as given. Offset [1, 2, 3] shows as "1,3" because
    // only x and z are printed.
    EXPECT_EQ(AnimTestFieldKinds::Seen(), "3 0.5 on hi 1,3");
}

TEST(AnimationGraph, LoadsByNameOnceAndReportsUnusableFiles) {
    // The process id keeps test processes that run at the same time out of each other's directory.
    const auto dir =
        std::filesystem::temp_directory_path() / ("zarbo-animators-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "animators");
    // The stream is a temporary, so the file is written and closed at the end of the statement,
    // before anything loads it.
    std::ofstream(dir / "animators" / "List.json") << "[1]";
    std::ofstream(dir / "animators" / "Tiny.json")
        << R"({"layers": [{"states": [{"name": "s", "clip": "c"}]}]})";
    engine::AssetDatabase assets(dir.string());
    engine::LogCapture log;

    auto tiny = AnimationGraph::Load(assets, "Tiny");
    ASSERT_NE(tiny, nullptr);
    EXPECT_EQ(tiny->Name(), "Tiny");
    // Compares the pointers, so the second load must return the same graph and not an equal copy.
    EXPECT_EQ(AnimationGraph::Load(assets, "Tiny"), tiny);
    EXPECT_TRUE(log.Lines().empty());

    EXPECT_EQ(AnimationGraph::Load(assets, "List"), nullptr);
    // Loading the missing file twice returns null both times but logs once. With the message for
    // List.json that makes two lines from three failed loads.
    EXPECT_EQ(AnimationGraph::Load(assets, "Missing"), nullptr);
    EXPECT_EQ(AnimationGraph::Load(assets, "Missing"), nullptr);
    ASSERT_EQ(log.Lines().size(), 2u);
    // The message carries the full path of the file, where the parsing tests show just the name
    // they passed in.
    EXPECT_EQ(log.Lines()[0], "AnimationController: " + (dir / "animators" / "List.json").string() +
                                  ": expected an object with \"parameters\" and \"layers\"");
    EXPECT_NE(log.Lines()[1].find("Missing.json: file not found"), std::string::npos);
    std::filesystem::remove_all(dir);
}

// --- The game's controllers ---

class AnimationControllerAssets : public ::testing::Test {
protected:
    // Loads a graph from the game's assets and puts it on a new object named after it. The capture
    // covers the loading alone, so messages logged during later ticks are not checked.
    engine::AnimationController& Play(const std::string& name) {
        engine::LogCapture log;
        auto controller = AnimationGraph::Load(assets, name);
        // Hooks are game code; until a hook is registered its name is reported and skipped, nothing else.
        for (const auto& line : log.Lines())
            EXPECT_NE(line.find("unknown state hook"), std::string::npos) << line;
        // ASSERT_NE cannot be used here, since it returns without a value and this function
        // returns a reference.
        EXPECT_NE(controller, nullptr);
        auto* animator = world.CreateObject(name)->AddComponent<engine::AnimationController>();
        animator->SetController(controller);
        return *animator;
    }
    // Advances in fixed steps of 0.02 seconds, so 50 frames are one second.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Tick(0.02f);
    }
    // An object from a scene entry, built as the scene loader builds it.
    engine::SceneObject* Build(const char* entry) {
        world.SetAssets(&assets);
        // The first call creates the scene and later calls add to the same one.
        engine::Scene& scene = world.Scenes().empty() ? world.CreateScene("Level") : *world.Scenes().front();
        world.BeginBuild();
        engine::ObjectBuilder builder(scene, &assets,
                                      [&](const std::string& line) { problems.push_back(line); });
        engine::SceneObject* object =
            builder.Build(engine::Json::parse(entry), "Level.json", builder.NewScope(), nullptr);
        // References are resolved once the whole entry is built, and OnCreateTree runs after that,
        // so creation code meets an object whose references are already filled.
        builder.ResolveReferences();
        world.EndBuild();
        world.OnCreateTree(*object);
        return object;
    }

    // Declared before the world, which is given a pointer to it in Build. Members are destroyed in
    // reverse order, so the world goes first.
    engine::AssetDatabase assets{ZARBO_ASSETS_DIR};
    engine::World world;
    std::vector<std::string> problems;
};

TEST_F(AnimationControllerAssets, ZarboJumpsAndLandsThoughTheGroundKeepsSettingTheLandingTrigger) {
    engine::AnimationController& a = Play("Zarbo");
    for (const char* name : {"moving", "getReadyToLand"}) EXPECT_FALSE(a.GetBool(name));
    // The result of FindParameter is used directly as an index, so this line relies on the data
    // having a parameter of that name.
    EXPECT_EQ(a.Controller()->Parameters()[a.Controller()->FindParameter("jumpProgress")].kind,
              AnimationGraph::ParameterKind::Float);

    // On the ground every contact step sets the landing trigger.
    auto grounded = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            // Set before the tick, so every grounded frame starts with the trigger raised.
            a.SetTrigger("getReadyToLandTrigger");
            Frames(1);
        }
    };
    grounded(10);
    EXPECT_EQ(a.CurrentClipName(), "idle");
    a.SetBool("moving", true);
    grounded(10);
    EXPECT_EQ(a.CurrentClipName(), "move");

    a.SetTrigger("jump");
    // This frame has both "jump" and the landing trigger raised, and the jump must win.
    grounded(1);
    EXPECT_EQ(a.CurrentClipName(), "new-zarbo-jump");
    // 40 frames are 0.8 seconds without a landing trigger. The one raised in the take-off frame
    // must not linger and end the jump early.
    Frames(40); // in the air
    EXPECT_EQ(a.CurrentClipName(), "new-zarbo-jump");
    a.SetTrigger("getReadyToLandTrigger"); // the look-ahead sees the ground coming
    grounded(4);                           // and a short cross-fade
    EXPECT_EQ(a.CurrentClipName(), "land");
    // 30 frames are 0.6 seconds. The landing clip must give way to "move", since "moving" is still
    // true, even though the landing trigger is raised in every frame.
    grounded(30);
    EXPECT_EQ(a.CurrentClipName(), "move");
}

TEST_F(AnimationControllerAssets, EnemyRobotIsHitOnBeenShotUntilStunFinished) {
    engine::AnimationController& a = Play("EnemyRobot");
    EXPECT_FALSE(a.GetBool("onMovingPlatform"));
    Frames(1);
    a.SetFloat("speed", 5.0f);
    Frames(10);
    EXPECT_EQ(a.CurrentClipName(), "roll");

    a.SetTrigger("beenShot");
    Frames(1);
    EXPECT_EQ(a.CurrentClipName(), "hit");
    // 100 frames are two seconds with the speed still at 5, so neither time nor speed may end the
    // hit.
    Frames(100);
    EXPECT_EQ(a.CurrentClipName(), "hit");
    a.SetTrigger("stunFinished");
    Frames(1);
    // Checks the state and not the clip. The robot passes through idle first and is rolling again
    // ten frames later, because its speed was never lowered.
    EXPECT_EQ(a.CurrentStateName(), "idle");
    Frames(10);
    EXPECT_EQ(a.CurrentClipName(), "roll");
    // 0.5 is slow enough for idle, while 5 here and 3 in the last test make the robot roll.
    a.SetFloat("speed", 0.5f);
    Frames(10);
    EXPECT_EQ(a.CurrentClipName(), "idle");
}

TEST_F(AnimationControllerAssets, SceneDataNamesTheControllerAndTheSoundAndBothCanBeWatched) {
    engine::SceneObject* robot = Build(R"({"name": "Zarbo", "components": [
        {"type": "AnimationController", "controller": {"animator": "Zarbo"}},
        {"type": "SoundSource", "clip": {"sound": "explosion"}, "playOnCreate": true}]})");
    Frames(1);
    // The streamed front() is evaluated only when the expectation fails, and then the list has an
    // element.
    EXPECT_TRUE(problems.empty()) << problems.front();

    // What the runner's --watch reads.
    engine::Json animator, sound;
    engine::JsonFieldWriter animatorFields(animator), soundFields(sound);
    robot->Find<engine::AnimationController>()->Fields(animatorFields);
    robot->Find<engine::SoundSource>()->Fields(soundFields);
    EXPECT_EQ(animator["clip"], "idle");
    // The asset field is written back in the same form as the scene entry gives it.
    EXPECT_EQ(animator["controller"], engine::Json::parse(R"({"animator": "Zarbo"})"));
    EXPECT_EQ(sound["isPlaying"], true);
}

TEST_F(AnimationControllerAssets, AnAnimationControllerNotYetActiveKeepsWhatIsSetOnIt) {
    engine::SceneObject* robot = Build(R"({"name": "EnemyRobot", "active": false, "components": [
        {"type": "AnimationController", "controller": {"animator": "EnemyRobot"}}]})");
    auto& a = *robot->Find<engine::AnimationController>();
    EXPECT_FALSE(a.GetBool("onMovingPlatform"));
    // Both values are set while the object is inactive and no frame has run. Activation must not
    // put them back to their defaults.
    a.SetBool("onMovingPlatform", true);
    a.SetFloat("speed", 3.0f);
    robot->SetActive(true);
    Frames(10);
    EXPECT_TRUE(a.GetBool("onMovingPlatform"));
    // Rolling shows that the speed of 3 reached the transitions and was not merely stored.
    EXPECT_EQ(a.CurrentClipName(), "roll");
    EXPECT_TRUE(problems.empty()) << problems.front();
}

} // namespace
