#pragma once
// Keeps a guarded line of a level (the edge of a floor, ceiling or wall) out of a central region of the
// screen while the followed object is in the zone's area and the camera is zoomed in far enough: when
// the line would cross that region once the camera reaches its aim, the aim moves up, down, left or
// right by just enough to push the line out. Written in the scene data as JSON text with the members
// "actionDirection", "lineStart", "lineEnd" ({"x":..,"y":..}), "minimumPlayerProportionOfScreenHeight",
// "proportionalScreenExclusionZone" and "presenceZone" (boxes: {"m_Center":{..},"m_Extents":{..}}).

#include "engine/core/AxisBox.h"
#include "engine/core/Ref.h"
#include "engine/core/Vec2.h"
#include "engine/core/Vec3.h"
#include "game/input/ZoneJson.h"

#include <string>

namespace engine {
class Camera;
}

namespace game {

class InputControl;

class CameraAdjustmentZone {
public:
    // The way the camera is pushed; the diagonal ones give no shift.
    enum class ActionDirections : int { up, down, left, right, upleft, upright, downleft, downright };

    int actionDirection = 0;
    engine::Vec2 lineStart;
    engine::Vec2 lineEnd;
    float minimumPlayerProportionOfScreenHeight = 0.0f;
    float minCameraZPosition = 0.0f;
    engine::AxisBox screenExclusionZone;
    engine::AxisBox proportionalScreenExclusionZone;
    engine::AxisBox presenceZone;
    engine::Ref<InputControl> inputControl;

    // The text's members, in its order; the computed values and the input component are not in it.
    template <class V> void Fields(V& v) {
        v.Field("actionDirection", actionDirection);
        ZoneJson::Field(v, "lineStart", lineStart);
        ZoneJson::Field(v, "lineEnd", lineEnd);
        v.Field("minimumPlayerProportionOfScreenHeight", minimumPlayerProportionOfScreenHeight);
        ZoneJson::Field(v, "proportionalScreenExclusionZone", proportionalScreenExclusionZone);
        ZoneJson::Field(v, "presenceZone", presenceZone);
    }

    // Members missing from the text keep their defaults (0). A text that is not a JSON object gives the
    // default zone, whose line has no length and so never shifts anything; `where` names it in the log.
    static CameraAdjustmentZone Deserialise(const std::string& serialisedCameraAdjustmentZone,
                                            const std::string& where = {});
    // The zoom it acts from and the screen region in pixels; needs inputControl and its zoom limits.
    void Initialise();
    // The shift to add to the camera aim, given the followed object's position and the aim so far.
    engine::Vec3 AdjustmentToPreferredCameraPosition(engine::Vec3 playerPosition, engine::Vec3 cameraAim,
                                                     const engine::Camera& cam) const;
    void AmIStillAlive() const;
    // Authoring aid: sample values, logged (and returned) as text.
    std::string InitialiseWithJunkAndSerialise();

private:
    // The points where the segment meets the box (x and y only), at most two, in order of discovery.
    static bool lineIntersectsBounds(engine::Vec2 lineStart, engine::Vec2 lineEnd,
                                     const engine::AxisBox& exclusionZone,
                                     engine::Vec2& worldIntersectionPoint1,
                                     engine::Vec2& worldIntersectionPoint2);
    // Where the lines through the two segments cross; segments_intersect when the segments do.
    static engine::Vec2 FindIntersection(engine::Vec2 lineStart, engine::Vec2 lineEnd,
                                         engine::Vec2 line2Start, engine::Vec2 line2End,
                                         bool& segments_intersect);
    // Where the screen region will lie on the game plane once the camera has moved by `offset`.
    engine::AxisBox ExclusionZoneInWorld(const engine::Camera& cam, engine::Vec3 offset) const;
};

} // namespace game
