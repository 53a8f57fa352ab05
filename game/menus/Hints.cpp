/*
 * Runs a level's hints as a chain of sequences, one per hint. BeforeFirstFrame decides whether
 * this start shows any and begins the first; DisplayHint lays out, delays, types and holds one
 * hint, then calls CloseHint, which moves currentHint on and starts the next. The player's closing
 * goes through the same CloseHint. hintSequenceRunning tells the closing methods whether a
 * sequence is there to be stopped.
 */
#include "game/menus/Hints.h"

#include "engine/audio/SoundSource.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/data/SettingsStore.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"

#include <algorithm>
#include <cmath>

namespace game {

ZARBO_COMPONENT(Hints);

namespace {
constexpr std::string_view logTag = "QK";
constexpr const char* kTutorial = "Level-0";
constexpr const char* kLevelSelectionCanvas = "Level Selection Canvas";
// Where the box is laid out, out of sight, before it is shown.
constexpr engine::Vec3 kOffScreen{10000.0f, 10000.0f, 0.0f};
constexpr std::size_t kTypedPerFrame = 2;
} // namespace

void Hints::Fields(engine::FieldVisitor& v) {
    v.Field("UIButtonConfirmSound", UIButtonConfirmSound);
    v.Field("hintUI", hintUI);
    v.Field("hintText", hintText);
    v.Field("timeBeforeHintShown", timeBeforeHintShown);
    v.Field("timeHintShown", timeHintShown);
    v.Field("hintBoxUI", hintBoxUI);
    v.Field("currentHint", currentHint);
    v.Field("hintSequenceRunning", hintSequenceRunning);
}

void Hints::Operations(engine::OperationVisitor& ops) {
    ops.Op("CloseHint", [this] { CloseHint(); });
    ops.Op("CloseAllHints", [this] { CloseAllHints(); });
    ops.Op("CancelHintActivation", [this] { CancelHintActivation(); });
}

std::size_t Hints::HintCount() const {
    // With 3 texts, 3 delays and 2 times this gives 2, so an index below it is valid in all three
    // lists.
    return std::min({hintText.size(), timeBeforeHintShown.size(), timeHintShown.size()});
}

void Hints::BeforeFirstFrame() {
    // A level loaded as the selection screen's backdrop is asleep: it teaches nothing and counts nothing.
    if (GetWorld().Find(kLevelSelectionCanvas)) {
        ShowBox(false);
        return;
    }
    if (hintUI) {
        // Takes the first text found below a direct child of hintUI and stops at the first child
        // that has one.
        for (const auto& child : hintUI->Children())
            if ((hintBoxUI = child->FindBelow<engine::Text>(true))) break;
    } else {
        engine::Log::Write(logTag, Owner().Path() + ": Hints.hintUI is not set; no hint can show");
    }
    if (hintText.size() != timeBeforeHintShown.size() || hintText.size() != timeHintShown.size())
        engine::Log::Write(logTag, Owner().Path() + ": Hints has " + std::to_string(hintText.size()) +
                                       " texts, " + std::to_string(timeBeforeHintShown.size()) +
                                       " delays and " + std::to_string(timeHintShown.size()) +
                                       " times; showing " + std::to_string(HintCount()));
    if (!ShowsHintsThisStart()) return;
    StartHint();
}

// The tutorial always shows its hints; other levels as often as the setting says, counting the starts.
bool Hints::ShowsHintsThisStart() {
    // Tested before the settings, so a level without hints to show does not use up a counted
    // start.
    if (HintCount() == 0 || !hintUI) return false;
    const std::string scene = GetWorld().ActiveSceneName();
    if (scene == kTutorial) return true;
    engine::SettingsStore& settings = GetWorld().Settings();
    const std::string key = scene + "HintsShown";
    const int shown = settings.GetInt(key, 0);
    const int display = settings.GetInt("hintDisplay", static_cast<int>(HintDisplay::aFewTimes));
    if (display == static_cast<int>(HintDisplay::never)) return false;
    // With aFewTimes, stored counts of 0 and 1 show the hints and 2 refuses, which makes two
    // starts. A stored setting outside the enum shows nothing.
    if (display != static_cast<int>(HintDisplay::everyTime) &&
        (shown > 1 || display != static_cast<int>(HintDisplay::aFewTimes)))
        return false;
    // Starts under everyTime are counted too, so a later change to aFewTimes may find its two
    // starts already spent.
    settings.SetInt(key, shown + 1);
    settings.Commit();
    return true;
}

void Hints::StartHint() {
    currentlyRunningHintSequence = StartSequence(DisplayHint());
}

void Hints::StopRunningHint() {
    StopSequence(currentlyRunningHintSequence);
    hintSequenceRunning = false;
}

bool Hints::BoxShown() const {
    return hintUI && hintUI->ActiveSelf();
}

void Hints::ShowBox(bool shown) {
    if (hintUI) hintUI->SetActive(shown);
}

void Hints::CloseHint() {
    // The box is hidden during a hint's delay, so a close request then neither skips the hint nor
    // plays the sound.
    if (!BoxShown()) return;
    ShowBox(false);
    currentHint += 1;
    if (UIButtonConfirmSound) UIButtonConfirmSound->Play();
    if (hintSequenceRunning) StopRunningHint();
    // DisplayHint indexes the lists without a check, so the range is tested here. After the last
    // of 3 hints currentHint is 3 and the chain ends.
    if (currentHint >= 0 && static_cast<std::size_t>(currentHint) < HintCount()) StartHint();
}

void Hints::CloseAllHints() {
    if (UIButtonConfirmSound) UIButtonConfirmSound->Play();
    ShowBox(false);
    StopRunningHint();
    currentHint = 0;
}

// Unlike CloseAllHints it makes no sound, and does nothing unless a sequence is running. Both set
// currentHint back to 0 without starting a hint.
void Hints::CancelHintActivation() {
    if (!hintSequenceRunning) return;
    ShowBox(false);
    StopRunningHint();
    currentHint = 0;
}

// The box grows down from its top to hold the laid-out text, with the same margin below the last line as
// the text has above its first.
void Hints::FitBoxToText() {
    if (!hintBoxUI) return;
    engine::UiRect& box = engine::UiRect::Require(*hintUI);
    const engine::UiRect& text = hintBoxUI->Rect();
    const auto boxCorners = box.WorldCorners();
    const auto textCorners = text.WorldCorners();
    const float boxPixels = boxCorners[1].y - boxCorners[0].y;
    // Both values are divisors further down; a box without height keeps its size.
    if (!(box.RectHeight() > 0.0f) || !(boxPixels > 0.0f)) return;
    const float pixelsPerUnit = boxPixels / box.RectHeight();
    const float textPixelsPerUnit =
        text.RectHeight() > 0.0f ? (textCorners[1].y - textCorners[0].y) / text.RectHeight() : pixelsPerUnit;
    // The last line's offset is in the text's own units, so it is scaled by the text's factor,
    // which may differ from the box's.
    const float lastLineBottom = text.Position().y + hintBoxUI->LastLineBottom() * textPixelsPerUnit;
    const float margin = boxCorners[1].y - textCorners[1].y;
    // For a box 100 units high with corners at 200 and 400, one unit is 2 pixels. A text top at
    // 380 gives a margin of 20; a last line ending at 250 gives 400 - 250 + 20 = 170 pixels, or 85
    // units.
    box.SetHeight(std::fabs(boxCorners[1].y - lastLineBottom + margin) / pixelsPerUnit);
}

engine::Sequence Hints::DisplayHint() {
    const std::size_t k = static_cast<std::size_t>(currentHint);
    // A reference into hintText, held across the waits below: the list must not be changed while
    // the sequence runs.
    const std::string& hint = hintText[k];
    hintSequenceRunning = true;

    // 1. Laid out out of sight, for one frame.
    engine::Ref<engine::UiRect> box(&engine::UiRect::Require(*hintUI));
    // Read before the box is moved away, since step 2 puts it back from this value.
    const engine::Vec3 home = box->Position();
    box->SetPosition(kOffScreen);
    ShowBox(true);
    if (hintBoxUI) hintBoxUI->SetText(hint);
    co_await engine::NextFrame{};

    // 2. Sized to the text, back in place, hidden through the hint's delay.
    if (!box) co_return;
    FitBoxToText();
    ShowBox(false);
    box->SetPosition(home);
    co_await engine::WaitSeconds{timeBeforeHintShown[k]};

    // 3. Typed out, then left for its time.
    ShowBox(true);
    // A hint of 5 characters shows 0, then 2, and the line after the loop sets all 5. Writing i +
    // 1 < size, not i < size - 1, keeps an empty hint from wrapping the unsigned size.
    for (std::size_t i = 0; i + 1 < hint.size(); i += kTypedPerFrame) {
        if (hintBoxUI) hintBoxUI->SetText(hint.substr(0, i));
        co_await engine::NextFrame{};
    }
    if (hintBoxUI) hintBoxUI->SetText(hint);
    co_await engine::WaitSeconds{timeHintShown[k]};

    // 4. Its time is up.
    hintSequenceRunning = false;
    // The flag is cleared first so that CloseHint does not stop the very sequence that is calling
    // it.
    CloseHint();
}

} // namespace game
