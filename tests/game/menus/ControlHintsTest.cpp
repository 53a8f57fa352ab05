// A menu's help line follows the device last used; the pause menu's, as the game ships it, names every
// key and button the game answers to.

#include "game/menus/ControlHints.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Text.h"
#include "game/level/SceneController.h"
#include "tests/game/level/LevelRun.h"

#include <gtest/gtest.h>

using game::test::LevelRun;

namespace {

// Nothing is checked for null on the way, so the level must have loaded and its pause menu must
// have a child named "help" with the hints on it.
const game::ControlHints& PauseHelp(LevelRun& level) {
    return *level.Controller().pauseMenu->FindChild("help")->Find<game::ControlHints>();
}

TEST(ControlHints, TheHelpLineSpeaksOfTheDeviceInTheHandsAndTouchFallsBackToTheKeyboardsWords) {
    LevelRun level("Level-0");
    ASSERT_TRUE(level.loaded);
    level.Run(0.5);
    level.Controller().PauseGame();
    const game::ControlHints& help = PauseHelp(level);
    const engine::Text& text = *help.Owner().Find<engine::Text>();
    struct Step {
        const char* input;
        const std::string& shown;
    };
    // The order matters, as each step starts from the device the one before left in use. The stick
    // goes back to 0 before the key is pressed, so that it does not go on counting as pad input.
    // The expected words are references into the scene's own component, so rewording the menu does
    // not break the test.
    const Step steps[] = {
        {"", help.keyboardText},
        {"0 axis LeftStickHorizontal 0.9\n", help.padText},
        {"0 axis LeftStickHorizontal 0\n0 key down left shift\n0.05 key up left shift\n", help.keyboardText},
        {"0 button down joystick button 3\n0.05 button up joystick button 3\n", help.padText},
        {"0 touch begin 0 100 100\n0.05 touch end 0 100 100\n", help.touchText},
    };
    // A line with no words for touch gives the keyboard's.
    level.world.BeginBuild();
    // The words are set before OnCreateTree, so the component has them when it starts.
    engine::SceneObject* plain = level.world.CreateObject("plain help");
    const engine::Text& plainText = *plain->AddComponent<engine::Text>();
    auto* plainHints = plain->AddComponent<game::ControlHints>();
    plainHints->keyboardText = "click";
    plainHints->padText = "press A";
    level.world.EndBuild();
    level.world.OnCreateTree(*plain);
    for (const Step& s : steps) {
        level.Run(0.2, s.input);
        EXPECT_EQ(text.GetText(), s.shown) << "after \"" << s.input << "\"";
    }
    // The pad step before the touch had put "press A" here, so "click" comes from the fallback and
    // is not left over from the start.
    EXPECT_EQ(plainText.GetText(), "click");
}

TEST(ControlHints, ThePauseMenusHelpNamesEveryKeyAndPadControlTheGameReads) {
    LevelRun level("Level-0");
    ASSERT_TRUE(level.loaded);
    const game::ControlHints& help = PauseHelp(level);
    // Reads the stored words, not the drawn text, so the game need not be paused. The search is
    // case-sensitive and matches anywhere in the line.
    for (const char* key :
         {"Esc", "Left/Right", "A/D", "Up", "W", "Space", "mouse", "F11", "Alt+Enter", "F3"})
        EXPECT_NE(help.keyboardText.find(key), std::string::npos) << key;
    for (const char* control : {"Start", "B", "A", "left stick", "right stick", "triggers"})
        EXPECT_NE(help.padText.find(control), std::string::npos) << control;
}

} // namespace
