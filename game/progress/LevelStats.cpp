/*
 * Fills a panel from one level's stored record, either in one go or with crystals and counters
 * animated by sequences. Both ways begin with the same common step for texts, padlock and medals,
 * so the record must be in place before either is called. Counters and medals with nothing to show
 * are destroyed and not made again here, so a panel serves one record. The pop-ups work apart from
 * this: showing one starts a timer that hides it, and closing it by hand stops the timer.
 */
#include "game/progress/LevelStats.h"

#include "engine/audio/SoundSource.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/data/CreateInstance.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace game {

ZARBO_COMPONENT(LevelStats);

namespace {

constexpr std::string_view logTag = "QK";
constexpr int maxShownLevelNumber = 999;
// Indexed by the difficulty number stored in the record, so the order matters.
constexpr std::array<std::string_view, 4> difficultyNames = {"EASY", "MEDIUM", "HARD", "EXTREME"};

void SetText(const engine::Ref<engine::Text>& text, std::string value) {
    if (text) text->SetText(std::move(value));
}

// The counter's own text, or the first text inside it.
engine::Text* CounterText(const engine::Ref<engine::SceneObject>& counter) {
    return counter ? counter->FindBelow<engine::Text>(true) : nullptr;
}

// Gone at once from the layout, and destroyed at the frame's end.
void Remove(engine::Ref<engine::SceneObject>& object) {
    if (!object) return;
    object->SetActive(false);
    object->GetWorld().Destroy(object.Get());
}

// Pads only: 7 gives "07", while 125 stays "125".
std::string TwoDigits(int64_t n) {
    std::string digits = std::to_string(n);
    return digits.size() < 2 ? "0" + digits : digits;
}

// A number outside the table reads as "MEDIUM", so an odd record still gives a full sentence.
std::string DifficultyName(int difficulty) {
    return difficulty >= 0 && difficulty < static_cast<int>(difficultyNames.size())
               ? std::string(difficultyNames[difficulty])
               : "MEDIUM";
}

// Whole seconds of a completion time: a negative or broken time reads 0, a huge one the largest integer.
int64_t WholeSeconds(float completionTime) {
    // Written as a negated test so that NaN, which fails every comparison, also gives 0.
    if (!(completionTime > 0.0f)) return 0;
    // Compared as double because a float cannot hold 2147483647 exactly. The limit comes before
    // the cast, as casting a value too large for the integer type is undefined. Fractions are cut
    // off: 59.9 gives 59.
    constexpr double most = std::numeric_limits<int32_t>::max();
    return static_cast<int64_t>(std::min(static_cast<double>(completionTime), most));
}

} // namespace

void LevelStats::Fields(engine::FieldVisitor& v) {
    v.Field("levelPersistedStats", levelPersistedStats);
    v.Field("notEnoughCrystalsUI", notEnoughCrystalsUI);
    v.Field("unlockLevelUI", unlockLevelUI);
    v.Field("yesUnlockLevelButton", yesUnlockLevelButton);
    v.Field("noDontUnlockLevelButton", noDontUnlockLevelButton);
    v.Field("jewelAppears", jewelAppears);
    v.Field("colourJewelTemplate", colourJewelTemplate);
    v.Field("greyJewelTemplate", greyJewelTemplate);
    v.Field("jewelLayoutGroup", jewelLayoutGroup);
    v.Field("enemyStats", enemyStats);
    v.Field("pickupStats", pickupStats);
    v.Field("medalUI", medalUI);
    v.Field("padlock", padlock);
    v.Field("levelNumberUI", levelNumberUI);
    v.Field("levelNameUI", levelNameUI);
    v.Field("levelCategoryUI", levelCategoryUI);
    v.Field("levelStatusUI", levelStatusUI);
}

void LevelStats::Operations(engine::OperationVisitor& ops) {
    ops.Op("PrepareToRenderStatic", [this] { PrepareToRenderStatic(); });
    ops.Op("PrepareToRenderDynamic", [this] { PrepareToRenderDynamic(); });
    ops.Op("ShowUnlockMenu", [this] { ShowUnlockMenu(); });
    ops.Op("ShowNotEnoughCrystalsToUnlock", [this] { ShowNotEnoughCrystalsToUnlock(); });
    ops.Op("HideUnlockMenu", [this] { HideUnlockMenu(); });
}

std::string LevelStats::CategoryName(int category) {
    return category >= 0 && category < static_cast<int>(levelCategories.size())
               ? std::string(levelCategories[category])
               : std::string();
}

