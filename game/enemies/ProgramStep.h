#pragma once
// One step of a program as an actor reads it: which of its verbs the step begins with, and the argument.
// Loading and checking a program both read steps through this, so they cannot disagree.

#include "game/enemies/ProgramProfile.h"

#include <string>
#include <string_view>

namespace game {

struct ProgramStep {
    // A move or jump reads three numbers x:y:r; with fewer pieces the step counts as unrecognised.
    static constexpr std::size_t pointNumbers = 3;

    static ProgramStep Read(std::string_view text, const ProgramProfile& profile);

    // The verb the step begins with, if any; the step is carried out as unrecognised without one or when
    // it lacks the numbers its verb needs.
    const ProgramVerb* verb = nullptr;
    std::string argument;
    bool missingNumbers = false;

    bool Recognised() const { return verb && !missingNumbers; }
    StepKind Kind() const { return Recognised() ? verb->kind : StepKind::unrecognised; }
    int Action(const ProgramProfile& profile) const {
        return Recognised() ? verb->action : profile.noneAction;
    }
    static bool TakesPoint(StepKind kind) {
        return kind == StepKind::move || kind == StepKind::jump || kind == StepKind::jumpRight;
    }
};

} // namespace game
