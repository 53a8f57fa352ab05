#pragma once
// The on/off flag through which switches drive mechanisms. The mechanisms read it; no switch calls
// a mechanism.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <string>
#include <vector>

namespace game {

class SwitchableObject final : public engine::Component {
public:
    void Fields(engine::FieldVisitor& v) override;
    void Operations(engine::OperationVisitor& ops) override;

    void SwitchOn() { switchedOn = true; }
    void SwitchOff() { switchedOn = false; }
    void ToggleSwitch() { switchedOn = !switchedOn; }
    // A switch's targets in order, one operation each; entries that read empty (never set, or pointing
    // at an object without the flag) are skipped.
    static void SwitchEach(const std::vector<engine::Ref<SwitchableObject>>& targets,
                           void (SwitchableObject::*operation)());
    // What the scene checker says of a target list: one message per empty entry.
    static std::vector<std::string> EmptyEntries(const std::vector<engine::Ref<SwitchableObject>>& targets);

    // The level designer may set the starting value.
    bool switchedOn = false;
};

} // namespace game
