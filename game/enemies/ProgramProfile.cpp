/*
 * Holds the constant tables that tell the shared step machinery how the kinds of actor differ.
 * Verb arrays are built at compile time from each actor's action values, and the profiles refer to
 * them by span. For finds a profile by using the kind as an index, so the table's order matters.
 * The remaining functions translate between component names, verb kinds and action values.
 */
#include "game/enemies/ProgramProfile.h"

#include "game/enemies/EnemyRobotActions.h"
#include "game/enemies/EnemyScorpionActions.h"
#include "game/enemies/RobotDragonflyActions.h"
#include "game/enemies/RobotTrackerActions.h"
#include "game/enemies/ZarboAutoRobotActions.h"

#include <array>
#include <cstddef>
#include <utility>

namespace game {

namespace {

// The robot and the scorpion family share their verbs and order; only the action values differ.
template <class Actions> constexpr std::array<ProgramVerb, 7> WalkingEnemyVerbs() {
    // Destruct carries the idle action, because the actor's destruction comes from the loader and
    // not from an action carried out later. An action value therefore cannot tell destruct from
    // idling.
    return {{{"move", StepKind::move, Actions::move},
             {"fire", StepKind::fire, Actions::fire},
             {"wait", StepKind::wait, Actions::wait},
             {"jump", StepKind::jump, Actions::jump},
             {"goto", StepKind::gotoStep, Actions::gotoStep},
             {"speed", StepKind::speed, Actions::speed},
             {"destruct", StepKind::destruct, Actions::none}}};
}

// There is no jump and no speed here, so such a step in a flying actor's program is unrecognised
// and idles.
template <class Actions> constexpr std::array<ProgramVerb, 6> FlyingVerbs() {
    return {{{"move", StepKind::move, Actions::move},
             {"readytofire", StepKind::readyToFire, Actions::readytofire},
             {"fire", StepKind::fire, Actions::fire},
             {"wait", StepKind::wait, Actions::wait},
             {"goto", StepKind::gotoStep, Actions::gotoStep},
             {"destruct", StepKind::destruct, Actions::none}}};
}

// The profiles only hold spans of these arrays, so they must stay at namespace scope, where they
// live as long as the program.
constexpr auto enemyRobotVerbs = WalkingEnemyVerbs<EnemyRobotActions>();
constexpr auto enemyScorpionVerbs = WalkingEnemyVerbs<EnemyScorpionActions>();
constexpr auto robotDragonflyVerbs = FlyingVerbs<RobotDragonflyActions>();
constexpr auto robotTrackerVerbs = FlyingVerbs<RobotTrackerActions>();
// "jumpright" before "jump", which it begins with.
constexpr std::array<ProgramVerb, 6> zarboAutoRobotVerbs{{
    {"move", StepKind::move, ZarboAutoRobotActions::move},
    {"wait", StepKind::wait, ZarboAutoRobotActions::wait},
    {"jumpright", StepKind::jumpRight, ZarboAutoRobotActions::jumpright},
    {"jump", StepKind::jump, ZarboAutoRobotActions::jump},
    {"goto", StepKind::gotoStep, ZarboAutoRobotActions::gotoStep},
    {"speed", StepKind::speed, ZarboAutoRobotActions::speed},
}};

// Neither left nor right is a verb of the walking enemies, so both steps idle. The checker
// compares a program with this text to leave an unset one unjudged.
constexpr std::string_view enemyDefaultProgram = "left0:0:5,right0:0:5";

// Keep the entries in the order of ProgramActorKind. A new kind needs an entry at its own
// position, since For uses the kind as the index.
constexpr ProgramProfile profiles[] = {
    {.kind = ProgramActorKind::enemyRobot,
     .verbs = enemyRobotVerbs,
     .noneAction = EnemyRobotActions::none,
     .defaultMoveProgram = enemyDefaultProgram,
     .defaultSpeed = 10.0f,
     .flying = false,
     .pausesFirstStep = true,
     .hasExceptionZones = true,
     .logsDuffExceptionZones = false,
     .logsFailedJumps = false},
    {.kind = ProgramActorKind::enemyScorpion,
     .verbs = enemyScorpionVerbs,
     .noneAction = EnemyScorpionActions::none,
     .defaultMoveProgram = enemyDefaultProgram,
     .defaultSpeed = 10.0f,
     .flying = false,
     .pausesFirstStep = true,
     .hasExceptionZones = true,
     .logsDuffExceptionZones = true,
     .logsFailedJumps = false},
    {.kind = ProgramActorKind::robotDragonfly,
     .verbs = robotDragonflyVerbs,
     .noneAction = RobotDragonflyActions::none,
     .defaultMoveProgram = "",
     .defaultSpeed = 5.0f,
     .flying = true,
     .pausesFirstStep = false,
     .hasExceptionZones = true,
     .logsDuffExceptionZones = true,
     .logsFailedJumps = false},
    {.kind = ProgramActorKind::robotTracker,
     .verbs = robotTrackerVerbs,
     .noneAction = RobotTrackerActions::none,
     .defaultMoveProgram = "",
     .defaultSpeed = 4.0f,
     .flying = true,
     .pausesFirstStep = false,
     .hasExceptionZones = true,
     .logsDuffExceptionZones = true,
     .logsFailedJumps = false},
    {.kind = ProgramActorKind::zarboAutoRobot,
     .verbs = zarboAutoRobotVerbs,
     .noneAction = ZarboAutoRobotActions::none,
     .defaultMoveProgram = "",
     .defaultSpeed = 15.0f,
     .flying = false,
     .pausesFirstStep = false,
     .hasExceptionZones = false,
     .logsDuffExceptionZones = false,
     .logsFailedJumps = true},
};

// Stops the build when an entry stands at the wrong index. It runs over the entries and not over
// the enumeration, so adding a kind means adding its profile by hand.
static_assert(
    [] {
        for (std::size_t i = 0; i < std::size(profiles); ++i)
            if (static_cast<std::size_t>(profiles[i].kind) != i) return false;
        return true;
    }(),
    "profiles are listed in ProgramActorKind order");

} // namespace

// The reference is to a constant table and stays valid for the whole run, so a runner can keep it.
const ProgramProfile& ProgramProfile::For(ProgramActorKind kind) {
    return profiles[static_cast<std::size_t>(kind)];
}

std::optional<ProgramActorKind> ProgramProfile::KindOfComponent(std::string_view componentType) {
    // Several components may map to one kind, which gives them the same verbs, default speed and
    // flags.
    static constexpr std::pair<std::string_view, ProgramActorKind> components[] = {
        {"EnemyRobot", ProgramActorKind::enemyRobot},
        {"EnemyScorpion", ProgramActorKind::enemyScorpion},
        {"EnemyCockroach", ProgramActorKind::enemyScorpion},
        {"EnemySlug", ProgramActorKind::enemyScorpion},
        {"RobotDragonfly", ProgramActorKind::robotDragonfly},
        {"RobotBat", ProgramActorKind::robotDragonfly},
        {"RobotWasp", ProgramActorKind::robotDragonfly},
        {"RobotTracker", ProgramActorKind::robotTracker},
        {"ZarboAutoRobot", ProgramActorKind::zarboAutoRobot},
    };
    // The whole name has to match, including case; anything else yields no kind.
    for (const auto& [name, kind] : components)
        if (name == componentType) return kind;
    return std::nullopt;
}

std::optional<StepKind> ProgramProfile::KindOfAction(int action) const {
    // Has to come before the verbs: destruct carries this same value, so searching first would
    // report an idling actor as destructing.
    if (action == noneAction) return StepKind::unrecognised;
    for (const ProgramVerb& verb : verbs)
        if (verb.action == action) return verb.kind;
    return std::nullopt;
}

// The pointer leads into the constant verb arrays, so it does not expire. Callers must allow for
// nullptr, as with speed on a flying actor.
const ProgramVerb* ProgramProfile::Verb(StepKind stepKind) const {
    for (const ProgramVerb& verb : verbs)
        if (verb.kind == stepKind) return &verb;
    return nullptr;
}

// Gives the idle action both for a missing verb and for destruct; Has tells the two apart.
int ProgramProfile::ActionOf(StepKind stepKind) const {
    const ProgramVerb* verb = Verb(stepKind);
    return verb ? verb->action : noneAction;
}

} // namespace game
