/*
 * A platform's program is text: steps parted by commas, each a verb with zero or more numbers.
 * Start cuts it into steps, LoadNextProgramStep reads one at a time through Read and wraps round
 * at the end, and CountDown runs down the time of the current step. Check goes over the same text
 * with the same matching and cutting as Read, but gathers problems instead of running anything.
 * The verb table decides which words exist, how many numbers each takes and whether those are
 * whole.
 */
#include "game/mechanisms/PlatformProgram.h"

#include "game/enemies/ProgramMessages.h"
#include "game/enemies/ProgramText.h"

#include <cmath>

namespace game {

namespace {
// Subtracting 0.02 again and again leaves a few millionths over where a whole number of steps was meant.
constexpr float kCountDownDrift = 1e-4f;

// The pieces of an argument that hold the verb's numbers: a verb of one number reads the whole argument.
std::vector<std::string> Numbers(const std::string& argument, const PlatformVerb& verb) {
    return verb.numbers == 1 ? std::vector<std::string>{argument} : ProgramText::Cut(argument, ':');
}

float ReadNumber(std::string_view text, const PlatformVerbs& verbs) {
    return verbs.wholeNumbers ? static_cast<float>(ProgramText::ReadWhole(text))
                              : ProgramText::ReadDecimal(text);
}

bool Reads(std::string_view text, const PlatformVerbs& verbs) {
    return verbs.wholeNumbers ? ProgramText::TryReadWhole(text).has_value()
                              : ProgramText::TryReadDecimal(text).has_value();
}

std::string HoldsStill() {
    return "; the platform holds still for " +
           ProgramMessages::Number(PlatformProgram::unrecognisedStepTime) + " s";
}
} // namespace

// A step that matches no verb, or has too few numbers, comes back with a null verb, the table's
// noneAction and the default time of Step.
PlatformProgram::Step PlatformProgram::Read(std::string_view text, const PlatformVerbs& verbs) {
    Step step;
    step.action = verbs.noneAction;
    const PlatformVerb* verb = ProgramText::MatchVerb(text, verbs.verbs);
    if (!verb) return step;
    if (verb->numbers == 0) {
        step.verb = verb;
        step.action = verb->action;
        step.time = verb->time;
        return step;
    }
    const std::vector<std::string> pieces = Numbers(ProgramText::Argument(text, verb->word), *verb);
    if (pieces.size() < verb->numbers) return step;
    step.verb = verb;
    step.action = verb->action;
    // Surplus pieces are ignored. For a verb of two numbers, the pieces 3, 5 and 9 give the
    // numbers 3 and 5, and the last one kept, 5, is also the step's time.
    for (std::size_t i = 0; i < verb->numbers; ++i) step.numbers.push_back(ReadNumber(pieces[i], verbs));
    step.time = step.numbers.back();
    return step;
}

// Must run before the first LoadNextProgramStep, which indexes the list. A later change to
// moveProgram has no effect until this runs again, and currentStep is left as it was.
void PlatformProgram::Start() {
    moveProgramSteps = ProgramText::Cut(moveProgram, ',');
}

PlatformProgram::Step PlatformProgram::LoadNextProgramStep() {
    // Cutting gives at least one step; scene data may still have set the counter anywhere.
    if (currentStep < 0 || currentStep >= static_cast<int>(moveProgramSteps.size())) currentStep = 0;
    const Step step = Read(moveProgramSteps[currentStep], verbs_);
    currentAction = step.action;
    timeLeftOnThisStep = step.time;
    // The counter already names the step to load next, not the one now running. With three steps
    // it goes 1, 2, 0.
    currentStep = currentStep + 1 == static_cast<int>(moveProgramSteps.size()) ? 0 : currentStep + 1;
    return step;
}

// The current action stays in place until the next load, which then reads the first step.
void PlatformProgram::Restart() {
    currentStep = 0;
    timeLeftOnThisStep = 0.0f;
}

void PlatformProgram::CountDown(float stepDuration) {
    timeLeftOnThisStep -= stepDuration;
    // A remainder of 0.00003 on either side of zero becomes exactly 0, while a real overshoot such
    // as -0.01 is kept. The next load overwrites the time, so no overshoot carries over.
    if (std::fabs(timeLeftOnThisStep) < kCountDownDrift) timeLeftOnThisStep = 0.0f;
}

std::vector<ProgramProblem> PlatformProgram::Check(std::string_view program, const PlatformVerbs& verbs) {
    std::vector<ProgramProblem> problems;
    // An empty program and the table's default one are accepted without a look at their steps.
    if (program.empty() || program == verbs.defaultProgram) return problems;
    const std::vector<std::string> steps = ProgramText::Cut(program, ',');
    for (std::size_t i = 0; i < steps.size(); ++i) {
        auto report = [&](std::string message) {
            problems.push_back({"moveProgram", static_cast<int>(i), steps[i], std::move(message)});
        };
        const std::string& text = steps[i];
        const PlatformVerb* verb = ProgramText::MatchVerb(text, verbs.verbs);
        if (!verb) {
            std::vector<std::string_view> words;
            for (const PlatformVerb& v : verbs.verbs) words.push_back(v.word);
            report(ProgramMessages::Unrecognised(text, words, "platform") + HoldsStill());
            continue;
        }
        const std::string argument = ProgramText::Argument(text, verb->word);
        if (verb->numbers == 0) {
            // Only a remark: Read still carries out such a step, with the verb's own time.
            if (!argument.empty())
                report(ProgramMessages::Quoted(verb->word) + " takes no number; " +
                       ProgramMessages::Quoted(argument) + " is ignored");
            continue;
        }
        const std::vector<std::string> pieces = Numbers(argument, *verb);
        const std::vector<std::string> names = ProgramText::Cut(verb->names, ':');
        // The same test as in Read, so what is reported here is a step that Read turns into
        // noneAction although its word was recognised.
        if (pieces.size() < verb->numbers) {
            report(ProgramMessages::Quoted(verb->word) + " needs " + ProgramMessages::Count(verb->numbers) +
                   " numbers " + std::string(verb->names) + HoldsStill());
            continue;
        }
        // Each unreadable number gets its own problem, so one step can add several.
        for (std::size_t n = 0; n < verb->numbers; ++n)
            if (!Reads(pieces[n], verbs)) {
                const std::string_view what = verb->numbers == 1 ? "" : names[n];
                report(verbs.wholeNumbers
                           ? ProgramMessages::NotA("whole number", what, pieces[n], "it counts as 0")
                           : ProgramMessages::NotADecimal(what, pieces[n]));
            }
    }
    return problems;
}

} // namespace game
