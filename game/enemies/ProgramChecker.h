#pragma once
// Checks an actor's program and exception-zone texts without running them, for the scene checker: steps
// that are none of the actor's verbs, moves and jumps without three numbers, numbers that do not read,
// gotos and zone targets that are not steps of the program, and zone items without seven fields. An
// empty text (no program, no zones) and the actor's default program are not problems.

#include "game/enemies/ProgramProblem.h"
#include "game/enemies/ProgramProfile.h"

#include <string_view>
#include <vector>

namespace game {

class ProgramChecker {
public:
    static std::vector<ProgramProblem> Check(ProgramActorKind kind, std::string_view moveProgram,
                                             std::string_view exceptionZones);
};

} // namespace game
