#pragma once
// What one kind of program-driven actor understands: its verbs in test order with the action each sets,
// and the ways its step machinery differs from the other actors'. The kinds of a family (cockroach and
// slug, bat and wasp) share their family's profile.

#include "game/enemies/ProgramText.h"

#include <optional>
#include <span>
#include <string_view>

namespace game {

enum class ProgramActorKind { enemyRobot, enemyScorpion, robotDragonfly, robotTracker, zarboAutoRobot };

// What loading or running a step does, whatever value the actor's Actions enumeration gives it.
enum class StepKind {
    move,
    jump,
    jumpRight,
    fire,
    readyToFire,
    wait,
    gotoStep,
    speed,
    destruct,
    unrecognised
};

struct ProgramVerb {
    std::string_view word;
    StepKind kind;
    int action;
};

class ProgramProfile {
public:
    static const ProgramProfile& For(ProgramActorKind kind);
    // The profile's kind for a component type name ("EnemySlug" gives enemyScorpion), if it runs programs.
    static std::optional<ProgramActorKind> KindOfComponent(std::string_view componentType);

    const ProgramVerb* Match(std::string_view step) const { return ProgramText::MatchVerb(step, verbs); }
    // The verb kind behind an action value; unrecognised for the idle action, nothing for actions that no
    // verb selects (the robot's pickup and putdown), which do nothing.
    std::optional<StepKind> KindOfAction(int action) const;
    // The action value of a verb kind (the idle action when the actor has no such verb).
    int ActionOf(StepKind stepKind) const;
    bool Has(StepKind stepKind) const { return Verb(stepKind) != nullptr; }
    // The actor's verb of that kind, or nullptr.
    const ProgramVerb* Verb(StepKind stepKind) const;

    ProgramActorKind kind;
    std::span<const ProgramVerb> verbs;
    int noneAction;
    std::string_view defaultMoveProgram;
    float defaultSpeed;
    // Flying actors load one step at a time, where their own update chooses, and mark step ends in
    // finishedPreviousStep; walking actors run through steps that end at once within one physics step.
    bool flying;
    // The walking enemies load step 0 at start and then replace its action, so it is not carried out.
    bool pausesFirstStep;
    bool hasExceptionZones;
    bool logsDuffExceptionZones;
    bool logsFailedJumps;
};

} // namespace game
