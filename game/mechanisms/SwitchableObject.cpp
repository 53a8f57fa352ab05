/*
 * Holds one on/off flag, offers its three changes as named operations, and applies one chosen
 * change across a list of flags.
 */
#include "game/mechanisms/SwitchableObject.h"

#include "engine/core/TypeRegistry.h"

namespace game {

ZARBO_COMPONENT(SwitchableObject);

void SwitchableObject::Fields(engine::FieldVisitor& v) {
    v.Field("switchedOn", switchedOn);
}

void SwitchableObject::Operations(engine::OperationVisitor& ops) {
    ops.Op("SwitchOn", [this] { SwitchOn(); });
    ops.Op("SwitchOff", [this] { SwitchOff(); });
    ops.Op("ToggleSwitch", [this] { ToggleSwitch(); });
}

// The caller picks the change once, as a member pointer such as &SwitchableObject::ToggleSwitch. A
// flag listed twice gets it twice, so toggling leaves that flag as it was.
void SwitchableObject::SwitchEach(const std::vector<engine::Ref<SwitchableObject>>& targets,
                                  void (SwitchableObject::*operation)()) {
    for (const engine::Ref<SwitchableObject>& target : targets)
        if (SwitchableObject* flag = target.Get()) (flag->*operation)();
}

std::vector<std::string>
SwitchableObject::EmptyEntries(const std::vector<engine::Ref<SwitchableObject>>& targets) {
    std::vector<std::string> messages;
    for (size_t i = 0; i < targets.size(); ++i)
        if (!targets[i]) messages.push_back("entry " + std::to_string(i) + " is empty; it is skipped");
    return messages;
}

} // namespace game
