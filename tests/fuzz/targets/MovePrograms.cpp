// A move program: checked against the verbs of every kind of program-driven actor, as zarbo-lint checks
// it, then run for three seconds by every such enemy of the game at once.

#include "tests/fuzz/FuzzTarget.h"
#include "tests/fuzz/ProgramScene.h"

ZARBO_FUZZ_TARGET(data, size) {
    const std::string_view program = fuzz::Text(data, size);
    fuzz::ProgramScene::CheckForEveryKind(program, "");
    // The zone sends a robot on the ledge back to the program's second step.
    fuzz::ProgramScene::Run(program, "9:4.5:21:9:0:99:1", 3.0f);
}
