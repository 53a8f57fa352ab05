#pragma once
// A region of a level where the camera takes a zoom of its own: a list of boxes, and a point is in the
// zone when it lies in any of them (faces included). Written in the scene data as JSON text, one text
// per zone: {"listOfBounds":[{"m_Center":{"x":..,"y":..,"z":..},"m_Extents":{..}}, ...]}. The game is
// played in the plane z = 0, so a box must contain z = 0 to contain any point of the level.

#include "engine/core/AxisBox.h"
#include "engine/core/Vec2.h"
#include "game/input/ZoneJson.h"

#include <string>
#include <vector>

namespace game {

class PresenceZone {
public:
    std::vector<engine::AxisBox> listOfBounds;

    template <class V> void Fields(V& v) { ZoneJson::Field(v, "listOfBounds", listOfBounds); }

    // Members missing from the text keep their defaults; a text that is not a JSON object gives an empty
    // zone, which contains nothing. `where` names the text in the log line when it cannot be read.
    static PresenceZone Initialise(const std::string& serialisedPresenceZone, const std::string& where = {});
    // The text form, also logged: an authoring aid.
    std::string Serialise();
    bool IsInZone(engine::Vec2 objectToTest) const;
    // Authoring aid: the two boxes of the format's example.
    void TemporarySetUp();
};

} // namespace game
