// Exception zones: checked with a program for every kind of program-driven actor, as zarbo-lint checks
// them, then run for three seconds by every such enemy of the game, on a program that walks, jumps onto
// the ledge and comes back, so that zones there and on the way are entered.

#include "tests/fuzz/FuzzTarget.h"
#include "tests/fuzz/ProgramScene.h"

namespace {
constexpr const char* kProgram = "wait0.2,move4:1.21:0.6,jump13:5.21:1.5,wait0.2,move17:5.21:0.6,"
                                 "move12:5.21:0.6,jump0:1.21:1.5,fire270,move-9:1.21:0.6";
} // namespace

ZARBO_FUZZ_TARGET(data, size) {
    const std::string_view zones = fuzz::Text(data, size);
    fuzz::ProgramScene::CheckForEveryKind(kProgram, zones);
    fuzz::ProgramScene::Run(kProgram, zones, 3.0f);
}
