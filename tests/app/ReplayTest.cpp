// A run played through the input feed, as the program plays a person's input (uneven frames, a stall,
// mouse drags, touches, keyboard steering, a game pad), is recorded; the record replayed headless gives
// the same input to game code in every frame and step, and the same end state, in-process and through
// zarbo-sim itself.

#include "app/core/GameSession.h"
#include "tests/tools/ToolRun.h"

#include "engine/core/Component.h"
#include "engine/data/HeadlessRunner.h"
#include "engine/data/InputScript.h"
#include "engine/data/WatchList.h"
#include "engine/input/InputSystem.h"

#include <gtest/gtest.h>

#include <charconv>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <unistd.h>

namespace {

const std::string kScene = std::string(ZARBO_TEST_FIXTURES) + "/app/Replay.json";
const char* const kWatch =
    "Volume.Slider.value,Zoom.Slider.value,Ball.Transform.position,Ball.Body2D.velocity";

std::string Num(double v) {
    char buf[32];
    return {buf, std::to_chars(buf, buf + sizeof buf, v).ptr};
}

// Writes down what game code reads, in every frame step and physics step.
class InputTrace final : public engine::Component {
public:
    std::vector<std::string> lines;
    void PhysicsStep() override { lines.push_back("step " + Describe()); }
    void FrameStep() override { lines.push_back("frame " + Describe()); }

private:
    std::string Describe() const {
        const engine::Input& in = engine::InputOf(const_cast<engine::World&>(GetWorld()));
        std::string s = "t=" + Num(GetTime().now);
        for (const char* axis : {"Horizontal", "LeftStickHorizontal"})
            s += std::string(" ") + axis + "=" + Num(in.Axis(axis));
        s += " space=" + std::to_string(in.KeyHeld("space")) + std::to_string(in.KeyWentDown("space"));
        s += " pad0=" + std::to_string(in.ButtonHeld("joystick button 0")) +
             std::to_string(in.ButtonWentDown("joystick button 0"));
        s += " mouse=" + Num(in.MousePosition().x) + "," + Num(in.MousePosition().y) +
             std::to_string(in.MouseHeld(0)) + std::to_string(in.MouseWentDown(0));
        for (const engine::Touch& t : in.Touches())
            s += " touch" + std::to_string(t.fingerId) + "=" + Num(t.position.x) + "," + Num(t.position.y) +
                 "/" + Num(t.deltaPosition.x) + "," + Num(t.deltaPosition.y) + "/" +
                 std::to_string(int(t.phase));
        return s;
    }
};

std::unique_ptr<app::GameSession> OpenScene() {
    std::string error;
    auto session = app::GameSession::Open(ZARBO_ASSETS_DIR, ":memory:", error);
    EXPECT_TRUE(session) << error;
    engine::InputOf(session->World()).SetScreenSize(640, 360);
    EXPECT_TRUE(session->LoadFirstScene(kScene, error)) << error;
    return session;
}

InputTrace& AddTrace(app::GameSession& session) {
    return *session.World().CreateObject("trace")->AddComponent<InputTrace>();
}

engine::Json EndState(const engine::World& world) {
    std::string error;
    engine::Json state = engine::Json::object();
    engine::WatchList::Parse(kWatch, error)->Sample(world, state);
    return state;
}

// Uneven frames as real time gives them: 60 and 144 Hz, a dropped frame, a stall cut to the cap.
const std::vector<float> kFrameLengths = {1 / 60.0f, 1 / 144.0f, 0.0333f, 0.25f, 0.0069f, 0.02f, 0.0171f};
constexpr int kFrames = 160;

// The person's input, by frame: the mouse drags the volume slider, a finger the zoom slider, the mouse
// clicks the reset button (volume 3); keys steer and jump, a pad presses and pushes its stick.
void Play(int frame, app::InputFeed& feed) {
    const std::map<int, std::function<void()>> events = {
        {5,
         [&] {
             feed.MouseButton(true, {90, 96});
         }},
        {22,
         [&] {
             feed.MouseButton(false, {250, 96});
         }},
        {25, [&] { feed.Key("left", true); }},
        {30, [&] { feed.Key("space", true); }},
        {31, [&] { feed.Key("space", false); }},
        {40,
         [&] {
             feed.Button("joystick button 0", true);
             feed.Axis("LeftStickHorizontal", 0.5f);
         }},
        {41, [&] { feed.Button("joystick button 0", false); }},
        {50, [&] { feed.Axis("LeftStickHorizontal", 0.0f); }},
        {60, [&] { feed.Key("left", false); }},
        {62, [&] { feed.Key("d", true); }},
        {80, [&] { feed.Key("d", false); }},
        {90,
         [&] {
             feed.TouchBegin(0, {100, 176});
         }},
        {101,
         [&] {
             feed.TouchEnd(0, {300, 176});
         }},
        {110,
         [&] {
             feed.MouseMove({500, 96});
             feed.MouseButton(true, {500, 96});
         }},
        {111,
         [&] {
             feed.MouseButton(false, {500, 96});
         }},
    };
    if (auto it = events.find(frame); it != events.end()) it->second();
    if (frame > 5 && frame < 22) feed.MouseMove({90.0f + 10.0f * static_cast<float>(frame - 5), 96});
    if (frame > 90 && frame < 101) feed.TouchMove(0, {100.0f + 20.0f * static_cast<float>(frame - 90), 176});
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The --seconds that the record's last line gives.
std::string ReplaySeconds(const std::string& record) {
    const std::string marker = "--seconds ";
    const size_t at = record.rfind(marker);
    return at == std::string::npos
               ? ""
               : record.substr(at + marker.size(), record.find('\n', at) - at - marker.size());
}

TEST(Replay, ARecordedRunReplaysHeadlessToTheSameInputsAndEndState) {
    const std::string path = ::testing::TempDir() + "zarbo-replay-" + std::to_string(getpid()) + ".txt";

    // The live run.
    auto live = OpenScene();
    std::string error;
    ASSERT_TRUE(live->Feed().StartRecording(path, "replay test", error)) << error;
    InputTrace& liveTrace = AddTrace(*live);
    for (int f = 0; f < kFrames; ++f) {
        Play(f, live->Feed());
        live->RunFrame(kFrameLengths[static_cast<size_t>(f) % kFrameLengths.size()]);
    }
    live->Close();
    const engine::Json liveEnd = EndState(live->World());
    const engine::Time& liveTime = live->World().GetTime();
    // The input did what it should, so the comparison below means something.
    EXPECT_FLOAT_EQ(liveEnd["Volume.Slider.value"].get<float>(), 3.0f);
    EXPECT_GT(liveEnd["Zoom.Slider.value"].get<float>(), 0.5f);

    const std::string record = ReadFile(path);
    const std::string seconds = ReplaySeconds(record);
    ASSERT_FALSE(seconds.empty()) << record;

    // In-process, through the runner's own machinery: the same input in every frame and step.
    auto replay = OpenScene();
    InputTrace& replayTrace = AddTrace(*replay);
    engine::HeadlessRunner::Options options;
    auto script = engine::InputScript::Parse(record, error);
    ASSERT_TRUE(script) << error;
    options.input = std::move(*script);
    options.seconds = std::stod(seconds);
    std::ostringstream ignored;
    engine::HeadlessRunner::Run(replay->World(), std::move(options), ignored);
    ASSERT_EQ(replayTrace.lines.size(), liveTrace.lines.size());
    for (size_t i = 0; i < liveTrace.lines.size(); ++i)
        ASSERT_EQ(replayTrace.lines[i], liveTrace.lines[i]) << "first difference at trace line " << i;
    EXPECT_EQ(EndState(replay->World()), liveEnd);

    // zarbo-sim itself: the same ticks, game time and watched values at the end.
    const auto sim =
        tools::test::ToolRun::Of(ZARBO_SIM_PATH, {"--scene", kScene, "--screen", "640x360", "--input", path,
                                                  "--seconds", seconds, "--watch", kWatch});
    ASSERT_EQ(sim.status, 0) << sim.err;
    std::vector<engine::Json> lines;
    std::istringstream out(sim.out);
    for (std::string line; std::getline(out, line);) lines.push_back(engine::Json::parse(line));
    ASSERT_GE(lines.size(), 2u);
    const engine::Json& end = lines.back();
    EXPECT_EQ(end["ticks"], liveTime.fixedStepCount);
    EXPECT_EQ(end["frames"], liveTime.frameCount);
    EXPECT_DOUBLE_EQ(end["t"].get<double>(), std::round(liveTime.now * 1e6) / 1e6);
    engine::Json lastTick = lines[lines.size() - 2];
    for (const auto& [key, value] : liveEnd.items()) EXPECT_EQ(lastTick[key], value) << key;
    std::filesystem::remove(path);
}

} // namespace
