/*
 * Turns SDL device events into calls on the input feed, with y counted up from the bottom of the
 * window. Handle is the way in: keys, mouse and touches go to the feed directly, while a pad's
 * button or axis event first updates that pad's stored state, and PublishButton or PublishAxis
 * then works out one value from the pads together. Pads are opened by AddPad and closed by
 * RemovePad or the destructor, so the object has to go before SDL shuts down. LoadPadMappings
 * stands apart and needs no instance.
 */
#include "app/DeviceInput.h"

#include "app/core/GamepadAxes.h"
#include "engine/core/Log.h"
#include "engine/input/InputNames.h"

#include <algorithm>
#include <filesystem>

namespace app {

namespace {

// "joystick button N" for each SDL game-controller button that the game may read.
const char* ButtonName(int button) {
    // The numbers are not SDL's own, so a cast would not do: SDL counts START as 6, and here it is
    // 11. Buttons not listed give null, and PublishButton then reports nothing.
    switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
        return "joystick button 0";
    case SDL_CONTROLLER_BUTTON_B:
        return "joystick button 1";
    case SDL_CONTROLLER_BUTTON_X:
        return "joystick button 2";
    case SDL_CONTROLLER_BUTTON_Y:
        return "joystick button 3";
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
        return "joystick button 4";
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
        return "joystick button 5";
    case SDL_CONTROLLER_BUTTON_BACK:
        return "joystick button 6";
    case SDL_CONTROLLER_BUTTON_LEFTSTICK:
        return "joystick button 8";
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
        return "joystick button 9";
    case SDL_CONTROLLER_BUTTON_GUIDE:
        return "joystick button 10";
    case SDL_CONTROLLER_BUTTON_START:
        return "joystick button 11";
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        return "joystick button 12";
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        return "joystick button 13";
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        return "joystick button 14";
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        return "joystick button 15";
    default:
        return nullptr;
    }
}

const char* AxisName(int axis) {
    switch (axis) {
    case SDL_CONTROLLER_AXIS_LEFTX:
        return "LeftStickHorizontal";
    case SDL_CONTROLLER_AXIS_LEFTY:
        return "LeftStickVertical";
    case SDL_CONTROLLER_AXIS_RIGHTX:
        return "RightStickHorizontal";
    case SDL_CONTROLLER_AXIS_RIGHTY:
        return "RightStickVertical";
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
        return "LeftTrigger";
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
        return "RightTrigger";
    default:
        return nullptr;
    }
}

bool IsTrigger(int axis) {
    return axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
}

} // namespace

DeviceInput::~DeviceInput() {
    for (auto& p : pads_) SDL_GameControllerClose(p.controller);
}

// Scan codes stand for key positions, so the names do not change with the keyboard layout. A key
// SDL has no name for gives an empty string, which Handle drops.
std::string DeviceInput::KeyName(SDL_Scancode code) {
    return engine::InputNames::Lower(SDL_GetScancodeName(code));
}

// Returns 0 without a message for an empty folder or a missing file; a path that is not a regular
// file, or one SDL cannot read, also gives 0 but is logged.
int DeviceInput::LoadPadMappings(const std::string& folder) {
    const std::filesystem::path file = std::filesystem::path(folder) / kPadMappingsFile;
    std::error_code ec;
    if (folder.empty() || !std::filesystem::exists(file, ec)) return 0;
    if (!std::filesystem::is_regular_file(file, ec)) {
        engine::Log::Error("App", "cannot read the game-pad mappings " + file.string() + ": not a file");
        return 0;
    }
    const int added = SDL_GameControllerAddMappingsFromFile(file.string().c_str());
    if (added < 0) {
        engine::Log::Error("App",
                           "cannot read the game-pad mappings " + file.string() + ": " + SDL_GetError());
        return 0;
    }
    engine::Log::Write("App", file.string() + ": " + std::to_string(added) + " game-pad mappings");
    return added;
}

engine::Vec2 DeviceInput::MousePixels(int x, int y, const GameWindow& window) const {
    // Window units become pixels first, then y is flipped. With scale 2 and a height of 1200, y 0
    // becomes 1199 and y 599 becomes 1.
    const float scale = window.PixelScale();
    const float height = static_cast<float>(window.Size().y);
    return {static_cast<float>(x) * scale, height - 1.0f - static_cast<float>(y) * scale};
}