std::string LevelStats::StatusLine(const LevelStatsToPersist& r) {
    switch (r.levelStatus) {
    case LevelStatuses::completed: {
        const int64_t seconds = WholeSeconds(r.completionTime);
        const int64_t m = seconds / 60;
        const std::string on = "Completed on " + DifficultyName(r.difficultyLevelWasPlayedAt) + " in ";
        // 125.7 s becomes 125, so m is 2 and the line ends in "02:05"; 45 s ends in "45 secs".
        // There are no hours: 3725 s reads "62:05".
        return m != 0 ? on + TwoDigits(m) + ":" + TwoDigits(seconds % 60)
                      : on + TwoDigits(seconds % 60) + " secs";
    }
    case LevelStatuses::attempted:
        return "Attempted";
    case LevelStatuses::notAttempted:
        return "Not attempted";
    case LevelStatuses::locked:
        return std::to_string(r.jewelsToUnlockLevel) + " crystals to unlock";
    }
    // Reached only when the status holds a number that is none of the four named values.
    return {};
}

bool LevelStats::Locked() const {
    return levelPersistedStats.levelStatus == LevelStatuses::locked;
}

void LevelStats::PrepareToRenderCommon() {
    const LevelStatsToPersist& r = levelPersistedStats;
    // 1. What is shown, for whoever reads the log.
    engine::Log::Write("Level stat info: " + r.ToJsonText());
    // 2. The tutorial is "T".
    SetText(levelNumberUI,
            r.levelNumber == 0 ? "T" : std::to_string(std::clamp(r.levelNumber, 0, maxShownLevelNumber)));
    // 3. Name and category.
    SetText(levelNameUI, r.levelName);
    SetText(levelCategoryUI, CategoryName(r.levelCategory));
    // 4, 5. The status line; a locked level shows its padlock and price.
    SetText(levelStatusUI, StatusLine(r));
    // Set both ways, so the padlock's state in the scene does not matter.
    if (padlock) padlock->SetActive(Locked());
    // 6. Only a completed level shows the medals it won.
    for (std::size_t i = 0; i < medalUI.size(); ++i)
        if (!(r.medalsWon[i] && r.levelStatus == LevelStatuses::completed)) Remove(medalUI[i]);
}

void LevelStats::PrepareToRenderStatic() {
    PrepareToRenderCommon();
    // Icons are added without clearing older ones, so a second call would double the row. A locked
    // level gets no crystals, but its counters are still handled below.
    if (!Locked()) ShowJewels(levelPersistedStats.jewelsCollected);
    ShowCounts(enemyStats, levelPersistedStats.enemiesKilled.data());
    ShowCounts(pickupStats, levelPersistedStats.pickupsCollected.data());
}

void LevelStats::PrepareToRenderDynamic() {
    PrepareToRenderCommon();
    if (Locked()) return;
    // The three sequences run side by side at their own pace; none waits for another.
    StartSequence(JewelsAppear());
    StartSequence(IncrementingDisplayEnemyCounts());
    StartSequence(IncrementingDisplayPickupCounts());
}

// `coloured` collected crystals, then grey ones up to the level's total; never more than the panel holds.
void LevelStats::ShowJewels(int coloured) {
    if (!jewelLayoutGroup) return;
    // Colour is limited first and grey gets what room is left. With 3 of 5 collected this gives 3
    // and 2; with 30 of 120 it gives 30 and 70, not 90. A total below the collected number gives
    // no grey ones.
    const int colour = std::clamp(coloured, 0, maxJewelIcons);
    const int grey = std::clamp(levelPersistedStats.totalJewels - colour, 0, maxJewelIcons - colour);
    engine::Scene& scene = Owner().GetScene();
    for (int i = 0; i < colour; ++i)
        engine::CreateInstance(scene, colourJewelTemplate, jewelLayoutGroup.Get());
    for (int i = 0; i < grey; ++i) engine::CreateInstance(scene, greyJewelTemplate, jewelLayoutGroup.Get());
}

void LevelStats::RemoveJewels() {
    if (!jewelLayoutGroup) return;
    // Destruction waits until the frame's end, so the list can be walked while its icons are being
    // removed. Switching them off at once keeps old and new icons from showing together.
    for (const auto& child : jewelLayoutGroup->Children()) {
        engine::Ref<engine::SceneObject> icon(child.get());
        Remove(icon);
    }
}

// The pointer must lead to at least N counts. The pickup record may be longer than its counters;
// entries past N are not read.
template <std::size_t N>
void LevelStats::ShowCounts(std::array<engine::Ref<engine::SceneObject>, N>& counters, const int* counts) {
    for (std::size_t i = 0; i < N; ++i) {
        if (counts[i] == 0) {
            Remove(counters[i]);
        } else if (engine::Text* text = CounterText(counters[i])) {
            text->SetText(std::to_string(counts[i]));
        }
    }
}

