/*
 * Splits a step into verb and argument, leaving both unset when no verb of the profile matches.
 */
#include "game/enemies/ProgramStep.h"

namespace game {

ProgramStep ProgramStep::Read(std::string_view text, const ProgramProfile& profile) {
    ProgramStep step;
    step.verb = profile.Match(text);
    if (!step.verb) return step;
    step.argument = ProgramText::Argument(text, step.verb->word);
    // Pieces are counted, not read, so "1::" has its three pieces and passes.
    step.missingNumbers =
        TakesPoint(step.verb->kind) && ProgramText::Cut(step.argument, ':').size() < pointNumbers;
    return step;
}

} // namespace game
