#pragma once
// Turns SDL's keyboard, mouse, touch and game-controller events into the game's input through the
// input feed. Keys are read by physical position, so W/A/D sit in the same place on every layout.
// Game pads come and go while the game runs; their buttons and axes combine (a button is held when any
// pad holds it; an axis reads the pad pushed furthest).
//
// Game-pad buttons, by position on a common pad: south 0, east 1, west 2, north 3, left shoulder 4,
// right shoulder 5, back 6, left stick press 8, right stick press 9, guide 10, start 11 (the game
// confirms with 0 or 11). Sticks: "LeftStickHorizontal", "LeftStickVertical", "RightStickHorizontal",
// "RightStickVertical" (vertical is negative when pushed up); triggers "LeftTrigger", "RightTrigger".

#include "app/GameWindow.h"
#include "app/core/InputFeed.h"

#include <SDL.h>

#include <array>
#include <map>
#include <string>
#include <vector>

namespace app {

class DeviceInput {
public:
    // Extra game-pad mappings, in the community database's text format, read from the data folder.
    static constexpr const char* kPadMappingsFile = "gamecontrollerdb.txt";

    explicit DeviceInput(InputFeed& feed) : feed_(feed) {}
    ~DeviceInput();
    DeviceInput(const DeviceInput&) = delete;
    DeviceInput& operator=(const DeviceInput&) = delete;

    // Feeds an input event; other events are left alone.
    void Handle(const SDL_Event& e, const GameWindow& window);

    // "up", "w", "space", "left shift": SDL's name of the key's position, in lower case.
    static std::string KeyName(SDL_Scancode code);
    // Adds the mappings of `folder`/gamecontrollerdb.txt when the file is there (after SDL starts, before
    // the first events are handled, so that pads plugged in at start use them). Returns how many pads it
    // maps; a file that cannot be read is logged and maps none.
    static int LoadPadMappings(const std::string& folder);
    // The pads in use, for the menus' hints and the tests.
    size_t PadCount() const { return pads_.size(); }

private:
    static constexpr int kAxes = SDL_CONTROLLER_AXIS_MAX;
    static constexpr int kButtons = SDL_CONTROLLER_BUTTON_MAX;
    struct Pad {
        SDL_GameController* controller = nullptr;
        SDL_JoystickID id = -1;
        std::array<float, kAxes> raw{}; // -1..1, triggers 0..1
        std::array<bool, kButtons> buttons{};
    };

    void AddPad(int deviceIndex);
    void RemovePad(SDL_JoystickID id);
    Pad* FindPad(SDL_JoystickID id);
    // Sends the combined state of every pad for one button or one stick or trigger.
    void PublishButton(int button);
    void PublishAxis(int axis);
    int FingerIndex(SDL_FingerID finger, bool begin);
    engine::Vec2 MousePixels(int x, int y, const GameWindow& window) const;

    InputFeed& feed_;
    std::vector<Pad> pads_;
    std::map<SDL_FingerID, int> fingers_; // SDL's finger ids as the small numbers the game sees
};

} // namespace app
