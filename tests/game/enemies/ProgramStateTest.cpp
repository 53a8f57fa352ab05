/*
 * Visits the fields of a program state with a visitor that records their names, and checks which
 * of them exist for each actor kind. The counter and speed are listed for the five kinds tested,
 * while the other fields depend on what the kind can do.
 */
#include "game/enemies/ProgramState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using game::ProgramActorKind;

namespace {

// Accepts a field of whatever type and keeps its name alone, so the values play no part.
struct FieldNames {
    template <class T> void Field(const char* name, T&) { names.emplace_back(name); }
    std::vector<std::string> names;
};

bool Lists(ProgramActorKind kind, const std::string& field) {
    game::ProgramState state(kind);
    FieldNames visitor;
    state.Fields(visitor);
    return std::find(visitor.names.begin(), visitor.names.end(), field) != visitor.names.end();
}

} // namespace

TEST(ProgramState, OptionalFieldsFollowTheActorsVerbs) {
    struct Case {
        ProgramActorKind kind;
        bool fireAngle;
        bool attemptedJump;
        bool finishedPreviousStep;
    };
    // zarboAutoRobot has no fire verb and so no fireAngle; the two flying kinds have
    // finishedPreviousStep in place of attemptedJump.
    const Case cases[] = {
        {ProgramActorKind::enemyRobot, true, true, false},
        {ProgramActorKind::enemyScorpion, true, true, false},
        {ProgramActorKind::robotDragonfly, true, false, true},
        {ProgramActorKind::robotTracker, true, false, true},
        {ProgramActorKind::zarboAutoRobot, false, true, false},
    };
    for (const Case& c : cases) {
        const int kind = static_cast<int>(c.kind);
        EXPECT_TRUE(Lists(c.kind, "currentStep")) << kind;
        EXPECT_TRUE(Lists(c.kind, "speed")) << kind;
        EXPECT_EQ(Lists(c.kind, "fireAngle"), c.fireAngle) << kind;
        EXPECT_EQ(Lists(c.kind, "attemptedJump"), c.attemptedJump) << kind;
        EXPECT_EQ(Lists(c.kind, "finishedPreviousStep"), c.finishedPreviousStep) << kind;
    }
}
