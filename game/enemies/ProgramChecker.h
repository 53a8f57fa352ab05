#pragma once
// Checks an actor's program and exception-zone texts without running them, for the scene checker: steps
// that are none of the actor's verbs, moves and jumps without three numbers, numbers that do not read,
// gotos and zone targets that are not steps of the program, zone items without seven fields, zone boxes
// whose corners are swapped and step ranges that are empty, and loops of steps that all end at once
// (goto0, speed1,speed2), which would go round for ever within one physics step. An empty text (no
// program, no zones) and the actor's default program are not problems.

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
