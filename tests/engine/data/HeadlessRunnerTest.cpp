/*
 * Runs small worlds through the headless runner and checks the text it prints: a JSON line per
 * tick or paused frame, then a closing line with the totals. RunDrifter does the common work: it
 * seeds a new world, adds a drifting component, parses the watch list and input script, and
 * collects output and summary. Watches read what the components expose through Fields, while
 * script lines feed input, set frame lengths or call operations. The expected counts rest on
 * frames and 0.02 s ticks advancing separately.
 */
#include "engine/data/HeadlessRunner.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

namespace engine::test {
namespace {

// Drifts by seeded random steps and notes what input it saw, so that a run's text shows both.
class SimDrifter final : public Component {
public:
    // The list holds 4, 5, 6, so a watch on values.1 reads 5, while one on values.9 finds nothing
    // and prints null.
    struct Record {
        std::vector<int> values{4, 5, 6};
        std::string status = "idle";
        void Fields(FieldVisitor& v) {
            v.Field("values", values);
            v.Field("status", status);
        }
    };

    float drift = 0.0f;
    int kicks = 0;
    // Minus one means no tick has seen the key yet; the first one that does stores its number,
    // counted from 1.
    int firstTickWithKey = -1;
    bool sawKeyDown = false;
    Record record;
    // A watched reference prints as the name of its object, here Drifter.
    Ref<SceneObject> self;

    void Fields(FieldVisitor& v) override {
        v.Field("drift", drift);
        v.Field("kicks", kicks);
        v.Field("firstTickWithKey", firstTickWithKey);
        v.Field("sawKeyDown", sawKeyDown);
        v.Field("record", record);
        v.Field("self", self);
    }
    // The owner isn't known yet while the fields are initialised, so the reference is set here.
    void OnCreate() override { self = &Owner(); }
    void Operations(OperationVisitor& ops) override {
        ops.OpInt("Kick", [this](int n) { kicks += n; });
        // Scale 0 stops the ticks, so PhysicsStep could not lift the pause again; the script calls
        // Resume instead.
        ops.Op("Pause", [this] { GetWorld().SetTimeScale(0.0f); });
        ops.Op("Resume", [this] { GetWorld().SetTimeScale(1.0f); });
    }
    void PhysicsStep() override {
        // One draw per tick from the world's own generator makes drift depend on the seed and the
        // number of ticks, not on the frame rate.
        drift += GetWorld().Rng().Range(-1.0f, 1.0f);
        GetTransform().SetLocalPosition({drift, 0, 0});
        const Input& input = InputOf(GetWorld());
        // Taken once, on the first tick that finds the key held, so later lines still show whether
        // that tick counted as the press.
        if (firstTickWithKey < 0 && input.KeyHeld("space")) {
            firstTickWithKey = static_cast<int>(GetTime().fixedStepCount);
            sawKeyDown = input.KeyWentDown("space");
        }
    }
};
ZARBO_COMPONENT(SimDrifter);

// Shows in its fields what every kind of input event did, as game code reads it.
class SimInputEcho final : public Component {
public:
    bool space = false;
    bool pad = false;
    bool mouseHeld = false;
    float stick = 0.0f;
    float horizontal = 0.0f;
    Vec2 mouse;
    int touches = 0;
    Vec2 touchDelta;