void DeviceInput::Handle(const SDL_Event& e, const GameWindow& window) {
    switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        if (e.key.repeat) return;
        const std::string name = KeyName(e.key.keysym.scancode);
        if (!name.empty()) feed_.Key(name, e.type == SDL_KEYDOWN);
        break;
    }
    case SDL_MOUSEMOTION:
        // Touches arrive as touches; SDL's mouse copies of them would count twice.
        if (e.motion.which != SDL_TOUCH_MOUSEID) feed_.MouseMove(MousePixels(e.motion.x, e.motion.y, window));
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
            feed_.MouseButton(e.type == SDL_MOUSEBUTTONDOWN, MousePixels(e.button.x, e.button.y, window));
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        const SDL_Point size = window.Size();
        // Finger positions come as fractions of the window: (0.25, 0.25) on 800x600 gives (200,
        // 450).
        const engine::Vec2 p{e.tfinger.x * static_cast<float>(size.x),
                             (1.0f - e.tfinger.y) * static_cast<float>(size.y)};
        const int id = FingerIndex(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
        if (id < 0) return;
        if (e.type == SDL_FINGERDOWN)
            feed_.TouchBegin(id, p);
        else if (e.type == SDL_FINGERMOTION)
            feed_.TouchMove(id, p);
        else {
            feed_.TouchEnd(id, p);
            fingers_.erase(e.tfinger.fingerId);
        }
        break;
    }
    case SDL_CONTROLLERDEVICEADDED:
        // Here `which` is a device index, good for opening; in the removed, button and axis events
        // it is the instance id that pads are stored under.
        AddPad(e.cdevice.which);
        break;
    case SDL_JOYDEVICEADDED:
        // A joystick that a mapping read after SDL started makes a pad gets no controller event.
        if (SDL_IsGameController(e.jdevice.which)) AddPad(e.jdevice.which);
        break;
    case SDL_CONTROLLERDEVICEREMOVED:
        RemovePad(e.cdevice.which);
        break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        if (Pad* p = FindPad(e.cbutton.which); p && e.cbutton.button < kButtons) {
            // The state is stored before publishing, because PublishButton reads it back from
            // pads_.
            p->buttons[e.cbutton.button] = e.type == SDL_CONTROLLERBUTTONDOWN;
            PublishButton(e.cbutton.button);
        }
        break;
    case SDL_CONTROLLERAXISMOTION:
        if (Pad* p = FindPad(e.caxis.which); p && AxisName(e.caxis.axis)) {
            // SDL's range is -32768 to 32767, so the lowest value would come out just below -1
            // without the clamp.
            p->raw[e.caxis.axis] = std::clamp(static_cast<float>(e.caxis.value) / 32767.0f, -1.0f, 1.0f);
            PublishAxis(e.caxis.axis);
        }
        break;
    default:
        break;
    }
}

int DeviceInput::FingerIndex(SDL_FingerID finger, bool begin) {
    if (auto it = fingers_.find(finger); it != fingers_.end()) return it->second;
    if (!begin) return -1; // a finger that was down before the window saw it
    // Takes the lowest free index: with 0, 1 and 2 down and 1 lifted, the next finger gets 1.
    int id = 0;
    while (std::any_of(fingers_.begin(), fingers_.end(), [id](const auto& f) { return f.second == id; }))
        ++id;
    fingers_[finger] = id;
    return id;
}

void DeviceInput::AddPad(int deviceIndex) {
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller) return;
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    // SDL counts opens of the same controller, so the close here only undoes the open above and
    // the stored handle stays usable.
    if (FindPad(id)) {
        // SDL reports pads present at start-up both at open and as added.
        SDL_GameControllerClose(controller);
        return;
    }
    pads_.push_back({controller, id, {}, {}});
}

void DeviceInput::RemovePad(SDL_JoystickID id) {
    auto it = std::find_if(pads_.begin(), pads_.end(), [id](const Pad& p) { return p.id == id; });
    if (it == pads_.end()) return;
    SDL_GameControllerClose(it->controller);
    // Erased before publishing, so the values come from the pads that remain: a button still held
    // on another pad stays held.
    pads_.erase(it);
    // What the pad held lets go.
    for (int b = 0; b < kButtons; ++b) PublishButton(b);
    for (int a = 0; a < kAxes; ++a)
        if (AxisName(a)) PublishAxis(a);
}

// The pointer goes into the pads_ vector, so it must not be kept across AddPad or RemovePad.
DeviceInput::Pad* DeviceInput::FindPad(SDL_JoystickID id) {
    auto it = std::find_if(pads_.begin(), pads_.end(), [id](const Pad& p) { return p.id == id; });
    return it == pads_.end() ? nullptr : &*it;
}

void DeviceInput::PublishButton(int button) {
    const char* name = ButtonName(button);
    if (!name) return;
    const bool held =
        std::any_of(pads_.begin(), pads_.end(), [button](const Pad& p) { return p.buttons[button]; });
    feed_.Button(name, held);
}

void DeviceInput::PublishAxis(int axis) {
    if (IsTrigger(axis)) {
        float value = 0.0f;
        for (const Pad& p : pads_) value = std::max(value, GamepadAxes::Trigger(p.raw[axis]));
        feed_.Axis(AxisName(axis), value);
        return;
    }
    // The dead zone is radial, so a stick's two axes are read together.
    const bool left = axis == SDL_CONTROLLER_AXIS_LEFTX || axis == SDL_CONTROLLER_AXIS_LEFTY;
    const int x = left ? SDL_CONTROLLER_AXIS_LEFTX : SDL_CONTROLLER_AXIS_RIGHTX;
    const int y = left ? SDL_CONTROLLER_AXIS_LEFTY : SDL_CONTROLLER_AXIS_RIGHTY;
    engine::Vec2 value;
    for (const Pad& p : pads_) {
        const engine::Vec2 v = GamepadAxes::Stick({p.raw[x], p.raw[y]});
        // The pad pushed furthest supplies both x and y: (0.3, 0.4) against (0.6, 0) gives (0.6,
        // 0), not a mix. On a tie the earlier pad stays.
        if (v.SqrLength() > value.SqrLength()) value = v;
    }
    // Both are fed although one axis moved, since the dead zone can change the other's result too.
    feed_.Axis(AxisName(x), value.x);
    feed_.Axis(AxisName(y), value.y);
}

} // namespace app
