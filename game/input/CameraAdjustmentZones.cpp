/*
 * Turns the JSON texts of a level's zones into measured zones for the camera step, and registers a
 * separate check of those texts. Initialise parses each text in order, gives the zone the shared
 * input component and measures it, while ReflectNewScreenSituation repeats only the measuring on
 * zones already built. A sequence restarted by each Initialise keeps logging for as long as it
 * runs.
 */
#include "game/input/CameraAdjustmentZones.h"

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/data/JsonRecord.h"
#include "engine/data/TextCheckRegistry.h"
#include "game/input/InputControl.h"

namespace game {

ZARBO_COMPONENT(CameraAdjustmentZones);

namespace {
constexpr std::string_view logTag = "QK";
constexpr float kAliveLogSeconds = 1.0f;

// Registered during static initialisation. The tests form a chain, so each text yields at most one
// report, and parsing comes first because the later tests read the parsed fields. A direction of 4
// (upleft) is past right, 3, and is reported, as is -1.
[[maybe_unused]] const bool kZonesChecked = engine::TextCheckRegistry::Instance().Add<CameraAdjustmentZones>(
    [](CameraAdjustmentZones& zones, const engine::TextCheckRegistry::Report& report) {
        using Directions = CameraAdjustmentZone::ActionDirections;
        for (std::size_t i = 0; i < zones.serialisedCameraAdjustZones.size(); ++i) {
            const std::string& text = zones.serialisedCameraAdjustZones[i];
            const std::string entry = "entry " + std::to_string(i);
            CameraAdjustmentZone zone;
            if (!engine::FromJsonText(text, zone))
                report("serialisedCameraAdjustZones", entry + " is not a JSON object: \"" + text + "\"");
            else if (zone.actionDirection < static_cast<int>(Directions::up) ||
                     zone.actionDirection > static_cast<int>(Directions::right))
                report("serialisedCameraAdjustZones",
                       entry + " has actionDirection " + std::to_string(zone.actionDirection) +
                           ", which never moves the camera (0 up, 1 down, 2 left, 3 right): \"" + text +
                           "\"");
            else if (zone.lineStart == zone.lineEnd)
                report("serialisedCameraAdjustZones",
                       entry + " guards a line of no length, so it never acts: \"" + text + "\"");
        }
    });
} // namespace

void CameraAdjustmentZones::Fields(engine::FieldVisitor& v) {
    v.Field("inputControl", inputControl);
    v.Field("serialisedCameraAdjustZones", serialisedCameraAdjustZones);
    v.Field("cameraAdjustZones", cameraAdjustZones);
    v.Field("numberOfCameraAdjustmentZones", numberOfCameraAdjustmentZones);
}

void CameraAdjustmentZones::Initialise() {
    if (!inputControl) inputControl = Find<InputControl>();
    cameraAdjustZones.clear();
    // A text that cannot be parsed still adds a default zone, so index i means the same entry in
    // both lists.
    for (std::size_t i = 0; i < serialisedCameraAdjustZones.size(); ++i) {
        CameraAdjustmentZone zone = CameraAdjustmentZone::Deserialise(
            serialisedCameraAdjustZones[i], Owner().Path() +
                                                ": CameraAdjustmentZones.serialisedCameraAdjustZones entry " +
                                                std::to_string(i));
        // Must be set before the zone's Initialise, which reads the zoom limits through it.
        zone.inputControl = inputControl;
        zone.Initialise();
        cameraAdjustZones.push_back(std::move(zone));
    }
    numberOfCameraAdjustmentZones = static_cast<int>(cameraAdjustZones.size());
    // Without this stop, a repeated Initialise would leave two loops running and double the log
    // lines.
    StopSequence(aliveSequence_);
    aliveSequence_ = StartSequence(AmIStillAlive());
}

// Does nothing while no zones have been built.
void CameraAdjustmentZones::ReflectNewScreenSituation() {
    for (CameraAdjustmentZone& zone : cameraAdjustZones) zone.Initialise();
}

engine::Sequence CameraAdjustmentZones::AmIStillAlive() {
    for (;;) {
        engine::Log::Write(logTag, "CameraAdjustmentZones is still alive");
        for (const CameraAdjustmentZone& zone : cameraAdjustZones) zone.AmIStillAlive();
        co_await engine::WaitSeconds{kAliveLogSeconds};
    }
}

} // namespace game