    void Fields(FieldVisitor& v) override {
        v.Field("space", space);
        v.Field("pad", pad);
        v.Field("mouseHeld", mouseHeld);
        v.Field("stick", stick);
        v.Field("horizontal", horizontal);
        v.Field("mouse", mouse);
        v.Field("touches", touches);
        v.Field("touchDelta", touchDelta);
    }
    // Every field is overwritten on each tick, so a printed line shows the input as of the latest
    // tick, not a history.
    void PhysicsStep() override {
        const Input& input = InputOf(GetWorld());
        space = input.KeyHeld("space");
        pad = input.ButtonHeld("joystick button 0");
        mouseHeld = input.MouseHeld(0);
        stick = input.Axis("LeftStickHorizontal");
        horizontal = input.Axis("Horizontal");
        mouse = input.MousePosition();
        touches = input.TouchCount();
        // Touch 0 is asked for only when there is one; without touches the movement reads as zero.
        touchDelta = touches > 0 ? input.GetTouch(0).deltaPosition : Vec2{};
    }
};
ZARBO_COMPONENT(SimInputEcho);

struct RunResult {
    std::string text;
    HeadlessRunner::Summary summary;
};

// Each call builds its own world, so two runs share no state and their texts can be compared. The
// watch and input texts must be ones that parse, since both results are dereferenced after the
// checks. They replace whatever watches and input the options held.
RunResult RunDrifter(uint64_t seed, const std::string& watch, const std::string& input,
                     HeadlessRunner::Options options) {
    World world;
    world.Seed(seed);
    world.CreateScene("Drift");
    world.CreateObject("Drifter")->AddComponent<SimDrifter>();
    std::string error;
    auto watches = WatchList::Parse(watch, error);
    // EXPECT rather than ASSERT, since a fatal gtest assertion returns without a value and this
    // function has one to return.
    EXPECT_TRUE(watches) << error;
    auto script = InputScript::Parse(input, error);
    EXPECT_TRUE(script) << error;
    options.watches = std::move(*watches);
    options.input = std::move(*script);
    std::ostringstream out;
    RunResult run;
    run.summary = HeadlessRunner::Run(world, std::move(options), out);
    run.text = out.str();
    return run;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    // The newline that ends the text gives no extra empty string, so the size is the number of
    // printed lines.
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

HeadlessRunner::Options Seconds(double s, float fps = 60.0f) {
    HeadlessRunner::Options o;
    o.seconds = s;
    o.fps = fps;
    return o;
}

TEST(SimRunner, TheSameSeedAndInputGiveTheSameTextByteForByte) {
    const std::string watch = "Drifter.SimDrifter.drift,Drifter.Transform.position";
    const std::string input = "0.1 key down space\n0.3 key up space\n";
    const RunResult a = RunDrifter(11, watch, input, Seconds(1.0));
    const RunResult b = RunDrifter(11, watch, input, Seconds(1.0));
    const RunResult other = RunDrifter(12, watch, input, Seconds(1.0));
    EXPECT_EQ(a.text, b.text);
    EXPECT_NE(a.text, other.text);
    const auto lines = Lines(a.text);
    // One second holds 50 ticks of 0.02 s, each with a line, plus the closing one: 51. The 60
    // frames don't show here, as an unpaused frame without a tick prints nothing.
    ASSERT_EQ(lines.size(), a.summary.ticks + 1);
    EXPECT_TRUE(lines[0].starts_with(R"({"tick":1,"t":0.02,"Drifter.SimDrifter.drift":)")) << lines[0];
    // The closing line is last, so the one before it belongs to the last tick.
    const Json last = Json::parse(lines[lines.size() - 2]);
    const Json end = Json::parse(lines.back());
    EXPECT_TRUE(lines.back().starts_with(R"({"end":true,"ticks":50,"t":1.0,"scene":"Drift","frames":60,)"
                                         R"("runTime":1.0,)"))
        << lines.back();
    // The closing line carries the watched values as the run ends.
    EXPECT_EQ(end["Drifter.SimDrifter.drift"], last["Drifter.SimDrifter.drift"]);
    EXPECT_EQ(end["Drifter.Transform.position"], last["Drifter.Transform.position"]);
}

TEST(SimRunner, WhilePausedEveryFramePrintsALineThoughNoTickRuns) {
    // 50 frames a second, one tick a frame; paused for 0.1 s.
    const std::string input = "0.1 call Drifter.SimDrifter.Pause\n0.2 call Drifter.SimDrifter.Resume\n";
    // 15 frames of 0.02 s. Those starting from 0 to 0.08 s run ticks 1 to 5, the five from 0.1 to
    // 0.18 s are paused, and the one at 0.2 s goes on with tick 6.
    const RunResult run = RunDrifter(2, "Drifter.SimDrifter.drift", input, Seconds(0.3, 50.0f));
    const auto lines = Lines(run.text);
    size_t first = 0;
    while (first < lines.size() && !Json::parse(lines[first]).contains("paused")) ++first;
    // Line first - 1 is read next, so a tick line has to come before the first paused one.
    ASSERT_GT(first, 0u) << run.text;
    const Json before = Json::parse(lines[first - 1]);
    size_t count = 0;
    for (size_t i = first; i < lines.size() && Json::parse(lines[i]).contains("paused"); ++i, ++count) {
        const Json line = Json::parse(lines[i]);
        EXPECT_EQ(line["tick"], before["tick"]) << line;
        EXPECT_EQ(line["t"], before["t"]) << line;
        EXPECT_EQ(line["paused"], true);
        EXPECT_EQ(line["Drifter.SimDrifter.drift"], before["Drifter.SimDrifter.drift"]) << line;
        // The first paused line is left out because the one before it is a tick line, which
        // carries no runTime.
        if (i > first) {
            const double step =
                line["runTime"].get<double>() - Json::parse(lines[i - 1])["runTime"].get<double>();
            EXPECT_NEAR(step, 0.02, 1e-6);
        }
    }
    EXPECT_EQ(count, 5u) << run.text;
    EXPECT_EQ(Json::parse(lines[first + count])["tick"], before["tick"].get<int>() + 1);

    // Thinning by --every applies to ticks only: the paused frames still print, each one.
    HeadlessRunner::Options every = Seconds(0.3, 50.0f);
    every.every = 5;
    const auto thinned = Lines(RunDrifter(2, "Drifter.SimDrifter.drift", input, every).text);
    EXPECT_EQ(std::count_if(thinned.begin(), thinned.end(),
                            [](const std::string& l) { return Json::parse(l).contains("paused"); }),
              5);
}

TEST(SimRunner, EventsApplyAtTheFirstFrameStartingAtOrAfterTheirTimeBeforeItsTicks) {
    // Frames of 0.1 s hold five ticks each: a key pressed at 0.25 is seen from the frame at 0.3, whose
    // first tick is the 16th, as a press of that frame.
    const RunResult run = RunDrifter(1, "Drifter.SimDrifter.firstTickWithKey,Drifter.SimDrifter.sawKeyDown",
                                     "0.25 key down space\n", Seconds(0.5, 10.0f));
    // Index 19 is the line of tick 20, the last tick of the frame that starts at 0.3 s; the press
    // was stored four ticks earlier and is still readable.
    const Json line = Json::parse(Lines(run.text)[19]);
    EXPECT_EQ(line["tick"], 20);
    EXPECT_EQ(line["Drifter.SimDrifter.firstTickWithKey"], 16);
    EXPECT_EQ(line["Drifter.SimDrifter.sawKeyDown"], true);
}

TEST(SimRunner, TheInputFileDrivesEveryKindOfInput) {
    World world;
    world.CreateScene("Echo");
    world.CreateObject("Echo")->AddComponent<SimInputEcho>();
    std::string error;
    auto watches =
        WatchList::Parse("Echo.SimInputEcho.space,Echo.SimInputEcho.pad,Echo.SimInputEcho.mouseHeld,"
                         "Echo.SimInputEcho.stick,Echo.SimInputEcho.horizontal,"
                         "Echo.SimInputEcho.mouse,Echo.SimInputEcho.touches,Echo.SimInputEcho.touchDelta",
                         error);
    ASSERT_TRUE(watches) << error;
    // Events at time 0 take effect before the first tick. The touch move comes later, so its
    // movement is measured from the position of touch begin: 15 - 10 = 5 and 12 - 10 = 2.
    auto script =
        InputScript::Parse("0 key down space\n0 button down joystick button 0\n0 mouse down 40 50\n"
                           "0 axis LeftStickHorizontal 0.5\n0 key down right\n0 touch begin 1 10 10\n"
                           "0.05 touch move 1 15 12\n",
                           error);
    ASSERT_TRUE(script) << error;
    HeadlessRunner::Options options = Seconds(0.2);
    options.watches = std::move(*watches);
    options.input = std::move(*script);
    std::ostringstream out;
    HeadlessRunner::Run(world, std::move(options), out);
    const auto lines = Lines(out.str());
    ASSERT_GE(lines.size(), 3u);
    const Json last = Json::parse(lines[lines.size() - 2]);
    EXPECT_EQ(last["Echo.SimInputEcho.space"], true);
    EXPECT_EQ(last["Echo.SimInputEcho.pad"], true);
    EXPECT_EQ(last["Echo.SimInputEcho.mouseHeld"], true);
    EXPECT_EQ(last["Echo.SimInputEcho.stick"], 0.5);
    EXPECT_GT(last["Echo.SimInputEcho.horizontal"].get<double>(), 0.0); // the arrow key ramps the axis
    EXPECT_EQ(last["Echo.SimInputEcho.mouse"], Json::parse("[40,50]"));
    EXPECT_EQ(last["Echo.SimInputEcho.touches"], 1);
    // The move shows as movement in the frame it arrives in, and as none afterwards.
    bool sawMove = false;
    // Searches the whole output, since the timing of frames against ticks decides which line
    // carries the movement.
    for (const auto& line : lines)
        if (line.find(R"("Echo.SimInputEcho.touchDelta":[5.0,2.0])") != std::string::npos) sawMove = true;
    EXPECT_TRUE(sawMove) << out.str();
    EXPECT_EQ(last["Echo.SimInputEcho.touchDelta"], Json::parse("[0,0]"));
}

TEST(SimRunner, FrameLinesSetTheNextFrameLengthAndCallsReachOperations) {
    const RunResult run = RunDrifter(1, "Drifter.SimDrifter.kicks",
                                     "# a recorded run\n0 frame 0.1\n\n0 call Drifter.SimDrifter.Kick 3\n",
                                     Seconds(0.1 + 1.0 / 60.0));
    EXPECT_TRUE(run.summary.inputError.empty()) << run.summary.inputError;
    // The first frame takes 0.1 s and runs five ticks; the second adds 1/60 s, less than a tick,
    // and reaches the time limit.
    EXPECT_EQ(run.summary.frames, 2u);
    EXPECT_EQ(run.summary.ticks, 5u); // the first frame was 0.1 s long
    // The call is due at 0 and applies before tick 1, whose line already shows 3.
    EXPECT_TRUE(Lines(run.text)[0].ends_with(R"("Drifter.SimDrifter.kicks":3})")) << run.text;
}

// A call that cannot be made stops the run when it is due, naming its line; the frames before it ran.
TEST(SimRunner, ACallThatCannotBeMadeStopsTheRunNamingItsLine) {
    struct Case {
        const char* call;
        const char* error;
    };
    // The cases follow the path of a call: object, component, operation, then the kind and the
    // number of arguments, each with a message of its own.
    const Case cases[] = {
        {"Nobody.SimDrifter.Kick 1", R"(no object "Nobody")"},
        {"Drifter.SimInputEcho.Kick 1", R"(no SimInputEcho on "Drifter")"},
        {"Drifter.SimDrifter.Fly", R"(SimDrifter has no operation "Fly")"},
        {"Drifter.SimDrifter.Kick abc", R"(SimDrifter.Kick argument 1: expected a whole number, got "abc")"},
        {"Drifter.SimDrifter.Kick", "SimDrifter.Kick takes 1 argument (int), got 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        const std::string line = std::string("0.05 call ") + c.call;
        const RunResult run = RunDrifter(1, "Drifter.SimDrifter.kicks",
                                         "0 call Drifter.SimDrifter.Kick 2\n" + line + "\n", Seconds(1.0));
        EXPECT_EQ(run.summary.inputError, "2: " + std::string(c.error) + ": \"" + line + "\"");
        // Frames start at 0, 1/60, 2/60 and 3/60 s. The call is due at 0.05 = 3/60 s, so three
        // frames have run before it.
        EXPECT_EQ(run.summary.frames, 3u) << "stopped at the frame the call was due in";
        EXPECT_EQ(run.text.find("\"end\""), std::string::npos) << "no closing line: " << run.text;
    }
}

TEST(SimRunner, KeyAndButtonNamesMatchInAnyCase) {
    std::string error;
    auto script = InputScript::Parse("0 key down Right\n0 button down Joystick Button 1\n", error);
    ASSERT_TRUE(script) << error;
    World world;
    // Applies the due events directly, without a run. The script spells the names with capitals,
    // the queries below without.
    script->ApplyDue(world, 0.0);
    EXPECT_TRUE(InputOf(world).KeyHeld("right"));
    EXPECT_TRUE(InputOf(world).ButtonHeld("joystick button 1"));
}

TEST(SimRunner, WatchesReachIntoRecordsArraysAndVectorsAndReadNullWhenMissing) {
    HeadlessRunner::Options options;
    options.ticks = 4;
    // Of the four ticks the 2nd and 4th are printed, which with the closing line makes three;
    // lines[1] is therefore tick 4 at 0.08 s.
    options.every = 2;
    const RunResult run =
        RunDrifter(3,
                   "*.SimDrifter.record.values.1,Drifter.SimDrifter.record.status,"
                   "Drifter.Transform.scale.y,Drifter.SceneObject.active,Drifter.SimDrifter.record.values.9,"
                   "Drifter.SimDrifter.nothing,Nobody.SimDrifter.kicks,Drifter.Transform.scale.q,"
                   "Drifter.SimDrifter.self",
                   "", options);
    const auto lines = Lines(run.text);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(
        lines[1],
        R"({"tick":4,"t":0.08,"*.SimDrifter.record.values.1":5,"Drifter.SimDrifter.record.status":"idle",)"
        R"("Drifter.Transform.scale.y":1.0,"Drifter.SceneObject.active":true,)"
        R"("Drifter.SimDrifter.record.values.9":null,"Drifter.SimDrifter.nothing":null,)"
        R"("Nobody.SimDrifter.kicks":null,"Drifter.Transform.scale.q":null,"Drifter.SimDrifter.self":"Drifter"})");
}

TEST(SimRunner, MalformedWatchesAndInputLinesAreRefusedWithTheirPlace) {
    std::string error;
    EXPECT_FALSE(WatchList::Parse("Drifter.SimDrifter", error));
    EXPECT_EQ(error, R"(bad watch "Drifter.SimDrifter": expected Object.Component.field[.member...])");
    // The empty entry between the two commas makes the whole list fail.
    EXPECT_FALSE(WatchList::Parse("a.b.c,,d.e.f", error));

    struct Case {
        const char* text;
        const char* error;
    };
    // Line numbers in messages count comment and blank lines too, so a bad line after one of each
    // is reported as 3. Button names have to match as written: "joystick button 01" is refused
    // although button 1 exists. Times may not go backwards, and that message names the earlier
    // line as well.
    const Case cases[] = {
        {"soon key down space", R"(1: expected the time in run seconds first: "soon key down space")"},
        {"# comment\n\n-1 key down a", R"(3: expected the time in run seconds first: "-1 key down a")"},
        {"0 key press space", R"(1: expected key down|up NAME: "0 key press space")"},
        {"0 button down", R"(1: expected button down|up NAME: "0 button down")"},
        {"0 axis Horizontal fast", R"(1: expected axis NAME VALUE: "0 axis Horizontal fast")"},
        {"0 mouse move 10", R"(1: expected mouse down|up|move X Y: "0 mouse move 10")"},
        {"0 touch begin one 1 2", R"(1: expected touch begin|move|end ID X Y: "0 touch begin one 1 2")"},
        {"0 call PauseGame", R"(1: expected call OBJECT.Component.Operation [ARGS]: "0 call PauseGame")"},
        {"0 frame -0.1", R"(1: expected frame SECONDS: "0 frame -0.1")"},
        {"0 jump", R"(1: unknown event "jump": "0 jump")"},
        {"0 key down rigth",
         R"(1: unknown key "rigth" (keys are named as on the keyboard: left, space, w, ...): "0 key down rigth")"},
        {"0 button down joystick button 20",
         R"(1: unknown button "joystick button 20" (buttons are "joystick button 0" to "joystick button 19"): )"
         R"("0 button down joystick button 20")"},
        {"0 button down joystick button 01",
         R"(1: unknown button "joystick button 01" (buttons are "joystick button 0" to "joystick button 19"): )"
         R"("0 button down joystick button 01")"},
        {"1 key down a\n# later\n0.5 key up a",
         R"(3: the time 0.5 is earlier than line 1's 1: "0.5 key up a")"},
    };
    for (const auto& c : cases) {
        // The error string is shared by the cases, so each refused text has to replace the message
        // of the one before.
        EXPECT_FALSE(InputScript::Parse(c.text, error)) << c.text;
        EXPECT_EQ(error, c.error);
    }
    // Parsing looks at the form of a call, with no world at hand: Kick 2.5 is accepted here
    // although Kick takes a whole number. Object names may hold a slash and a space, and two lines
    // may share the same time.
    EXPECT_TRUE(InputScript::Parse("0 button down joystick button 0\n0.5 touch end 2 10.5 20\n"
                                   "1 call ui/Menu Canvas.SimDrifter.Kick 2.5\n1 key down Left Shift\n",
                                   error))
        << error;
}

} // namespace
} // namespace engine::test
