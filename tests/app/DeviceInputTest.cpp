// Game pads through SDL's virtual joystick: a joystick SDL knows no mapping for is no pad until a line of
// the data folder's gamecontrollerdb.txt maps it; then its stick and buttons reach the game under the
// game's names, and the pause menu's help line speaks of the pad.

#ifdef ZARBO_APP_SDL

#include "app/DeviceInput.h"
#include "app/GameWindow.h"
#include "app/core/GameSession.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Text.h"
#include "game/level/SceneController.h"
#include "game/menus/ControlHints.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

class VirtualPadTest : public ::testing::Test {
protected:
    void SetUp() override {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        // The off-screen window may never hold the focus, without which SDL drops pad input.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS), 0) << SDL_GetError();
        std::string error;
        window = app::GameWindow::Open({640, 360, false, true, false}, error);
        ASSERT_TRUE(window) << error;
        session = app::GameSession::Open(ZARBO_ASSETS_DIR, ":memory:", error);
        ASSERT_TRUE(session) << error;
        ASSERT_TRUE(session->LoadFirstScene("Level-0", error)) << error;
        devices = std::make_unique<app::DeviceInput>(session->Feed());
        std::filesystem::create_directories(folder);
    }
    void TearDown() override {
        devices.reset();
        if (joystick) SDL_JoystickClose(joystick);
        SDL_JoystickDetachVirtual(0);
        session.reset();
        window.reset();
        SDL_Quit();
        std::filesystem::remove_all(folder);
    }

    // A joystick of a maker and model no mapping names, with two axes and eight buttons. Its arrival is
    // handled at the next frame.
    void Attach() {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_UNKNOWN;
        desc.naxes = 2;
        desc.nbuttons = 8;
        desc.vendor_id = 0x1234;
        desc.product_id = 0x5678;
        desc.name = "Zarbo test pad";
        ASSERT_EQ(SDL_JoystickAttachVirtualEx(&desc), 0) << SDL_GetError();
        joystick = SDL_JoystickOpen(0);
        ASSERT_TRUE(joystick) << SDL_GetError();
        char text[64];
        SDL_JoystickGetGUIDString(SDL_JoystickGetGUID(joystick), text, sizeof text);
        guid = text;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            SDL_JoystickUpdate();
            SDL_Event e;
            while (SDL_PollEvent(&e)) devices->Handle(e, *window);
            session->RunFrame(1.0f / 60.0f);
        }
    }
    game::SceneController& Controller() { return *session->World().FindFirst<game::SceneController>(); }
    const std::string& Help() {
        engine::SceneObject* help = Controller().pauseMenu->FindChild("help");
        return help->Find<engine::Text>()->GetText();
    }
    const game::ControlHints& Hints() {
        return *Controller().pauseMenu->FindChild("help")->Find<game::ControlHints>();
    }

    const std::string folder = ::testing::TempDir() + "zarbo-pads-" + std::to_string(getpid());
    std::unique_ptr<app::GameWindow> window;
    std::unique_ptr<app::GameSession> session;
    std::unique_ptr<app::DeviceInput> devices;
    SDL_Joystick* joystick = nullptr;
    std::string guid; // the joystick's, as mapping lines name it
};

TEST_F(VirtualPadTest, AMappingLineMakesTheJoystickAPadWhoseStickAndButtonsTheGameAndItsHintsFollow) {
    Frames(150); // past the arrival
    Controller().PauseGame();
    Frames(1);
    EXPECT_EQ(Help(), Hints().keyboardText);

    // Without a mapping the joystick is no pad: its stick does nothing for the game.
    EXPECT_EQ(app::DeviceInput::LoadPadMappings(folder), 0) << "no file, nothing to read";
    Attach();
    Frames(1);
    EXPECT_EQ(devices->PadCount(), 0u);
    SDL_JoystickSetVirtualAxis(joystick, 0, 30000);
    Frames(2);
    EXPECT_EQ(Help(), Hints().keyboardText);
    SDL_JoystickSetVirtualAxis(joystick, 0, 0);
    SDL_JoystickClose(joystick);
    joystick = nullptr;
    ASSERT_EQ(SDL_JoystickDetachVirtual(0), 0);
    Frames(1);

    // The community database's format, by hand: its button 5 is the pad's south button, 6 east, 7 start,
    // 0 to 3 the d-pad's up, down, left and right.
    // Read as the program reads it: after SDL has seen the joystick plugged in, before its events.
    std::ofstream(folder + "/gamecontrollerdb.txt")
        << "# a comment line\n"
        << guid
        << ",Zarbo test pad,a:b5,b:b6,start:b7,dpup:b0,dpdown:b1,dpleft:b2,dpright:b3,leftx:a0,lefty:a1,"
        << "platform:Linux,\n";
    Attach();
    EXPECT_EQ(app::DeviceInput::LoadPadMappings(folder), 1);
    Frames(1);
    EXPECT_EQ(devices->PadCount(), 1u);
    SDL_JoystickSetVirtualAxis(joystick, 0, 30000);
    Frames(2);
    EXPECT_GT(engine::InputOf(session->World()).Axis("LeftStickHorizontal"), 0.8f);
    EXPECT_EQ(Help(), Hints().padText) << "the pad in hand";
    SDL_JoystickSetVirtualAxis(joystick, 0, 0);
    SDL_JoystickSetVirtualButton(joystick, 5, 1); // the pad's A: resumes
    Frames(2);
    SDL_JoystickSetVirtualButton(joystick, 5, 0);
    Frames(1);
    EXPECT_FALSE(Controller().pauseMenu->ActiveSelf());

    // The d-pad reaches the game as buttons 12 to 15 (up, down, left, right).
    for (int button = 0; button < 4; ++button) {
        const std::string name = "joystick button " + std::to_string(12 + button);
        SDL_JoystickSetVirtualButton(joystick, button, 1);
        Frames(1);
        EXPECT_TRUE(engine::InputOf(session->World()).ButtonHeld(name)) << name;
        SDL_JoystickSetVirtualButton(joystick, button, 0);
        Frames(1);
        EXPECT_FALSE(engine::InputOf(session->World()).ButtonHeld(name)) << name;
    }

    // A key press brings the keyboard's words back.
    Controller().PauseGame();
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.scancode = SDL_SCANCODE_LSHIFT;
    SDL_PushEvent(&key);
    Frames(1);
    EXPECT_EQ(Help(), Hints().keyboardText);
}

TEST_F(VirtualPadTest, AMappingFileThatCannotBeReadIsSaidAndMapsNothing) {
    std::filesystem::create_directories(folder + "/gamecontrollerdb.txt"); // a folder, not a file
    engine::LogCapture log;
    EXPECT_EQ(app::DeviceInput::LoadPadMappings(folder), 0);
    EXPECT_TRUE(log.Contains("cannot read the game-pad mappings")) << "nothing said";
    std::filesystem::remove(folder + "/gamecontrollerdb.txt");
    std::ofstream(folder + "/gamecontrollerdb.txt") << "no mapping here\n";
    EXPECT_EQ(app::DeviceInput::LoadPadMappings(folder), 0);
}

} // namespace

#endif
