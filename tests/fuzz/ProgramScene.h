#pragma once
// A small level for the program and zone targets: a floor with a ledge and a wall, the level controller,
// the player robot, and the enemy host, to which one actor of each program-driven template of the game
// (found by their main component's name, so new enemies join by themselves) is added with the texts
// to try, as scene data gives them.

#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

class ProgramScene {
public:
    // The texts checked as zarbo-lint checks them, for every kind of program-driven actor.
    static void CheckForEveryKind(std::string_view moveProgram, std::string_view exceptionZones);
    // Every actor with these texts in the level, for `seconds`; the texts may hold any bytes.
    static void Run(std::string_view moveProgram, std::string_view exceptionZones, float seconds);
    // The templates of the program-driven actors.
    static const std::vector<std::string>& Actors();
};

} // namespace fuzz
