// Camera adjustment zones: the zone texts, the shift that keeps a guarded line out of the central
// screen region, and the zones of a level composing in the camera step of the InputControl beside them.

#include "InputControlWorld.h"

#include "engine/core/Log.h"
#include "game/input/CameraAdjustmentZone.h"
#include "game/input/CameraAdjustmentZones.h"

using namespace inputtest;

namespace {

using game::CameraAdjustmentZone;
using game::CameraAdjustmentZones;

std::string XY(Vec2 v) {
    return R"({"x":)" + std::to_string(v.x) + R"(,"y":)" + std::to_string(v.y) + "}";
}

std::string Box(Vec2 centre, Vec2 extents) {
    return R"({"m_Center":{"x":)" + std::to_string(centre.x) + R"(,"y":)" + std::to_string(centre.y) +
           R"(,"z":0},"m_Extents":{"x":)" + std::to_string(extents.x) + R"(,"y":)" +
           std::to_string(extents.y) + R"(,"z":0}})";
}

// A zone acting from a robot share of 0.05, guarding the middle 30 % by 50 % of the screen, for a robot
// within `reach` of (10, -5).
std::string Zone(int direction, Vec2 from, Vec2 to, float reach = 5.0f) {
    // The exclusion box is in fractions of the screen, from 0.35 to 0.65 across and 0.25 to 0.75
    // up, while the presence box is in level units. With the default reach of 5 it covers x 5 to
    // 15 and y -10 to 0, which is why a robot at x 15.5 counts as outside.
    return R"({"actionDirection":)" + std::to_string(direction) + R"(,"lineStart":)" + XY(from) +
           R"(,"lineEnd":)" + XY(to) + R"(,"minimumPlayerProportionOfScreenHeight":0.05,)" +
           R"("proportionalScreenExclusionZone":)" + Box({0.5f, 0.5f}, {0.15f, 0.25f}) +
           R"(,"presenceZone":)" + Box({10.0f, -5.0f}, {reach, reach}) + "}";
}

class CameraAdjustmentZoneTest : public InputControlWorld {
protected:
    // The camera over the robot at (10, -5), at the distance where the screen shows 20 units of height:
    // the guarded region then spans x 4.667 .. 15.333 and y -10 .. 0.
    const Vec3 cameraAt{10.0f, -5.0f, -DistanceForShare(0.1f)};

