/*
 * Works out how far to shift a camera's aim so that a line in the level stays out of a chosen
 * region of the screen. Initialise has to come first and needs inputControl: it turns the zone's
 * screen proportions into pixels and its minimum player share into a camera z.
 * AdjustmentToPreferredCameraPosition then places the region in the world as it will lie at the
 * aim, finds where the line crosses it, and returns a shift along one axis, or zero when a
 * condition fails. It stores nothing, so it can be asked for any aim in turn.
 */
#include "game/input/CameraAdjustmentZone.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/JsonRecord.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "game/common/Utilities.h"
#include "game/input/InputControl.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <sstream>

namespace game {

namespace {
using engine::Vec2;
using engine::Vec3;

constexpr std::string_view logTag = "QK";
constexpr float kSideTestReach = 100.0f;

bool InBox(Vec2 p, const engine::AxisBox& box) {
    // The borders belong to the box, so a line that ends exactly on one counts as ending inside.
    const Vec3 lo = box.Min();
    const Vec3 hi = box.Max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y;
}

std::string Written(Vec2 v) {
    std::ostringstream out;
    out << '(' << v.x << ", " << v.y << ')';
    return out.str();
}
} // namespace

CameraAdjustmentZone CameraAdjustmentZone::Deserialise(const std::string& serialisedCameraAdjustmentZone,
                                                       const std::string& where) {
    CameraAdjustmentZone zone;
    if (!engine::FromJsonText(serialisedCameraAdjustmentZone, zone)) {
        engine::Log::Write(
            logTag, (where.empty() ? std::string("camera adjustment zone") : where) +
                        ": not a JSON object, so a zone that never acts: " + serialisedCameraAdjustmentZone);
        // A new default zone is returned, not the one handed to the parser, so no partly read
        // values get through.
        return CameraAdjustmentZone{};
    }
    return zone;
}

void CameraAdjustmentZone::Initialise() {
    if (!inputControl) {
        engine::Log::Write(logTag, "CameraAdjustmentZone with start at " + Written(lineStart) +
                                       " has no InputControl to measure by; it never acts");
        // Every finite aim z is below infinity, so the zoom test in
        // AdjustmentToPreferredCameraPosition turns this zone off without a separate flag.
        minCameraZPosition = std::numeric_limits<float>::infinity();
        return;
    }
    minCameraZPosition =
        inputControl->FindProposedZoom(inputControl->minCameraZ, minimumPlayerProportionOfScreenHeight);
    // The size is read once, here, so the pixel region and the minimum z hold only for this screen
    // size; after a change Initialise has to run again.
    const engine::Input& screen = engine::InputOf(inputControl->GetWorld());
    const float width = static_cast<float>(screen.ScreenWidth());
    const float height = static_cast<float>(screen.ScreenHeight());
    const engine::AxisBox& share = proportionalScreenExclusionZone;
    // Extents are half sizes. On a 1920 by 1080 screen, a centre of 0.5 and extents of 0.15 give a
    // centre of (960, 540) and extents of (288, 162), so the region spans x 672 to 1248 and y 378
    // to 702.
    screenExclusionZone = {{share.center.x * width, share.center.y * height, 0.0f},
                           {share.extents.x * width, share.extents.y * height, 0.0f}};
}

Vec3 CameraAdjustmentZone::AdjustmentToPreferredCameraPosition(Vec3 playerPosition, Vec3 cameraAim,
                                                               const engine::Camera& cam) const {
    // 1. How far the camera still has to travel to its aim.
    const Vec3 camera = cam.GetTransform().Position();
    // The z difference is left out: the shift concerns only the position across the level.
    const Vec3 offset{cameraAim.x - camera.x, cameraAim.y - camera.y, 0.0f};

    // 2. The followed object in the zone's area, and the aim zoomed in far enough.
    const Vec2 player = playerPosition.xy();
    // The object's own depth is replaced by 0, so only its x and y decide whether it is in the
    // area. A larger z is a closer camera, so an aim below the minimum is too far out for this
    // zone.
    if (!presenceZone.Contains({player.x, player.y, 0.0f}) || cameraAim.z < minCameraZPosition) return {};

    // 3. The object on the guarded side of the line.
    const Vec2 normal = Utilities::RotVector(lineEnd - lineStart, -90.0f) * kSideTestReach;
    bool onGuardedSide = false;
    FindIntersection(player, normal, lineStart, lineEnd, onGuardedSide);
    if (!onGuardedSide) return {};

    // 4. and 5. The line where it crosses the screen region, as that region will lie at the aim.
    const engine::AxisBox box = ExclusionZoneInWorld(cam, offset);
    Vec2 q1, q2;
    if (!lineIntersectsBounds(lineStart, lineEnd, box, q1, q2)) return {};
    const Vec3 lo = box.Min();
    const Vec3 hi = box.Max();
    // The region's trailing edge is moved to the farthest crossing, so the line ends up behind it.
    // With crossings at y 3 and 5 and a region from y 2 to 6, up gives 5 - 2 = 3 and puts the
    // bottom at 5, while down gives 3 - 6 = -3 and puts the top at 3. A direction number from the
    // data that matches none of the four gives no shift.
    switch (static_cast<ActionDirections>(actionDirection)) {
    case ActionDirections::up:
        return {0.0f, std::max(q1.y, q2.y) - lo.y, 0.0f};
    case ActionDirections::down:
        return {0.0f, std::min(q1.y, q2.y) - hi.y, 0.0f};
    case ActionDirections::left:
        return {std::min(q1.x, q2.x) - hi.x, 0.0f, 0.0f};
    case ActionDirections::right:
        return {std::max(q1.x, q2.x) - lo.x, 0.0f, 0.0f};
    default:
        return {};
    }
}

engine::AxisBox CameraAdjustmentZone::ExclusionZoneInWorld(const engine::Camera& cam, Vec3 offset) const {
    // The distance from the camera to the plane z = 0, at which the screen points are converted.
    const float depth = std::fabs(cam.GetTransform().Position().z);
    const Vec3 lo = screenExclusionZone.Min();
    const Vec3 hi = screenExclusionZone.Max();
    const Vec3 mid = screenExclusionZone.center;
    // Adding the remaining travel places the region where it will be once the camera reaches its
    // aim. Its size is still measured at the camera's present distance.
    const Vec3 centre = cam.ScreenToWorld({mid.x, mid.y, depth}) + offset;
    // World width is the difference between two converted edge points, so it follows the camera's
    // projection without a formula for it here.
    const float width = cam.ScreenToWorld({hi.x, mid.y, depth}).x - cam.ScreenToWorld({lo.x, mid.y, depth}).x;
    const float height =
        cam.ScreenToWorld({mid.x, hi.y, depth}).y - cam.ScreenToWorld({mid.x, lo.y, depth}).y;
    return {{centre.x, centre.y, 0.0f}, {width * 0.5f, height * 0.5f, 0.0f}};
}

bool CameraAdjustmentZone::lineIntersectsBounds(Vec2 lineStart, Vec2 lineEnd,
                                                const engine::AxisBox& exclusionZone,
                                                Vec2& worldIntersectionPoint1,
                                                Vec2& worldIntersectionPoint2) {
    // Cleared first, so a false answer leaves both points at zero.
    worldIntersectionPoint1 = {};
    worldIntersectionPoint2 = {};
    const Vec3 lo = exclusionZone.Min();
    const Vec3 hi = exclusionZone.Max();
    const std::array<std::array<Vec2, 2>, 4> edges{{
        {Vec2{lo.x, lo.y}, Vec2{lo.x, hi.y}}, // left
        {Vec2{hi.x, lo.y}, Vec2{hi.x, hi.y}}, // right
        {Vec2{lo.x, lo.y}, Vec2{hi.x, lo.y}}, // bottom
        {Vec2{lo.x, hi.y}, Vec2{hi.x, hi.y}}, // top
    }};
    bool foundOne = false;
    // The first point found is point 1; the second completes the answer at once.
    auto found = [&](Vec2 point) {
        if (!foundOne) {
            worldIntersectionPoint1 = point;
            foundOne = true;
            return false;
        }
        worldIntersectionPoint2 = point;
        return true;
    };
    // End points inside the box are taken before any edge is tried; with both inside, they are the
    // answer and no edge is tested.
    if (InBox(lineStart, exclusionZone) && found(lineStart)) return true;
    if (InBox(lineEnd, exclusionZone) && found(lineEnd)) return true;
    // For a box from (0, 0) to (4, 4) and a line from (2, -1) to (2, 5), the left and right edges
    // are parallel and give nothing, the bottom gives (2, 0) and the top completes the pair with
    // (2, 4).
    for (const auto& edge : edges) {
        bool crosses = false;
        const Vec2 at = FindIntersection(lineStart, lineEnd, edge[0], edge[1], crosses);
        if (crosses && found(at)) return true;
    }
    if (!foundOne) return false;
    // A single point is given twice, so the caller's min and max both yield it.
    worldIntersectionPoint2 = worldIntersectionPoint1;
    return true;
}

// Parallel segments (no crossing of their lines) never intersect.
Vec2 CameraAdjustmentZone::FindIntersection(Vec2 lineStart, Vec2 lineEnd, Vec2 line2Start, Vec2 line2End,
                                            bool& segments_intersect) {
    const Vec2 d1 = lineEnd - lineStart;
    const Vec2 d2 = line2End - line2Start;
    // The cross product of the two directions. It is 0 for parallel segments and also when either
    // has no length, and returning then avoids a division by zero.
    const float den = d1.y * d2.x - d1.x * d2.y;
    segments_intersect = false;
    if (den == 0.0f) return lineStart;
    // t1 and t2 are the fractions along the first and second segment at which their lines meet.
    // For (0, 0) to (4, 0) and (1, -1) to (1, 3), den is -16 and both are 0.25, which gives the
    // point (1, 0).
    const float t1 = ((lineStart.x - line2Start.x) * d2.y + (line2Start.y - lineStart.y) * d2.x) / den;
    const float t2 = (d1.y * (line2Start.x - lineStart.x) + d1.x * (lineStart.y - line2Start.y)) / -den;
    segments_intersect = t1 >= 0.0f && t1 <= 1.0f && t2 >= 0.0f && t2 <= 1.0f;
    // This point lies on the endless line through the first segment even when the segments miss
    // each other, so it means a crossing only when segments_intersect is true.
    return lineStart + d1 * t1;
}

void CameraAdjustmentZone::AmIStillAlive() const {
    engine::Log::Write(logTag,
                       "CameraAdjustmentZone with start at " + Written(lineStart) + " is still alive");
}

std::string CameraAdjustmentZone::InitialiseWithJunkAndSerialise() {
    // Overwrites the fields of the zone it is called on. Start and end coincide, so the line has
    // no length, FindIntersection reports no crossing with it, and a zone with these values never
    // shifts the aim.
    lineStart = {1.1f, 2.2f};
    lineEnd = {1.1f, 2.2f};
    actionDirection = static_cast<int>(ActionDirections::up);
    minimumPlayerProportionOfScreenHeight = 0.1f;
    proportionalScreenExclusionZone = {{0.5f, 0.5f, 0.0f}, {0.15f, 0.15f, 0.0f}};
    presenceZone = {{1.1f, 2.2f, 0.0f}, {2.2f, 2.75f, 0.0f}};
    std::string text = engine::ToJsonText(*this);
    engine::Log::Write(logTag, text);
    return text;
}

} // namespace game