engine::Sequence LevelStats::JewelsAppear() {
    const int collected = std::min(levelPersistedStats.jewelsCollected, maxJewelIcons);
    // The whole row is rebuilt for each crystal. With 3 of 5 collected it shows 1 coloured and 4
    // grey at once, then 2 and 3 after 0.25 s, then 3 and 2 after 0.5 s. The limit of 100 icons
    // keeps this to 25 s.
    for (int j = 0; j < collected; ++j) {
        RemoveJewels();
        ShowJewels(j + 1);
        if (jewelAppears) jewelAppears->Play();
        co_await engine::WaitSeconds{jewelInterval};
    }
}

// Every counter starts empty and counts up by one each 0.1 s until it shows its count; counters with
// nothing to count are removed.
template <std::size_t N>
engine::Sequence
LevelStats::IncrementingDisplayCounts(std::array<engine::Ref<engine::SceneObject>, N>& counters,
                                      std::array<int, N> counts, bool logMax) {
    // The counts are taken by value and so live in the sequence across its waits, while the
    // counters are a reference to the component's own array.
    std::array<int, N> shown{};
    // The largest count sets the number of steps; the lower bound of 0 means none are made when no
    // count is positive.
    const int most = std::max(0, *std::max_element(counts.begin(), counts.end()));
    for (std::size_t i = 0; i < N; ++i) {
        if (engine::Text* text = CounterText(counters[i])) text->SetText("");
        if (counts[i] == 0) Remove(counters[i]);
    }
    if (logMax) engine::Log::Write(logTag, " max no of a pickup collected is" + std::to_string(most));
    for (int step = 0; step < most; ++step) {
        for (std::size_t i = 0; i < N; ++i) {
            // With counts 3, 0 and 5 there are five steps: the first counter stops at 3, the
            // removed one is skipped from the start, and the last goes on to 5.
            if (shown[i] >= counts[i]) continue;
            shown[i] += 1;
            if (engine::Text* text = CounterText(counters[i])) text->SetText(std::to_string(shown[i]));
        }
        co_await engine::WaitSeconds{countInterval};
    }
}

engine::Sequence LevelStats::IncrementingDisplayEnemyCounts() {
    return IncrementingDisplayCounts(enemyStats, levelPersistedStats.enemiesKilled, false);
}

engine::Sequence LevelStats::IncrementingDisplayPickupCounts() {
    std::array<int, pickupCounterCount> counts{};
    // Copies only the leading entries, so that the array has the same length as pickupStats, as
    // the template requires.
    std::copy_n(levelPersistedStats.pickupsCollected.begin(), pickupCounterCount, counts.begin());
    return IncrementingDisplayCounts(pickupStats, counts, true);
}

void LevelStats::ShowUnlockMenu() {
    // An open pop-up is left alone, so a repeated call neither starts a second timer nor extends
    // the first.
    if (!unlockLevelUI || unlockLevelUI->ActiveSelf()) return;
    unlockLevelUI->SetActive(true);
    timedHideUnlockSequence = StartSequence(TimedHideOfUnlockMenu());
}

void LevelStats::ShowNotEnoughCrystalsToUnlock() {
    if (!notEnoughCrystalsUI || notEnoughCrystalsUI->ActiveSelf()) return;
    notEnoughCrystalsUI->SetActive(true);
    timedHideNotEnoughCrystals = StartSequence(TimedHideOfNotEnoughCrystals());
}

void LevelStats::HideUnlockMenu() {
    if (unlockLevelUI && unlockLevelUI->ActiveSelf()) {
        unlockLevelUI->SetActive(false);
        // A timer left running could hide a reopened pop-up too early: opened at 0 s, closed at 1
        // s and reopened at 2 s, it would vanish at 5 s, after only 3 s.
        StopSequence(timedHideUnlockSequence);
    }
    if (notEnoughCrystalsUI && notEnoughCrystalsUI->ActiveSelf()) {
        notEnoughCrystalsUI->SetActive(false);
        StopSequence(timedHideNotEnoughCrystals);
    }
}

engine::Sequence LevelStats::TimedHideOfUnlockMenu() {
    return TimedHide(unlockLevelUI);
}

engine::Sequence LevelStats::TimedHideOfNotEnoughCrystals() {
    return TimedHide(notEnoughCrystalsUI);
}

// The reference is passed by value so that the sequence keeps its own copy during the wait, and it
// is tested again afterwards.
engine::Sequence LevelStats::TimedHide(engine::Ref<engine::SceneObject> popUp) {
    co_await engine::WaitSeconds{popUpSeconds};
    if (popUp) popUp->SetActive(false);
}

} // namespace game
