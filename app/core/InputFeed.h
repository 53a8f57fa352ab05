#pragma once
// The one way device input reaches the engine: the program's event handling calls these, each call sets
// engine::Input, and, while recording, is written as a line of the runner's input format so that a
// played run replays headless. Keyboard steering also lives here: the arrow keys and A/D push the
// "Horizontal" axis, which ramps like a keyboard axis.

#include "engine/core/Vec2.h"
#include "engine/input/Input.h"

#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace app {

class InputFeed {
public:
    explicit InputFeed(engine::Input& input) : input_(input) {}

    // Writes every later event to `path`, with `header` as a comment line first. False with `error` set
    // when the file cannot be made.
    bool StartRecording(const std::string& path, const std::string& header, std::string& error);

    // Key names are the engine's: "up", "w", "space", "escape", "left", ...
    void Key(const std::string& name, bool down);
    void Button(const std::string& name, bool down);
    void Axis(const std::string& name, float value);
    // The left mouse button, the one the game reads.
    void MouseButton(bool down, engine::Vec2 pixels);
    void MouseMove(engine::Vec2 pixels);
    void TouchBegin(int id, engine::Vec2 pixels);
    void TouchMove(int id, engine::Vec2 pixels);
    void TouchEnd(int id, engine::Vec2 pixels);

    // Called right before each frame of `frameSeconds` runs: the events since the last call take
    // effect in that frame, and are written stamped so that the runner applies them there too.
    void BeginFrame(float frameSeconds);
    // Writes what is buffered; also done on destruction.
    void Flush();
    ~InputFeed();

private:
    void Record(std::string line);

    engine::Input& input_;
    std::set<std::string> steeringKeys_;
    std::ofstream record_;
    std::vector<std::string> pending_; // this frame's event lines without their time
    bool pendingMouseMove_ = false;    // the last pending line is a mouse move, replaced by a later one
    double runTime_ = 0.0;             // start of the coming frame: the sum of frame lengths so far
    float lastFrame_ = 0.0f;
};

} // namespace app
