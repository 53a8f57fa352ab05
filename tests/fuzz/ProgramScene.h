#pragma once
// A small level for the program and zone targets: a floor with a ledge and a wall, the level controller,
// the player robot, and the enemy host. One actor of each program-driven template of the game is added
// with the texts to try, as scene data gives them: the enemies under the host, the programmed platforms
// above the floor. Templates are found by their main component (the name before any "-"), so new
// enemies and platforms join by themselves.

#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

class ProgramScene {
public:
    // The texts checked as zarbo-lint checks them, for every kind of program-driven enemy.
    static void CheckForEveryKind(std::string_view moveProgram, std::string_view exceptionZones);
    // Every actor with these texts in the level, checked as zarbo-lint checks it and then run for
    // `seconds`; the texts may hold any bytes.
    static void Run(std::string_view moveProgram, std::string_view exceptionZones, float seconds);

    struct Actor {
        std::string templateName;
        std::string component; // the type of its main component
        bool platform;
    };
    static const std::vector<Actor>& Actors();
};

} // namespace fuzz
