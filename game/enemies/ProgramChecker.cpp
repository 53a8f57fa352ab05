#include "game/enemies/ProgramChecker.h"

#include "engine/core/Log.h"
#include "game/enemies/ExceptionZones.h"
#include "game/enemies/ProgramRunner.h"
#include "game/enemies/ProgramStep.h"
#include "game/enemies/ProgramText.h"

#include <optional>
#include <string>
#include <utility>

namespace game {

namespace {

std::string Idles() {
    return "; the step idles for " + engine::Log::Num(ProgramRunner::unrecognisedStepTime) + " units";
}

std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// what names the number among several ("y", "field 3"); empty for a step's only number.
std::string NotA(std::string_view kind, std::string_view what, std::string_view text,
                 std::string_view outcome) {
    return (what.empty() ? "" : std::string(what) + " ") + Quoted(text) + " does not read as a " +
           std::string(kind) + "; " + std::string(outcome);
}

std::string NotADecimal(std::string_view what, std::string_view text) {
    return NotA("number", what, text, "it counts as 0");
}

bool IsStep(int step, std::size_t steps) {
    return step >= 0 && step < static_cast<int>(steps);
}

std::string Unrecognised(std::string_view text, const ProgramProfile& profile) {
    if (text.empty()) return "empty step" + Idles();
    std::string_view unindented = text;
    while (!unindented.empty() && ProgramText::IsWhiteSpace(unindented.front())) unindented.remove_prefix(1);
    if (unindented.size() < text.size() && profile.Match(unindented))
        return "begins with white space, which is not trimmed" + Idles();
    std::string verbs;
    for (const ProgramVerb& verb : profile.verbs)
        verbs += (verbs.empty() ? "" : ", ") + std::string(verb.word);
    return "not a verb of this actor (" + verbs + ")" + Idles();
}

// What is wrong with one step of a program of the given number of steps.
std::vector<std::string> StepProblems(std::string_view text, const ProgramProfile& profile,
                                      std::size_t steps) {
    const ProgramStep step = ProgramStep::Read(text, profile);
    if (!step.verb) return {Unrecognised(text, profile)};
    if (step.missingNumbers) return {Quoted(step.verb->word) + " needs three numbers x:y:r" + Idles()};
    std::vector<std::string> problems;
    switch (step.Kind()) {
    case StepKind::move:
    case StepKind::jump:
    case StepKind::jumpRight: {
        static constexpr const char* names[ProgramStep::pointNumbers] = {"x", "y", "r"};
        const std::vector<std::string> numbers = ProgramText::Cut(step.argument, ':');
        for (std::size_t i = 0; i < ProgramStep::pointNumbers; ++i)
            if (!ProgramText::TryReadDecimal(numbers[i]))
                problems.push_back(NotADecimal(names[i], numbers[i]));
        break;
    }
    case StepKind::fire:
    case StepKind::wait:
    case StepKind::speed:
        if (!ProgramText::TryReadDecimal(step.argument)) problems.push_back(NotADecimal("", step.argument));
        break;
    case StepKind::gotoStep: {
        const std::optional<int> target = ProgramText::TryReadWhole(step.argument);
        if (!target)
            problems.push_back(NotA("whole number", "", step.argument, "it goes to step 0"));
        else if (!IsStep(*target, steps))
            problems.push_back("there is no step " + std::to_string(*target) + "; it goes to step 0");
        break;
    }
    case StepKind::readyToFire:
    case StepKind::destruct:
    case StepKind::unrecognised:
        break;
    }
    return problems;
}

std::vector<std::string> ItemProblems(std::string_view item, std::size_t steps) {
    const std::vector<std::string> fields = ProgramText::Cut(item, ':');
    const std::string count =
        "has " + std::to_string(fields.size()) + (fields.size() == 1 ? " field" : " fields") + ", not seven";
    if (fields.size() < ExceptionZones::itemFields)
        return {count + " (x1:y1:x2:y2:lowest:highest:step); it is skipped"};
    std::vector<std::string> problems;
    if (fields.size() > ExceptionZones::itemFields)
        problems.push_back(count + "; only the first seven count");
    for (std::size_t i = 0; i < ExceptionZones::itemFields; ++i) {
        const std::string what = "field " + std::to_string(i + 1);
        if (!ExceptionZones::IsWholeField(i)) {
            if (!ProgramText::TryReadDecimal(fields[i])) problems.push_back(NotADecimal(what, fields[i]));
        } else if (!ProgramText::TryReadWhole(fields[i])) {
            problems.push_back(what + " " + Quoted(fields[i]) +
                               " does not read as a whole number; it counts as 0");
        }
    }
    const std::optional<int> target = ProgramText::TryReadWhole(fields[ExceptionZones::itemFields - 1]);
    if (target && !IsStep(*target, steps))
        problems.push_back("goes to step " + std::to_string(*target) +
                           ", which the program does not have; it goes to step 0");
    return problems;
}

} // namespace

std::vector<ProgramProblem> ProgramChecker::Check(ProgramActorKind kind, std::string_view moveProgram,
                                                  std::string_view exceptionZones) {
    const ProgramProfile& profile = ProgramProfile::For(kind);
    const std::vector<std::string> steps = ProgramText::Cut(moveProgram, ',');
    std::vector<ProgramProblem> problems;
    // The actor's own default stands for a program nobody set, which idles by design.
    if (!moveProgram.empty() && moveProgram != profile.defaultMoveProgram)
        for (std::size_t i = 0; i < steps.size(); ++i)
            for (std::string& message : StepProblems(steps[i], profile, steps.size()))
                problems.push_back({"moveProgram", static_cast<int>(i), steps[i], std::move(message)});
    if (profile.hasExceptionZones && !exceptionZones.empty()) {
        const std::vector<std::string> items = ProgramText::Cut(exceptionZones, ',');
        for (std::size_t i = 0; i < items.size(); ++i)
            for (std::string& message : ItemProblems(items[i], steps.size()))
                problems.push_back({"exceptionZones", static_cast<int>(i), items[i], std::move(message)});
    }
    return problems;
}

} // namespace game
