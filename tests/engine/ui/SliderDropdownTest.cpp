#include "UIFixture.h"

#include "engine/core/TypeRegistry.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;

namespace {
// Records what the settings handlers are given.
class UITestSettings final : public Component {
public:
    void Operations(OperationVisitor& ops) override {
        ops.OpFloat("SetVolume", [this](float v) { volumes.push_back(v); });
        ops.OpInt("SetDifficulty", [this](int d) { difficulties.push_back(d); });
    }
    std::vector<float> volumes;
    std::vector<int> difficulties;
};
ZARBO_COMPONENT(UITestSettings);

struct SettingsMenu : test::UIWorld {
    UITestSettings* settings;
    SettingsMenu() { settings = world.CreateObject("settings")->AddComponent<UITestSettings>(); }

    // 0..10 across 200 x 20 reference units (400 x 40 pixels) from the bottom-left corner.
    Slider* MakeSlider(bool wholeNumbers, SceneObject* fill = nullptr) {
        auto* s = Element("volume", {0, 0}, {200, 20})->AddComponent<Slider>();
        test::FieldSetter data;
        data.numbers = {
            {"minValue", 0}, {"maxValue", 10}, {"value", 4}, {"wholeNumbers", wholeNumbers ? 1.0f : 0.0f}};
        data.lists["onValueChanged"] = {"settings/UITestSettings.SetVolume"};
        if (fill) data.refs["fillRect"] = fill;
        s->Fields(data);
        Frame(); // BeforeFirstFrame
        return s;
    }

    // Four options in a 100 x 20 box at reference (100, 200): pixels (200..400, 400..440); the open list
    // hangs below it, 40 pixels an option.
    Dropdown* MakeDropdown() {
        SceneObject* box = Element("difficulty", {100, 200}, {100, 20});
        SceneObject* caption = world.CreateObject("label", box);
        caption->AddComponent<Text>()->SetRaycastTarget(false);
        auto* d = box->AddComponent<Dropdown>();
        test::FieldSetter data;
        data.lists["options"] = {"easy", "normal", "hard", "insane"};
        data.lists["onValueChanged"] = {"settings/UITestSettings.SetDifficulty"};
        data.numbers["value"] = 1;
        data.refs["captionText"] = caption;
        d->Fields(data);
        Frame();
        return d;
    }
};
} // namespace

TEST(UISlider, HandlersRunOnlyWhenTheValueReallyChanges) {
    SettingsMenu m;
    Slider* s = m.MakeSlider(false);
    std::vector<float> heard;
    s->AddListener([&](float v) { heard.push_back(v); });

    s->SetValue(4);    // unchanged
    s->SetValue(7.5f); // from code: fires once
    s->SetValue(7.5f);
    s->SetValue(25); // clamped to 10
    s->SetValue(10); // already 10
    EXPECT_EQ(heard, (std::vector<float>{7.5f, 10}));
    EXPECT_EQ(m.settings->volumes, heard);

    Slider* whole = m.MakeSlider(true);
    heard.clear();
    whole->AddListener([&](float v) { heard.push_back(v); });
    whole->SetValue(4.4f); // rounds to 4: no change
    whole->SetValue(5.5f); // halves go to even
    whole->SetValue(6.5f);
    EXPECT_EQ(heard, (std::vector<float>{6}));
}

TEST(UISlider, BoundHandlersGetTheExactValue) {
    SettingsMenu m;
    Slider* s = m.MakeSlider(false);
    // Values that seven significant digits would round: 1 + one step, and 0.1 + one step.
    const std::vector<float> values{std::nextafter(1.0f, 2.0f), std::nextafter(0.1f, 1.0f), 9.87654321f};
    for (float v : values) s->SetValue(v);
    EXPECT_EQ(m.settings->volumes, values);
}

TEST(UISlider, DraggingFollowsThePointerAndMovesTheFill) {
    SettingsMenu m;
    SceneObject* fill = m.world.CreateObject("fill");
    UiRect& fillRect = UiRect::Require(*fill);
    Slider* s = m.MakeSlider(true, fill);
    EXPECT_FLOAT_EQ(fillRect.AnchorMax().x, 0.4f);

    m.In().SetMousePosition({100, 20});
    m.In().SetMouseButton(0, true);
    m.Frame();
    EXPECT_EQ(s->Value(), 2);             // 100 of 400 pixels: 2.5 rounds to even
    m.In().SetMousePosition({1000, 500}); // far off the slider, still dragging
    m.Frame();
    EXPECT_EQ(s->Value(), 10);
    EXPECT_FLOAT_EQ(fillRect.AnchorMax().x, 1.0f);
    m.In().SetMouseButton(0, false);
    m.Frame();
    EXPECT_EQ(m.settings->volumes, (std::vector<float>{2, 10}));
}

TEST(UIDropdown, ChoosingAndSettingFireOnlyOnARealChange) {
    SettingsMenu m;
    Dropdown* d = m.MakeDropdown();
    Text* caption = m.world.Find("label")->Find<Text>();
    EXPECT_EQ(caption->GetText(), "normal");
    std::vector<int> heard;
    d->AddListener([&](int v) { heard.push_back(v); });

    d->SetValue(1); // unchanged
    d->SetValue(9); // clamped to the last option
    d->SetValue(3);
    EXPECT_EQ(heard, (std::vector<int>{3}));
    EXPECT_EQ(caption->GetText(), "insane");

    m.Click({300, 420}); // opens the list
    ASSERT_TRUE(d->IsExpanded());
    EXPECT_EQ(d->OptionAt({300, 310}), 2);
    m.Click({300, 390}); // "easy", the first row under the box
    EXPECT_FALSE(d->IsExpanded());
    EXPECT_EQ(d->Value(), 0);

    m.Click({300, 420});
    m.Click({300, 390}); // the current option again: closes, no change
    m.Click({300, 420});
    m.Click({1200, 800}); // elsewhere: closes, no change
    EXPECT_FALSE(d->IsExpanded());
    EXPECT_EQ(heard, (std::vector<int>{3, 0}));
    EXPECT_EQ(m.settings->difficulties, heard);
}
