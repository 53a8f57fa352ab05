/*
 * Words a problem for display; any field but exceptionZones counts as a step.
 */
#include "game/enemies/ProgramProblem.h"

namespace game {

std::string ProgramProblem::Describe() const {
    const char* what = field == "exceptionZones" ? "item " : "step ";
    return what + std::to_string(index) + " \"" + text + "\": " + message;
}

} // namespace game
