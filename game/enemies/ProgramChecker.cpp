/*
 * Reads the texts with the same ProgramStep and ProgramText calls that the runner loads steps
 * with, and turns what it finds into messages. Check cuts the program, has StepProblems judge its
 * steps one by one, then ItemProblems the zone items, and last Loops the program as a whole. The
 * items come before the loops because their targets are further places where the program can be
 * entered. Nothing is kept between calls, and the problems come out in that order.
 */
#include "game/enemies/ProgramChecker.h"

#include "engine/core/Log.h"
#include "game/enemies/ExceptionZones.h"
#include "game/enemies/ProgramMessages.h"
#include "game/enemies/ProgramRunner.h"
#include "game/enemies/ProgramStep.h"
#include "game/enemies/ProgramText.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

namespace game {

namespace {

// Takes the time from the runner's constant, so the message follows when that changes.
std::string Idles() {
    return "; the step idles for " + ProgramMessages::Number(ProgramRunner::unrecognisedStepTime) + " units";
}

std::string Point(float x, float y) {
    return engine::Log::Num(x) + ", " + engine::Log::Num(y);
}

// The same range test as the runner's StepOrStart, so a target fails here exactly when the runner
// would fall back to step 0. With three steps, 0 to 2 pass and 3 fails.
bool IsStep(int step, std::size_t steps) {
    return step >= 0 && step < static_cast<int>(steps);
}

std::string Unrecognised(std::string_view text, const ProgramProfile& profile) {
    std::vector<std::string_view> words;
    for (const ProgramVerb& verb : profile.verbs) words.push_back(verb.word);
    return ProgramMessages::Unrecognised(text, words, "actor") + Idles();
}

// What is wrong with one step of a program of the given number of steps.
std::vector<std::string> StepProblems(std::string_view text, const ProgramProfile& profile,
                                      std::size_t steps) {
    const ProgramStep step = ProgramStep::Read(text, profile);
    // Without a verb there is no argument to judge, so this is the step's one problem.
    if (!step.verb) return {Unrecognised(text, profile)};
    // Has to return before the switch, which indexes three numbers.
    if (step.missingNumbers)
        return {ProgramMessages::Quoted(step.verb->word) + " needs three numbers x:y:r" + Idles()};
    std::vector<std::string> problems;
    switch (step.Kind()) {
    case StepKind::move:
    case StepKind::jump:
    case StepKind::jumpRight: {
        static constexpr const char* names[ProgramStep::pointNumbers] = {"x", "y", "r"};
        const std::vector<std::string> numbers = ProgramText::Cut(step.argument, ':');
        // Fields after the third are not looked at. Each bad number gets its own message, so one
        // step can yield three.
        for (std::size_t i = 0; i < ProgramStep::pointNumbers; ++i)
            if (!ProgramText::TryReadDecimal(numbers[i]))
                problems.push_back(ProgramMessages::NotADecimal(names[i], numbers[i]));
        break;
    }
    case StepKind::fire:
    case StepKind::wait:
    case StepKind::speed:
        if (!ProgramText::TryReadDecimal(step.argument))
            problems.push_back(ProgramMessages::NotADecimal("", step.argument));
        break;
    // Unreadable and out of range both lead to step 0 but are worded apart: goto7 in a three-step
    // program reads well and gets the second message.
    case StepKind::gotoStep: {
        const std::optional<int> target = ProgramText::TryReadWhole(step.argument);
        if (!target)
            problems.push_back(ProgramMessages::NotA("whole number", "", step.argument, "it goes to step 0"));
        else if (!IsStep(*target, steps))
            problems.push_back("there is no step " + std::to_string(*target) + "; it goes to step 0");
        break;
    }
    // No argument is read for these, so text after the word raises no problem. They are listed to
    // keep the switch complete over StepKind.
    case StepKind::readyToFire:
    case StepKind::destruct:
    case StepKind::unrecognised:
        break;
    }
    return problems;
}

// Too few fields end the check at once, because the code below indexes all seven; too many are
// reported and the first seven are still judged.
std::vector<std::string> ItemProblems(std::string_view item, std::size_t steps) {
    const std::vector<std::string> fields = ProgramText::Cut(item, ':');
    const std::string count =
        "has " + std::to_string(fields.size()) + (fields.size() == 1 ? " field" : " fields") + ", not seven";
    if (fields.size() < ExceptionZones::itemFields)
        return {count + " (x1:y1:x2:y2:lowest:highest:step); it is skipped"};
    std::vector<std::string> problems;
    if (fields.size() > ExceptionZones::itemFields)
        problems.push_back(count + "; only the first seven count");
    // Messages number the fields from 1, while steps and items are counted from 0.
    for (std::size_t i = 0; i < ExceptionZones::itemFields; ++i) {
        const std::string what = "field " + std::to_string(i + 1);
        if (!ExceptionZones::IsWholeField(i)) {
            if (!ProgramText::TryReadDecimal(fields[i]))
                problems.push_back(ProgramMessages::NotADecimal(what, fields[i]));
        } else if (!ProgramText::TryReadWhole(fields[i])) {
            problems.push_back(what + " " + ProgramMessages::Quoted(fields[i]) +
                               " does not read as a whole number; it counts as 0");
        }
    }
    // An unreadable target was already reported by the loop above, so only one that reads is
    // tested against the program.
    const std::optional<int> target = ProgramText::TryReadWhole(fields[ExceptionZones::itemFields - 1]);
    if (target && !IsStep(*target, steps))
        problems.push_back("goes to step " + std::to_string(*target) +
                           ", which the program does not have; it goes to step 0");
    // Boxes and ranges that can hold nothing: the item never applies.
    const float x1 = ProgramText::ReadDecimal(fields[0]);
    const float y1 = ProgramText::ReadDecimal(fields[1]);
    const float x2 = ProgramText::ReadDecimal(fields[2]);
    const float y2 = ProgramText::ReadDecimal(fields[3]);
    // One swapped axis is enough, and equal coordinates pass. An unreadable corner takes part as
    // 0, so a bad field can raise this message besides its own.
    if (x1 > x2 || y1 > y2)
        problems.push_back("the box's first corner (" + Point(x1, y1) +
                           ") is not below and left of its second (" + Point(x2, y2) +
                           "), so the box holds no point; the item never applies");
    const int lowest = ProgramText::ReadWhole(fields[4]);
    const int highest = ProgramText::ReadWhole(fields[5]);
    // Equal bounds pass as a range of one step; 4 and 3 are reported.
    if (lowest > highest)
        problems.push_back("its step range " + std::to_string(lowest) + " to " + std::to_string(highest) +
                           " is empty; the item never applies");
    return problems;
}

// Whether a step ends in the physics step that loads it, so that the next one is loaded at once. Flying
// actors load one step a physics step, but a goto loads its target at once. A destruct ends the actor.
bool EndsAtOnce(const ProgramStep& step, const ProgramProfile& profile) {
    switch (step.Kind()) {
    case StepKind::gotoStep:
        return true;
    // For walking actors these take no time; flying actors still spend a physics step on them.
    case StepKind::fire:
    case StepKind::speed:
        return !profile.flying;
    // This is the test CountDown makes after its first subtraction: a wait of 0.02 leaves 0 and
    // ends at once, one of 0.04 leaves 0.02 and lasts.
    case StepKind::wait:
        // The countdown runs in the physics step that loads the wait.
        return !profile.flying &&
               ProgramText::ReadDecimal(step.argument) - ProgramRunner::countdownStep <= 0.0f;
    case StepKind::move:
    case StepKind::jump:
    case StepKind::jumpRight:
    case StepKind::readyToFire:
    case StepKind::destruct:
    case StepKind::unrecognised:
        return false;
    }
    return false;
}

// Cycles of steps that all end at once, among the steps the program can reach (from step 0, the zones'
// targets and the step a failed jump goes back to): each loops within one physics step for ever.
std::vector<ProgramProblem> Loops(const ProgramProfile& profile, const std::vector<std::string>& texts,
                                  const std::vector<int>& zoneTargets) {
    // Needs at least one step, because step 0 is entered unconditionally; Check calls this only
    // for a program that is not empty.
    const int n = static_cast<int>(texts.size());
    std::vector<ProgramStep> steps;
    for (const std::string& text : texts) steps.push_back(ProgramStep::Read(text, profile));
    // The one successor of a step, as the runner's goto and StepCounterForward choose it. In a
    // three-step program step 2 leads to 0, and a lone step leads to itself.
    auto next = [&](int i) {
        if (steps[i].Kind() == StepKind::gotoStep) {
            const int target = ProgramText::ReadWhole(steps[i].argument);
            return IsStep(target, texts.size()) ? target : 0;
        }
        return i + 1 == n ? 0 : i + 1;
    };
    std::vector<int> entries = {0};
    // A target outside the program enters at step 0, as in EvaluateExceptionZones. Duplicate
    // entries do no harm, since the walk below stops at a step already reached.
    for (int target : zoneTargets) entries.push_back(IsStep(target, texts.size()) ? target : 0);
    // A failed jump moves the counter (standing after the jump) back two steps, not below 0.
    for (int i = 0; i < n; ++i)
        if (ProgramStep::TakesPoint(steps[i].Kind()) && steps[i].Kind() != StepKind::move)
            entries.push_back(std::max(0, (i + 1 == n ? 0 : i + 1) - 2));
    std::vector<bool> reached(texts.size(), false);
    // Each step has a single successor, so following it from an entry marks everything reachable
    // from there. Marking also ends the walk when the program wraps round. A destruct stays
    // unmarked: nothing follows it.
    for (int entry : entries)
        for (int i = entry; !reached[i] && steps[i].Kind() != StepKind::destruct; i = next(i))
            reached[i] = true;

    std::vector<ProgramProblem> problems;
    // Puts each step in at most one walk, so a loop is reported once however many steps lead into
    // it.
    std::vector<bool> judged(texts.size(), false);
    for (int start = 0; start < n; ++start) {
        if (!reached[start] || judged[start]) continue;
        std::vector<int> walk;
        int i = start;
        while (!judged[i] && EndsAtOnce(steps[i], profile)) {
            judged[i] = true;
            walk.push_back(i);
            i = next(i);
        }
        // If the walk stopped at one of its own steps, the loop runs from that step to the walk's
        // end, and what came before only leads in. For a walking actor, speed5,speed1,goto1 walks
        // 0, 1, 2 and returns to 1, so the loop is 1, 2.
        const auto loopStart = std::find(walk.begin(), walk.end(), i);
        if (loopStart == walk.end()) continue; // reaches a lasting step, or a walk judged before
        std::vector<int> loop(loopStart, walk.end());
        // A loop can be entered in its middle: goto2,speed3,speed4,goto1 finds 2, 3, 1. Sorting
        // lists it as 1, 2, 3 and files the problem under the lowest step.
        std::sort(loop.begin(), loop.end());
        std::string list;
        for (int step : loop) list += (list.empty() ? "" : ", ") + std::to_string(step);
        const int first = loop.front();
        problems.push_back(
            {"moveProgram", first, texts[first],
             (loop.size() == 1 ? "step " : "steps ") + list + (loop.size() == 1 ? " forms" : " form") +
                 " a loop that never reaches a step that takes time (" +
                 (profile.flying ? "anything but a goto"
                                 : "a move, a jump, a wait of more than 0.02, a step the actor "
                                   "does not know") +
                 "); the actor goes round it on every physics step"});
    }
    return problems;
}

} // namespace

std::vector<ProgramProblem> ProgramChecker::Check(ProgramActorKind kind, std::string_view moveProgram,
                                                  std::string_view exceptionZones) {
    const ProgramProfile& profile = ProgramProfile::For(kind);
    // Cut even when the program itself is not judged, because the zone targets are checked against
    // the number of steps.
    const std::vector<std::string> steps = ProgramText::Cut(moveProgram, ',');
    std::vector<ProgramProblem> problems;
    // The actor's own default stands for a program nobody set, which idles by design.
    const bool written = !moveProgram.empty() && moveProgram != profile.defaultMoveProgram;
    if (written)
        for (std::size_t i = 0; i < steps.size(); ++i)
            for (std::string& message : StepProblems(steps[i], profile, steps.size()))
                problems.push_back({"moveProgram", static_cast<int>(i), steps[i], std::move(message)});
    std::vector<int> zoneTargets;
    if (profile.hasExceptionZones && !exceptionZones.empty()) {
        const std::vector<std::string> items = ProgramText::Cut(exceptionZones, ',');
        for (std::size_t i = 0; i < items.size(); ++i) {
            for (std::string& message : ItemProblems(items[i], steps.size()))
                problems.push_back({"exceptionZones", static_cast<int>(i), items[i], std::move(message)});
            const std::vector<std::string> fields = ProgramText::Cut(items[i], ':');
            // Items with too few fields are skipped when run, so their targets are no entries to
            // the program.
            if (fields.size() >= ExceptionZones::itemFields)
                zoneTargets.push_back(ProgramText::ReadWhole(fields[ExceptionZones::itemFields - 1]));
        }
    }
    // Has to wait until the zone targets are complete: a loop may be reachable through a zone
    // alone.
    if (written)
        for (ProgramProblem& loop : Loops(profile, steps, zoneTargets)) problems.push_back(std::move(loop));
    return problems;
}

} // namespace game
