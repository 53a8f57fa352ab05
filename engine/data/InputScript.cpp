/*
 * Reads a script of timed input events and plays it into a world. Parse checks the whole text and
 * gives either all events or one error that names the line. NextFrame, called once per frame
 * before the world ticks, applies the due events through ApplyDue and Apply and gives the frame's
 * length. Events are kept in time order and next_ marks the first one not yet applied, so none is
 * applied twice. A failure while playing, such as a call on an object that is not there, is kept
 * in error_ and ends the script.
 */
#include "engine/data/InputScript.h"

#include "engine/core/Component.h"
#include "engine/core/World.h"
#include "engine/data/ObjectLocator.h"
#include "engine/data/ParseNumber.h"
#include "engine/input/InputNames.h"
#include "engine/input/InputSystem.h"

#include <algorithm>

namespace engine {

namespace {
// Lines are split at the newline alone, so the carriage return counts as space and text with
// Windows line ends reads the same.
constexpr std::string_view kSpace = " \t\r";

std::string_view Trim(std::string_view s) {
    const size_t start = s.find_first_not_of(kSpace);
    if (start == std::string_view::npos) return {};
    return s.substr(start, s.find_last_not_of(kSpace) - start + 1);
}

// Splits off the first word of `rest`.
std::string_view Word(std::string_view& rest) {
    // From "down left arrow" this returns "down" and leaves "left arrow". Both sides come out
    // trimmed, which the parsers below rely on when they take `rest` as a name.
    rest = Trim(rest);
    const size_t end = rest.find_first_of(kSpace);
    const std::string_view word = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view{} : Trim(rest.substr(end));
    return word;
}

// The two numbers must be all that is left: "10 20 30" is refused.
bool Point(std::string_view& rest, float& x, float& y) {
    return ParseNumber(Word(rest), x) && ParseNumber(Word(rest), y) && rest.empty();
}

std::string Placed(int line, const std::string& message, std::string_view text) {
    return std::to_string(line) + ": " + message + ": \"" + std::string(text) + "\"";
}

// Key and button names as Input knows them; `what` names the verb for the message.
bool KnownName(std::string& name, std::string_view verb, std::string& error) {
    // The name is changed in place, so the event keeps the lower-case form that Apply later hands
    // to Input.
    name = InputNames::Lower(name);
    if (verb == "key" ? InputNames::IsKey(name) : InputNames::IsButton(name)) return true;
    error = verb == "key"
                ? "unknown key \"" + name + "\" (keys are named as on the keyboard: left, space, w, ...)"
                : "unknown button \"" + name + "\" (buttons are \"joystick button 0\" to \"joystick button " +
                      std::to_string(InputNames::kButtons - 1) + "\")";
    return false;
}
} // namespace

std::optional<InputScript> InputScript::Parse(std::string_view text, std::string& error) {
    InputScript script;
    int number = 0;
    while (!text.empty()) {
        const size_t eol = text.find('\n');
        const std::string_view line = Trim(text.substr(0, eol));
        text = eol == std::string_view::npos ? std::string_view{} : text.substr(eol + 1);
        // Blank lines and comments are counted too, so the number in a message matches the line in
        // the text.
        ++number;
        if (line.empty() || line[0] == '#') continue;
        std::string message;
        auto event = ParseLine(line, message);
        // Comparing with the last event is enough, as those before it are already in order. Equal
        // times are allowed and keep their order in the text.
        if (event && !script.events_.empty() && event->time < script.events_.back().time) {
            message = "the time " + NumberText(static_cast<float>(event->time)) + " is earlier than line " +
                      std::to_string(script.events_.back().line) + "'s " +
                      NumberText(static_cast<float>(script.events_.back().time));
            event.reset();
        }
        if (!event) {
            error = Placed(number, message, line);
            return std::nullopt;
        }
        event->line = number;
        event->text = std::string(line);
        script.events_.push_back(std::move(*event));
    }
    return script;
}

std::optional<InputScript::Event> InputScript::ParseLine(std::string_view line, std::string& error) {
    Event e;
    std::string_view rest = line;
    // Times count from the start of the run, so a negative one could not name a frame.
    if (!ParseNumber(Word(rest), e.time) || e.time < 0.0) {
        error = "expected the time in run seconds first";
        return std::nullopt;
    }
    const std::string_view verb = Word(rest);
    bool parsed = false;
    if (verb == "key" || verb == "button")
        parsed = ParseUpDown(e, verb, rest, error);
    else if (verb == "axis")
        parsed = ParseAxis(e, rest, error);
    else if (verb == "mouse")
        parsed = ParseMouse(e, rest, error);
    else if (verb == "touch")
        parsed = ParseTouch(e, rest, error);
    else if (verb == "call")
        parsed = ParseCall(e, rest, error);
    else if (verb == "frame")
        parsed = ParseFrame(e, rest, error);
    else
        error = "unknown event \"" + std::string(verb) + "\"";
    if (!parsed) return std::nullopt;
    return e;
}

bool InputScript::ParseUpDown(Event& e, std::string_view verb, std::string_view rest, std::string& error) {
    e.verb = verb == "key" ? Verb::Key : Verb::Button;
    e.action = std::string(Word(rest));
    // The name is all that remains, spaces included: "button down joystick button 0" gives the
    // action "down" and the name "joystick button 0".
    e.name = std::string(rest);
    if ((e.action != "down" && e.action != "up") || e.name.empty()) {
        error = "expected " + std::string(verb) + " down|up NAME";
        return false;
    }
    return KnownName(e.name, verb, error);
}

bool InputScript::ParseAxis(Event& e, std::string_view rest, std::string& error) {
    e.verb = Verb::Axis;
    // The value is the last word and the name is everything before it: "Left Stick 0.5" sets the
    // axis "Left Stick" to 0.5. With a single word the name stays empty, and the check below fails
    // before it reads a value.
    const size_t last = rest.find_last_of(kSpace);
    e.name = last == std::string_view::npos ? std::string() : std::string(Trim(rest.substr(0, last)));
    if (e.name.empty() || !ParseNumber(rest.substr(last + 1), e.x)) {
        error = "expected axis NAME VALUE";
        return false;
    }
    return true;
}

bool InputScript::ParseMouse(Event& e, std::string_view rest, std::string& error) {
    e.verb = Verb::Mouse;
    e.action = std::string(Word(rest));
    // A position is required for down and up as well, since Apply moves the mouse for all three.
    if ((e.action != "down" && e.action != "up" && e.action != "move") || !Point(rest, e.x, e.y)) {
        error = "expected mouse down|up|move X Y";
        return false;
    }
    return true;
}

bool InputScript::ParseTouch(Event& e, std::string_view rest, std::string& error) {
    e.verb = Verb::Touch;
    e.action = std::string(Word(rest));
    if ((e.action != "begin" && e.action != "move" && e.action != "end") || !ParseNumber(Word(rest), e.id) ||
        !Point(rest, e.x, e.y)) {
        error = "expected touch begin|move|end ID X Y";
        return false;
    }
    return true;
}

bool InputScript::ParseCall(Event& e, std::string_view rest, std::string& error) {
    e.verb = Verb::Call;
    // OBJECT may hold spaces ("Level Selection Canvas"): the target runs to the first word with two dots,
    // the one that ends in .Component.Operation.
    while (!rest.empty()) {
        const std::string_view word = Word(rest);
        // Words are joined again with one space, so wider gaps in the object's name shrink to one.
        e.name += (e.name.empty() ? "" : " ") + std::string(word);
        if (std::count(word.begin(), word.end(), '.') >= 2) break;
    }
    // The dots are searched from the right, so the object's own name may hold some: "A.B.C.D" is
    // operation D of component C on object "A.B". The checks refuse an empty object, component or
    // operation, and testing op for 0 keeps op - 1 from wrapping. Apply splits the name the same
    // way without checking again.
    const size_t op = e.name.rfind('.');
    const size_t type = op == std::string::npos || op == 0 ? std::string::npos : e.name.rfind('.', op - 1);
    if (type == std::string::npos || type == 0 || op == type + 1 || op + 1 == e.name.size()) {
        error = "expected call OBJECT.Component.Operation [ARGS]";
        return false;
    }
    while (!rest.empty()) e.args.emplace_back(Word(rest));
    return true;
}

bool InputScript::ParseFrame(Event& e, std::string_view rest, std::string& error) {
    e.verb = Verb::Frame;
    // A length of zero is accepted; anything after the number is not.
    if (!ParseNumber(Word(rest), e.x) || e.x < 0.0f || !rest.empty()) {
        error = "expected frame SECONDS";
        return false;
    }
    return true;
}

// Applies the events due by `frameStart` in order and returns the length set by a frame event, if
// there was one. With several of them due at once, the last one counts.
std::optional<float> InputScript::ApplyDue(World& world, double frameStart) {
    std::optional<float> frameLength;
    // A small tolerance: frame starts are sums of frame lengths.
    while (next_ < events_.size() && events_[next_].time <= frameStart + 1e-9) {
        const Event& e = events_[next_++];
        std::string message;
        if (e.verb == Verb::Frame) {
            frameLength = e.x;
        } else if (!Apply(world, e, message)) {
            error_ = Placed(e.line, message, e.text);
            // Moving next_ to the end leaves this loop and drops the remaining events, so error_
            // keeps the first failure.
            next_ = events_.size();
        }
    }
    return frameLength;
}

float InputScript::NextFrame(World& world, double frameStart, float fps) {
    // A frame event changes this one frame; the next goes back to 1 / fps, about 0.0167 at 60. The
    // upper limit holds for both.
    return std::min(ApplyDue(world, frameStart).value_or(1.0f / fps), World::kMaxFrameSeconds);
}

bool InputScript::Apply(World& world, const Event& e, std::string& error) const {
    Input& input = InputOf(world);
    switch (e.verb) {
    case Verb::Key:
        input.SetKey(e.name, e.action == "down");
        break;
    case Verb::Button:
        input.SetButton(e.name, e.action == "down");
        break;
    case Verb::Axis:
        input.SetAxis(e.name, e.x);
        break;
    case Verb::Mouse:
        // The position is set before the button, so a press or release happens at the new point.
        // Only button 0 can be scripted.
        input.SetMousePosition({e.x, e.y});
        if (e.action != "move") input.SetMouseButton(0, e.action == "down");
        break;
    case Verb::Touch:
        if (e.action == "begin")
            input.TouchBegin(e.id, {e.x, e.y});
        else if (e.action == "move")
            input.TouchMove(e.id, {e.x, e.y});
        else
            input.TouchEnd(e.id, {e.x, e.y});
        break;
    case Verb::Call: {
        // ParseCall has made sure that both dots exist and that no part is empty, so the searches
        // need no check.
        const size_t op = e.name.rfind('.');
        const size_t type = e.name.rfind('.', op - 1);
        const std::string object = e.name.substr(0, type);
        const std::string component = e.name.substr(type + 1, op - type - 1);
        Component* target = ObjectLocator::FindComponent(world, object, component);
        if (!target) {
            // Tells a missing component from a missing object. "*" is not the name of one object,
            // so there it is the component that is reported.
            error = ObjectLocator::Find(world, object, component) || object == "*"
                        ? "no " + component + " on \"" + object + "\""
                        : "no object \"" + object + "\"";
            return false;
        }
        return ObjectLocator::Call(*target, e.name.substr(op + 1), e.args, error);
    }
    case Verb::Frame:
        // ApplyDue handles frame events itself and does not pass them here.
        break;
    }
    return true;
}

} // namespace engine