    // The control must be set before Initialise, which measures the zone's zoom limit and screen
    // region by it. Build therefore has to run before this helper.
    CameraAdjustmentZone Made(const std::string& text) {
        CameraAdjustmentZone zone = CameraAdjustmentZone::Deserialise(text);
        zone.inputControl = input;
        zone.Initialise();
        return zone;
    }
    // The camera is put back at the same place for every call, because the guarded region is seen
    // through it. The player and the aim are plain arguments, so the robot in the level need not
    // move.
    Vec3 Shift(const CameraAdjustmentZone& zone, Vec3 player, Vec3 aim) {
        camera->GetTransform().SetPosition(cameraAt);
        return zone.AdjustmentToPreferredCameraPosition(player, aim, *camera);
    }
    void BuildWithZones(std::vector<std::string> zones) {
        Options options;
        // The zone texts are copied into the callback and handed to the component as scene data
        // would be, so the reading of them is tested as well.
        options.configure = [zones](game::InputControl& c) {
            c.Owner().AddComponent<CameraAdjustmentZones>()->serialisedCameraAdjustZones = zones;
        };
        Build(options);
    }
};

TEST_F(CameraAdjustmentZoneTest, TheAimMovesByJustEnoughToPushTheGuardedLineOutOfTheRegion) {
    Build();
    const Vec3 robotAt{10.0f, -5.0f, 0.0f};
    const Vec3 aim = cameraAt;
    struct Case {
        const char* name;
        int direction;
        Vec2 from, to;
        Vec3 player, aim, shift;
    };
    const Vec3 none{};
    // The expected shift brings the region's edge exactly onto the line. For the floor at y -7 the
    // bottom edge at -10 must rise by 3, and if the aim is already 2 higher only 1 is left. With
    // both ends inside, the edge must clear the farther end: moving left, the right edge goes from
    // 15.333 to 8; moving right, the left edge goes from 4.667 to 12. In the acting cases the
    // robot is on the left of the line, seen from start to end.
    const Case cases[] = {
        {"floor through the region, up", 0, {0, -7}, {20, -7}, robotAt, aim, {0, 3, 0}},
        {"aim still 2 above the camera", 0, {0, -7}, {20, -7}, robotAt, aim + Vec3{0, 2, 0}, {0, 1, 0}},
        {"ceiling through the region, down", 1, {20, -2}, {0, -2}, robotAt, aim, {0, -2, 0}},
        {"wall on the right, left", 2, {13, -20}, {13, 10}, robotAt, aim, {13.0f - 15.3333f, 0, 0}},
        {"wall on the left, right", 3, {7, 10}, {7, -20}, robotAt, aim, {7.0f - 4.6667f, 0, 0}},
        {"both ends inside, up", 0, {8, -7}, {12, -7}, robotAt, aim, {0, 3, 0}},
        {"both ends inside, left", 2, {8, -7}, {12, -7}, robotAt, aim, {8.0f - 15.3333f, 0, 0}},
        {"both ends inside, right", 3, {8, -7}, {12, -7}, robotAt, aim, {12.0f - 4.6667f, 0, 0}},
        {"line below the region", 0, {0, -12}, {20, -12}, robotAt, aim, none},
        {"robot on the other side of the line", 0, {0, -7}, {20, -7}, {10, -8, 0}, aim, none},
        {"robot outside the zone's area", 0, {0, -7}, {20, -7}, {15.5f, -5, 0}, aim, none},
        {"zoomed out beyond the zone's zoom", 0, {0, -7}, {20, -7}, robotAt, {10, -5, -40}, none},
        {"up-left", 4, {0, -7}, {20, -7}, robotAt, aim, none},
        {"up-right", 5, {0, -7}, {20, -7}, robotAt, aim, none},
        {"down-left", 6, {0, -7}, {20, -7}, robotAt, aim, none},
        {"down-right", 7, {0, -7}, {20, -7}, robotAt, aim, none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Vec3 shift = Shift(Made(Zone(c.direction, c.from, c.to)), c.player, c.aim);
        EXPECT_NEAR(shift.x, c.shift.x, 1e-3f);
        EXPECT_NEAR(shift.y, c.shift.y, 1e-3f);
        // The depth must be exactly 0: a zone moves the aim across the level and leaves the zoom
        // alone.
        EXPECT_EQ(shift.z, 0.0f);
    }
}

TEST_F(CameraAdjustmentZoneTest, ReadingMeasuresTheZoneAndAnUnreadableTextNeverActs) {
    Build();
    // substr(1) drops the opening brace of the zone text, so that an inputControl reference can be
    // put in front as an extra key. Such a reference must not disturb the reading of the fields
    // after it.
    const CameraAdjustmentZone zone =
        Made(R"({"inputControl":{"instanceID":1234},)" + Zone(0, {0, -7}, {20, -7}).substr(1));
    EXPECT_EQ(zone.lineEnd, (Vec2{20.0f, -7.0f}));
    EXPECT_FLOAT_EQ(zone.minCameraZPosition, input->FindProposedZoom(input->minCameraZ, 0.05f));
    // Here the region is in pixels of the 1280 by 720 screen: half sizes of 0.15 × 1280 = 192 and
    // 0.25 × 720 = 180 around the middle.
    EXPECT_EQ(zone.screenExclusionZone.center, (Vec3{640.0f, 360.0f, 0.0f}));
    EXPECT_NEAR(zone.screenExclusionZone.extents.x, 192.0f, 1e-3f);
    EXPECT_NEAR(zone.screenExclusionZone.extents.y, 180.0f, 1e-3f);

    engine::LogCapture log;
    const CameraAdjustmentZone junk = Made("{\"actionDirection\": ");
    EXPECT_TRUE(log.Contains("camera adjustment zone: not a JSON object, so a zone that never acts"));
    // The origin is tried as well as the robot's usual place, because a presence box left at zero
    // size could still hold that one point.
    for (const Vec3 player : {Vec3{}, Vec3{10, -5, 0}})
        EXPECT_EQ(Shift(junk, player, cameraAt), Vec3{}) << player.x;

    CameraAdjustmentZone sample;
    const std::string text = sample.InitialiseWithJunkAndSerialise();
    EXPECT_TRUE(log.Contains(text));
    // rfind with position 0 only matches at the very start, so this checks the order of the first
    // fields as well as their values.
    EXPECT_EQ(
        text.rfind(R"({"actionDirection":0,"lineStart":{"x":1.1,"y":2.2},"lineEnd":{"x":1.1,"y":2.2},)", 0),
        0u)
        << text;
    const CameraAdjustmentZone again = CameraAdjustmentZone::Deserialise(text);
    EXPECT_EQ(again.presenceZone.extents, (Vec3{2.2f, 2.75f, 0.0f}));
    EXPECT_EQ(again.proportionalScreenExclusionZone.center, (Vec3{0.5f, 0.5f, 0.0f}));
    EXPECT_FLOAT_EQ(again.minimumPlayerProportionOfScreenHeight, 0.1f);
}

TEST_F(CameraAdjustmentZoneTest, ALevelsZonesComposeInOrderInTheCameraStep) {
    // The camera starts at y -5 with the region from -10 to 0. The floor moves it to -2 and the
    // region to -7 to 3, so the ceiling at 1 takes 2 back, ending at -4. If the ceiling comes
    // first, its line at 1 is above the region and only the floor's 3 counts, ending at -2.
    const std::string floor = Zone(0, {0, -7}, {20, -7}, 20.0f);
    const std::string ceiling = Zone(1, {20, 1}, {0, 1}, 20.0f);
    struct Case {
        const char* name;
        std::vector<std::string> zones;
        float cameraY;
    };
    // The floor zone lifts the aim by 3, which brings the ceiling into the region: the ceiling zone,
    // seeing the lifted aim, brings it down by 2. The other way round the ceiling zone sees nothing.
    const Case cases[] = {
        {"floor, then ceiling", {floor, ceiling}, -4.0f},
        {"ceiling, then floor", {ceiling, floor}, -2.0f},
        {"an unreadable zone keeps its place", {"junk", floor, ceiling}, -4.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        BuildWithZones(c.zones);
        const auto* zones = controllerObject->Find<CameraAdjustmentZones>();
        // The unreadable text is counted too, so the numbering of the zones matches the list in
        // the scene data.
        EXPECT_EQ(zones->numberOfCameraAdjustmentZones, static_cast<int>(c.zones.size()));
        Settle();
        EXPECT_NEAR(CameraAt().y, c.cameraY, 0.05f);
        EXPECT_NEAR(CameraAt().x, 10.0f, 0.01f);
    }
}

TEST_F(CameraAdjustmentZoneTest, ANewScreenSizeMeasuresTheZonesAgainAndTheyLogThatTheyLiveEverySecond) {
    engine::LogCapture log;
    BuildWithZones({Zone(0, {0, -7}, {20, -7})});
    // A reference into the component's own list, so the checks after the resize see the zone as it
    // was measured again in place.
    const auto& zone = controllerObject->Find<CameraAdjustmentZones>()->cameraAdjustZones.at(0);
    in().SetScreenSize(960, 720);
    input->ReflectNewScreenSituation();
    // Only the width has changed: the middle moves to 480 and the half width becomes 0.15 × 960 =
    // 144.
    EXPECT_EQ(zone.screenExclusionZone.center, (Vec3{480.0f, 360.0f, 0.0f}));
    EXPECT_NEAR(zone.screenExclusionZone.extents.x, 144.0f, 1e-3f);
    EXPECT_FLOAT_EQ(zone.minCameraZPosition, input->FindProposedZoom(input->minCameraZ, 0.05f));

    Run(2.5f);
    // Three lines within 2.5 seconds fit one at the start and one after each full second. The
    // capture is opened before the level is built, so that a line logged early is counted too.
    EXPECT_EQ(LinesContaining(log, "CameraAdjustmentZones is still alive"), 3);
    EXPECT_EQ(LinesContaining(log, "CameraAdjustmentZone with start at (0, -7) is still alive"), 3);
}

} // namespace
