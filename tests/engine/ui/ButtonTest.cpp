#include "UIFixture.h"

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/UISystem.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {
// Stands in for a game controller with operations that buttons call.
class UITestController final : public Component {
public:
    void Operations(OperationVisitor& ops) override {
        ops.Op("Pause", [this] { calls.push_back("Pause"); });
        ops.OpString("Launch", [this](const std::string& scene) { calls.push_back("Launch " + scene); });
    }
    std::vector<std::string> calls;
};
ZARBO_COMPONENT(UITestController);

struct Menu : test::UIWorld {
    UITestController* controller;
    Menu() {
        SceneObject* c = world.CreateObject("controller");
        controller = c->AddComponent<UITestController>();
        world.SetTimeScale(0); // menus run while the game is paused
    }
    Button* MakeButton(const std::string& name, Vec2 at, std::vector<std::string> onClick = {}) {
        auto* b = Element(name, at, {100, 40})->AddComponent<Button>();
        test::FieldSetter data;
        data.lists["onClick"] = std::move(onClick);
        b->Fields(data);
        return b;
    }
};
} // namespace

TEST(UIButton, AClickAtTimeScaleZeroCallsItsBindingsThenItsListeners) {
    Menu m;
    Button* b =
        m.MakeButton("resume", {50, 50},
                     {"controller/UITestController.Pause", "controller/UITestController.Launch Level-3"});
    std::vector<std::string>& calls = m.controller->calls;
    b->AddListener([&] { calls.push_back("first listener"); });
    b->AddListener([&] { calls.push_back("second listener"); });

    m.Click({150, 120}); // reference (75, 60): inside
    EXPECT_EQ(calls,
              (std::vector<std::string>{"Pause", "Launch Level-3", "first listener", "second listener"}));

    // Object names with spaces, as the screens' canvases have, and arguments after them.
    SceneObject* canvas = m.world.CreateObject("Level Selection Canvas");
    m.world.CreateObject("Scroll View", canvas)->AddComponent<UITestController>();
    m.MakeButton("named", {300, 50}, {"Level Selection Canvas/Scroll View/UITestController.Launch Level-0.5"})
        ->Click();
    EXPECT_EQ(canvas->FindChild("Scroll View")->Find<UITestController>()->calls,
              (std::vector<std::string>{"Launch Level-0.5"}));

    calls.clear();
    m.Click({90, 120}); // reference (45, 60): left of it
    EXPECT_TRUE(calls.empty());
}

TEST(UIButton, ThePressGoesToTheTopMostShownTarget) {
    Menu m;
    std::vector<std::string> clicked;
    auto track = [&](Button* b, const std::string& name) {
        b->AddListener([&clicked, name] { clicked.push_back(name); });
    };
    track(m.MakeButton("under", {0, 0}), "under");
    // A later sibling paints over the first.
    track(m.MakeButton("over", {50, 0}), "over");
    // A second canvas sorted above holds a label that ignores rays and a panel that blocks them.
    SceneObject* top = m.world.CreateObject("popup");
    top->AddComponent<Canvas>()->SetSortOrder(5);
    m.Element("label", {0, 0}, {40, 40}, top)->Find<Image>()->SetRaycastTarget(false);
    m.Element("panel", {120, 0}, {40, 40}, top);

    m.Click({60, 40});  // only the lower button and the label
    m.Click({120, 40}); // both buttons: the later one is on top
    m.Click({260, 40}); // the panel over "over" blocks it
    EXPECT_EQ(clicked, (std::vector<std::string>{"under", "over"}));

    // Hiding the popup canvas through its object lets the press through.
    top->SetActive(false);
    m.Click({260, 40});
    EXPECT_EQ(clicked.back(), "over");
    EXPECT_EQ(clicked.size(), 3u);
}

TEST(UIButton, TapsAndPressesThatLeaveTheButton) {
    Menu m;
    int clicks = 0;
    m.MakeButton("jump", {0, 0})->AddListener([&] { ++clicks; });

    // A tap that begins and ends within one frame.
    m.In().TouchBegin(3, {20, 20});
    m.In().TouchEnd(3, {20, 20});
    m.Frame();
    EXPECT_EQ(clicks, 1);

    // Pressed on the button, released off it: no click.
    m.In().TouchBegin(4, {20, 20});
    m.Frame();
    m.In().TouchMove(4, {400, 20});
    m.Frame();
    m.In().TouchEnd(4, {400, 20});
    m.Frame();
    EXPECT_EQ(clicks, 1);

    // Not interactable: nothing.
    m.world.FindFirst<Button>()->SetInteractable(false);
    m.Click({20, 20});
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(m.world.System<UISystem>().Raycast({20, 20}));
}

TEST(UIButton, ABindingThatCannotRunIsReportedWithItsPlace) {
    Menu m;
    Button* b = m.MakeButton("quit", {0, 0},
                             {"nobody/UITestController.Pause", "controller/Nothing.Pause",
                              "controller/UITestController.Fly", "no-type-here",
                              "controller/UITestController.Pause"});
    LogCapture log;
    b->Click();
    EXPECT_TRUE(log.Contains(
        "canvas/quit: Button.onClick[0] \"nobody/UITestController.Pause\": no object \"nobody\""));
    EXPECT_TRUE(log.Contains("onClick[1] \"controller/Nothing.Pause\": \"controller\" has no Nothing"));
    EXPECT_TRUE(log.Contains(
        "onClick[2] \"controller/UITestController.Fly\": UITestController has no operation \"Fly\""));
    EXPECT_TRUE(log.Contains("onClick[3] \"no-type-here\": expected \"objectPath/Type.Operation\""));
    EXPECT_EQ(m.controller->calls, (std::vector<std::string>{"Pause"}));
}
