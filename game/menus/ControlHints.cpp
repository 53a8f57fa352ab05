/*
 * Keeps the text on its own object filled with the help for the input device used last, choosing
 * again when enabled and at each frame step, so a change of device shows while the menu is open.
 */
#include "game/menus/ControlHints.h"

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Text.h"

namespace game {

ZARBO_COMPONENT(ControlHints);

void ControlHints::Fields(engine::FieldVisitor& v) {
    v.Field("keyboardText", keyboardText);
    v.Field("padText", padText);
    v.Field("touchText", touchText);
}

std::string ControlHints::Current() const {
    switch (engine::InputOf(GetWorld()).LastDevice()) {
    case engine::InputDevice::GamePad:
        return padText;
    case engine::InputDevice::Touch:
        // Only touch falls back on the keyboard's text; an empty padText is shown empty.
        return touchText.empty() ? keyboardText : touchText;
    case engine::InputDevice::KeyboardAndMouse:
        break;
    }
    return keyboardText;
}

// Filled as the menu opens, so its first picture already speaks of the right device.
void ControlHints::OnEnabled() {
    Show();
}

void ControlHints::FrameStep() {
    Show();
}

void ControlHints::Show() {
    auto* text = Find<engine::Text>();
    if (!text) return;
    std::string wanted = Current();
    // Runs every frame, so text that already matches is not set again.
    if (text->GetText() != wanted) text->SetText(std::move(wanted));
}

} // namespace game
