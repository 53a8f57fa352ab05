#include "UIFixture.h"

#include "engine/ui/Text.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {
// Font size 10: characters 6 units wide, lines 12 tall; the box is 63 units wide, so 10 characters a line.
Text* MakeText(test::UIWorld& ui) {
    SceneObject* o = ui.world.CreateObject("hint text", ui.canvas);
    auto* text = o->AddComponent<Text>();
    UiRect* rect = o->Find<UiRect>();
    rect->SetSizeDelta({63, 100});
    rect->SetPivot({0, 1}); // top-left: lines go down from y = 0
    text->SetFontSize(10);
    return text;
}

std::vector<std::string> Lines(const Text& text) {
    std::vector<std::string> out;
    for (const auto& line : text.Layout()) out.push_back(line.text);
    return out;
}
} // namespace

TEST(UIText, WrapsAtSpacesToTheWidthAndReportsTheLastLinesBottom) {
    test::UIWorld ui;
    Text* text = MakeText(ui);
    struct Case {
        std::string text;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"", {}},
        {"hello", {"hello"}},
        {"hello world again", {"hello", "world", "again"}},
        {"tiny bits of text", {"tiny bits", "of text"}},
        {"a\nb\n\nc", {"a", "b", "", "c"}},
        {"supercalifragilistic ok", {"supercalif", "ragilistic", "ok"}},
        {"déjà vu là", {"déjà vu là"}}, // characters, not bytes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        text->SetText(c.text);
        EXPECT_EQ(Lines(*text), c.lines);
        EXPECT_FLOAT_EQ(text->LastLineBottom(), -12.0f * static_cast<float>(c.lines.size()));
    }
}

TEST(UIText, AlignmentPlacesTheBlockAndTheDrawnLines) {
    test::UIWorld ui;
    Text* text = MakeText(ui);
    text->SetText("ab\nabcd");
    text->SetAlignment(TextAlignment::MiddleCenter);
    // The 100-tall box runs from y = -100 to 0: two lines of 12 centred give a bottom of -62.
    EXPECT_FLOAT_EQ(text->LastLineBottom(), -62);
    const auto lines = text->Layout();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_FLOAT_EQ(lines[0].min.x, (63 - 12) / 2.0f);
    EXPECT_FLOAT_EQ(lines[1].min.x, (63 - 24) / 2.0f);

    text->SetAlignment(TextAlignment::LowerRight);
    EXPECT_FLOAT_EQ(text->LastLineBottom(), -100);
    DrawList list(1600, 900);
    text->Draw(list);
    ASSERT_EQ(list.Texts().size(), 2u);
    const DrawText& last = list.Texts()[1];
    // On screen, at canvas scale 2: the box's right edge and bottom, twice the font size.
    EXPECT_FLOAT_EQ(last.boxMin.x + last.boxSize.x, UiRect::Require(text->Owner()).WorldCorners()[2].x);
    EXPECT_FLOAT_EQ(last.boxMin.y, UiRect::Require(text->Owner()).WorldCorners()[0].y);
    EXPECT_FLOAT_EQ(last.pixelSize, 20);
    EXPECT_FLOAT_EQ(last.alignX, 1);
}
