#pragma once
// A small level for the program and zone targets: a floor with a ledge and a wall, the level controller,
// the player robot, and the enemy host with one actor made from each program-driven template of the
// game (found by their main component's name, so new enemies join by themselves), all given the same
// move program and exception zones.

#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

class ProgramScene {
public:
    // The scene file's text; the texts may hold any bytes.
    static std::string Text(std::string_view moveProgram, std::string_view exceptionZones);
    // The templates of the program-driven actors.
    static const std::vector<std::string>& Actors();
    // The texts checked as zarbo-lint checks them, for every kind of program-driven actor.
    static void CheckForEveryKind(std::string_view moveProgram, std::string_view exceptionZones);
};

} // namespace fuzz
