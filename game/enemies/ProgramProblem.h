#pragma once
// One problem that the program checker found in an actor's program or exception-zone text.

#include <string>

namespace game {

struct ProgramProblem {
    std::string field; // "moveProgram" or "exceptionZones"
    int index = 0;     // the step or the item
    std::string text;  // the step or item as written
    std::string message;

    // `step 2 "wiat3": message`, or `item 0 "...": message` for an exception zone.
    std::string Describe() const;
};

} // namespace game
