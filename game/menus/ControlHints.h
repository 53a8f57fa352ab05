#pragma once
// A menu's line of help that speaks of the device in the player's hands: the keys and the mouse, the game
// pad's buttons, or touches, after whichever was used last. Sits on the object of the text it fills.

#include "engine/core/Component.h"

#include <string>

namespace game {

class ControlHints final : public engine::Component {
public:
    void OnEnabled() override;
    void FrameStep() override;
    void Fields(engine::FieldVisitor& v) override;

    std::string keyboardText;
    std::string padText;
    std::string touchText; // empty: the keyboard's text

    // The text for the device used last.
    std::string Current() const;

private:
    void Show();
};

} // namespace game
