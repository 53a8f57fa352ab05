#pragma once
// Scripted input for headless runs and replays, one event a line:
//   <run-seconds> key down|up NAME
//   <run-seconds> button down|up NAME          (NAME may hold spaces: "joystick button 0")
//   <run-seconds> axis NAME VALUE
//   <run-seconds> mouse down|up|move X Y       (pixels, origin bottom-left; the left button)
//   <run-seconds> touch begin|move|end ID X Y
//   <run-seconds> call OBJECT.Component.Operation [ARGS]   (OBJECT as in ObjectLocator.h, spaces allowed)
//   <run-seconds> frame SECONDS                (the length of the next frame)
// Lines starting with # and blank lines are ignored. Times never go back from one line to the next.
// Key and button names are those of InputNames.h, in any case. Events take effect in file order at the
// start of the first frame that begins at or after their time, before that frame's input sampling and
// physics steps. A call whose object, component or operation is missing when it is due, or whose
// arguments the operation cannot take, stops the script with an error naming its line.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class World;

class InputScript {
public:
    // nullopt with `error` set to "LINE: message" for the first bad line.
    static std::optional<InputScript> Parse(std::string_view text, std::string& error);

    // Applies every event due at a frame starting at `frameStart` run seconds; returns that frame's
    // length when a `frame` event set it. A call that cannot be made ends the script: Error() then says
    // why, as "LINE: message: "text"".
    std::optional<float> ApplyDue(World& world, double frameStart);
    // The same, giving the coming frame's length as a scripted run has it: the frame event's, else
    // 1/fps, at most World::kMaxFrameSeconds. The runner and the desktop program's replays step their
    // frames by this.
    float NextFrame(World& world, double frameStart, float fps);
    bool Finished() const { return next_ >= events_.size(); }
    const std::string& Error() const { return error_; }

private:
    enum class Verb { Key, Button, Axis, Mouse, Touch, Call, Frame };
    struct Event {
        double time = 0.0;
        Verb verb = Verb::Key;
        std::string action; // down, up, move, begin, end
        std::string name;   // key, button or axis name; the call's target
        std::vector<std::string> args;
        float x = 0.0f;
        float y = 0.0f;
        int id = 0;
        int line = 0;
        std::string text;
    };
    static std::optional<Event> ParseLine(std::string_view line, std::string& error);
    // One parser per verb: each reads the words after the verb into `e`.
    static bool ParseUpDown(Event& e, std::string_view verb, std::string_view rest, std::string& error);
    static bool ParseAxis(Event& e, std::string_view rest, std::string& error);
    static bool ParseMouse(Event& e, std::string_view rest, std::string& error);
    static bool ParseTouch(Event& e, std::string_view rest, std::string& error);
    static bool ParseCall(Event& e, std::string_view rest, std::string& error);
    static bool ParseFrame(Event& e, std::string_view rest, std::string& error);
    // False with `error` set when a call cannot be made.
    bool Apply(World& world, const Event& event, std::string& error) const;

    std::vector<Event> events_;
    size_t next_ = 0;
    std::string error_;
};

} // namespace engine
