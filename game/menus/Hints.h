#pragma once
// A level's hints, one after another in a hint box: each shows up after its own delay, is typed out two
// characters a frame, stays for its own time and gives way to the next. The player can close the
// current hint (the next follows) or all of them. The setting "hintDisplay" and the count of starts
// that showed them decide whether a level start shows them; the tutorial always does, and a level
// sleeping behind the level-selection screen never does.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <string>
#include <vector>

namespace engine {
class SoundSource;
class Text;
} // namespace engine

namespace game {

class Hints final : public engine::Component {
public:
    enum class HintDisplay : int { everyTime = 0, aFewTimes = 1, never = 2 };

    void BeforeFirstFrame() override;
    void Fields(engine::FieldVisitor& v) override;
    void Operations(engine::OperationVisitor& ops) override;

    void CloseHint();
    void CloseAllHints();
    void CancelHintActivation();

    // How many hints the arrays give: the shortest of the three.
    std::size_t HintCount() const;

    engine::Ref<engine::SoundSource> UIButtonConfirmSound;
    engine::Ref<engine::SceneObject> hintUI;
    std::vector<std::string> hintText;
    std::vector<float> timeBeforeHintShown;
    std::vector<float> timeHintShown;

    engine::Ref<engine::Text> hintBoxUI;
    int currentHint = 0;
    bool hintSequenceRunning = false;
    engine::SequenceHandle currentlyRunningHintSequence;

private:
    bool ShowsHintsThisStart();
    void StartHint();
    void StopRunningHint();
    void FitBoxToText();
    bool BoxShown() const;
    void ShowBox(bool shown);
    engine::Sequence DisplayHint();
};

} // namespace game
