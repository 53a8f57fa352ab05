// Presence zones and automatic zoom: the zone texts, which zone the robot has just entered, the zoom
// each zone asks for, and the camera of the InputControl beside it taking that zoom.

#include "InputControlWorld.h"

#include "engine/core/Log.h"
#include "game/input/AutoZoom.h"
#include "game/input/PresenceZone.h"

using namespace inputtest;

namespace {

using game::AutoZoom;
using game::PresenceZone;

// Two flat boxes, given as centre and half sizes: the first spans -10 to 10 in x and y, the second
// -25 to -15. TemporarySetUp is expected to build the same pair, and the point cases below are
// chosen around these edges.
constexpr const char* kExample =
    R"({"listOfBounds":[{"m_Center":{"x":0.0,"y":0.0,"z":0.0},"m_Extents":{"x":10.0,"y":10.0,"z":0.0}},)"
    R"({"m_Center":{"x":-20.0,"y":-20.0,"z":0.0},"m_Extents":{"x":5.0,"y":5.0,"z":0.0}}]})";

// A zone of one box from x0 to x1 and from y -20 to 20.
std::string Strip(float x0, float x1) {
    // The JSON wants a centre and half sizes, so the two ends are converted: Strip(5, 20) becomes
    // centre 12.5 with extent 7.5.
    return R"({"listOfBounds":[{"m_Center":{"x":)" + std::to_string((x0 + x1) * 0.5f) +
           R"(,"y":0,"z":0},"m_Extents":{"x":)" + std::to_string((x1 - x0) * 0.5f) + R"(,"y":20,"z":0}}]})";
}

TEST(PresenceZone, ReadsItsTextAndWritesTextThatReadsBackTheSame) {
    const PresenceZone read = PresenceZone::Initialise(kExample);
    PresenceZone made;
    made.TemporarySetUp();
    ASSERT_EQ(read.listOfBounds.size(), 2u);
    // Both zones must hold the same values, so one loop checks them. The cast gives both pointers
    // the same const type, which the braced list needs to deduce its element type.
    for (const PresenceZone* zone : {&read, static_cast<const PresenceZone*>(&made)}) {
        EXPECT_EQ(zone->listOfBounds[0].center, (Vec3{0.0f, 0.0f, 0.0f}));
        EXPECT_EQ(zone->listOfBounds[0].extents, (Vec3{10.0f, 10.0f, 0.0f}));
        EXPECT_EQ(zone->listOfBounds[1].center, (Vec3{-20.0f, -20.0f, 0.0f}));
        EXPECT_EQ(zone->listOfBounds[1].extents, (Vec3{5.0f, 5.0f, 0.0f}));
    }
    engine::LogCapture log;
    // -20.3 has no exact float form, so this value shows whether writing keeps it short and still
    // reads back to the very same float. The last line of the test therefore compares exactly,
    // with no tolerance.
    made.listOfBounds[1].center.x = -20.3f;
    const std::string text = made.Serialise();
    // Serialise also logs the text it returns, which is why the capture is set up before the call.
    EXPECT_TRUE(log.Contains(text));
    EXPECT_NE(text.find(R"("m_Center":{"x":-20.3,"y":-20.0,"z":0.0})"), std::string::npos) << text;
    const PresenceZone again = PresenceZone::Initialise(text);
    ASSERT_EQ(again.listOfBounds.size(), 2u);
    EXPECT_EQ(again.listOfBounds[1].center, made.listOfBounds[1].center);
}

TEST(PresenceZone, HoldsThePointsOfItsBoxesFacesIncludedAndNothingOffTheGamePlane) {
    struct Case {
        const char* name;
        std::string text;
        Vec2 point;
        bool inside;
    };
    // The box is flat at z 1, while points are tested on the plane z 0. The point (0, 0) would be
    // inside by x and y alone, so only depth keeps it out.
    const std::string offPlane =
        R"({"listOfBounds":[{"m_Center":{"x":0,"y":0,"z":1},"m_Extents":{"x":10,"y":10,"z":0}}]})";
    // Without m_Extents the half sizes count as zero, and since faces are included such a box
    // still holds its centre: (3, 4) is in, (3.01, 4) is out.
    const std::string noExtents = R"({"listOfBounds":[{"m_Center":{"x":3,"y":4,"z":0}}]})";
    // The second box reaches from -25 to -15 on both axes, so (-24, -16) lies within it, while
    // (-12, -12) is past the first box's face at -10 and short of the second's at -15.
    const Case cases[] = {
        {"centre of the first box", kExample, {0.0f, 0.0f}, true},
        {"corner of the first box", kExample, {10.0f, 10.0f}, true},
        {"just past its face", kExample, {10.01f, 0.0f}, false},
        {"inside the second box", kExample, {-24.0f, -16.0f}, true},
        {"between the boxes", kExample, {-12.0f, -12.0f}, false},
        {"box off the game plane", offPlane, {0.0f, 0.0f}, false},
        {"no boxes", "{}", {0.0f, 0.0f}, false},
        {"missing extents: the centre only", noExtents, {3.0f, 4.0f}, true},
        {"missing extents: beside the centre", noExtents, {3.01f, 4.0f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PresenceZone::Initialise(c.text).IsInZone(c.point), c.inside);
    }
}

TEST(PresenceZone, ATextThatIsNotAnObjectIsAnEmptyZoneAndSaysWhere) {
    // An empty text, a bare word, an array and an object cut off early: each is refused for a
    // different reason, yet all must end as a zone with no boxes.
    for (const char* text : {"", "listOfBounds", "[1, 2]", "{\"listOfBounds\": "}) {
        SCOPED_TRACE(text);
        // A new capture for each text, so that a line logged for an earlier one cannot satisfy the
        // check for a later one.
        engine::LogCapture log;
        // The second argument names the source of the text and is put in front of the logged
        // message, so a bad zone can be traced to its level and entry.
        const PresenceZone zone = PresenceZone::Initialise(text, "Level-9/controller: zone 4");
        EXPECT_TRUE(zone.listOfBounds.empty());
        EXPECT_TRUE(log.Contains("Level-9/controller: zone 4: not a JSON object, so an empty zone"));
    }
}

class AutoZoomTest : public InputControlWorld {
protected:
    // Null until BuildWithZones has run, because the component is only added inside its configure
    // callback.
    AutoZoom* zoom = nullptr;

    // Zones and shares are matched by index, and the lists may differ in length. Any configure
    // callback already in options is replaced; the other options are kept.
    void BuildWithZones(std::vector<std::string> zones, std::vector<float> shares, Options options = {}) {
        options.configure = [&, zones, shares](game::InputControl& c) {
            zoom = c.Owner().AddComponent<AutoZoom>();
            zoom->presenceZoneStringList = zones;
            zoom->targetPlayerProportionOfScreenList = shares;
        };
        Build(options);
    }
    // The height of -5 lies within the -20 to 20 of every Strip, so x alone decides which zone
    // holds the robot.
    void PutRobotAt(float x) { robot->Owner().GetTransform().SetPosition({x, -5.0f, 0.0f}); }
};

TEST_F(AutoZoomTest, AZoneIsReportedOnceAsTheRobotEntersItAndTheEarlierOfTwoOverlappingWins) {
    BuildWithZones({Strip(0.0f, 10.0f), Strip(5.0f, 20.0f)}, {0.1f, 0.1f});
    struct Step {
        float x;
        int reported;
    };
    // The answer depends on the zone found by the call before, so the order of the steps matters.
    // At x 7 after 3 the robot is still counted in zone 0 and nothing is reported; at 15 only zone
    // 1 holds it, so 1 is reported. Going to 30 clears the remembered zone, which lets x 2 report
    // 0 again.
    const Step walk[] = {
        {-5.0f, -1}, {2.0f, 0},   {3.0f, -1}, {7.0f, -1}, // into zone 0, then where both overlap
        {15.0f, 1},  {16.0f, -1},                         // straight on into zone 1
        {7.0f, 0},                                        // back into the overlap: the earlier zone
        {30.0f, -1}, {2.0f, 0},                           // out of all zones, and in again
    };
    for (const Step& step : walk) {
        SCOPED_TRACE(step.x);
        EXPECT_EQ(zoom->PresenceZoneThatObjectIsIn({step.x, 0.0f}), step.reported);
    }
}

TEST_F(AutoZoomTest, EachZoneAsksForTheZoomAtWhichTheRobotFillsItsShareAndOthersAskFor30) {
    engine::LogCapture log;
    // Three zones, the second unreadable, and shares for two of them.
    BuildWithZones({Strip(0.0f, 10.0f), "not a zone", Strip(20.0f, 30.0f)}, {0.2f, 0.05f});
    // Shares belong to zones by index. Were the unreadable entry dropped, the third zone would
    // move up to index 1 and wrongly take the share 0.05.
    ASSERT_EQ(zoom->presenceZoneList.size(), 3u) << "an unreadable zone keeps its place";
    EXPECT_TRUE(zoom->presenceZoneList[1].listOfBounds.empty());
    EXPECT_TRUE(log.Contains("controller: AutoZoom.presenceZoneStringList entry 1: not a JSON object"));
    EXPECT_FLOAT_EQ(zoom->TargetCameraZPositionForPresenceZone(0),
                    input->FindProposedZoom(input->minCameraZ, 0.2f));
    // The unreadable zone has no boxes and so can never be entered, but its share is still turned
    // into a zoom.
    EXPECT_FLOAT_EQ(zoom->TargetCameraZPositionForPresenceZone(1),
                    input->FindProposedZoom(input->minCameraZ, 0.05f));
    // The same zoom checked against plain geometry instead of the control's own measuring. It is
    // negated because the camera sits at negative z.
    EXPECT_NEAR(zoom->TargetCameraZPositionForPresenceZone(0), -DistanceForShare(0.2f), 0.1f);
    // No zone at all, a zone without a share, and an index past the end of the list all give the
    // same fallback.
    for (const int zone : {-1, 2, 3})
        EXPECT_EQ(zoom->TargetCameraZPositionForPresenceZone(zone), AutoZoom::noZoneCameraZ) << zone;
    // This measures the zones a second time, and the message about the uneven lists must not
    // appear again.
    input->ReflectNewScreenSituation();
    EXPECT_EQ(LinesContaining(log, "controller: AutoZoom has 3 presence zones and 2 target shares"), 1)
        << "logged once";
}

TEST_F(AutoZoomTest, TheCameraTakesAZonesZoomAsTheRobotEntersAndKeepsAHandZoomUntilTheNextEntry) {
    BuildWithZones({Strip(20.0f, 30.0f)}, {0.2f});
    Settle();
    const float zoneZoom = zoom->targetCameraZPositions[0];
    EXPECT_EQ(input->zCamPos, input->proposedCameraZ);
    PutRobotAt(25.0f);
    Step();
    // zCamPos is the zoom asked for and changes in the step of the entry; the camera itself needs
    // time to get there, hence the three seconds before its own position is checked.
    EXPECT_EQ(input->zCamPos, zoneZoom);
    Run(3.0f);
    EXPECT_NEAR(CameraAt().z, zoneZoom, 0.01f);
    // Stands in for a zoom by hand by writing the wanted zoom directly. The zone acts only on
    // entry, so it must not pull this value back while the robot stays inside.
    input->zCamPos = input->maxCameraZ;
    Run(1.0f);
    EXPECT_EQ(input->zCamPos, input->maxCameraZ) << "a hand zoom inside the zone lasts";
    // The step outside is needed: without it the zone would still be remembered as the current
    // one, and coming back to 25 would not count as an entry.
    PutRobotAt(40.0f);
    Step();
    PutRobotAt(25.0f);
    Step();
    EXPECT_EQ(input->zCamPos, zoneZoom) << "entering again zooms again";

    // Written before the level is built again, so that the new controls start with automatic zoom
    // off. The robot then enters the zone and the zoom must stay at the proposed one.
    store.SetInt("AutoZoom", 0);
    Fresh();
    BuildWithZones({Strip(20.0f, 30.0f)}, {0.2f});
    Settle();
    PutRobotAt(25.0f);
    Run(1.0f);
    EXPECT_EQ(input->zCamPos, input->proposedCameraZ) << "automatic zoom switched off";
}

TEST_F(AutoZoomTest, ANewScreenShapeMeasuresTheZonesZoomsAgain) {
    BuildWithZones({Strip(20.0f, 30.0f)}, {0.2f});
    const float landscape = zoom->targetCameraZPositions[0];
    // ReflectNewScreenSituation has to follow the new size for the stored zone zooms to be
    // measured again. Farther away means a more negative z, so the portrait value must be the
    // smaller one.
    in().SetScreenSize(600, 900);
    input->ReflectNewScreenSituation();
    const float portrait = zoom->targetCameraZPositions[0];
    // On a tall screen the shorter side is the width, so the robot fills its share from farther away.
    EXPECT_LT(portrait, landscape - 1.0f);
    EXPECT_FLOAT_EQ(portrait, input->FindProposedZoom(input->minCameraZ, 0.2f));
}

} // namespace
