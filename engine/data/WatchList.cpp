/*
 * Parses a comma-separated list of dotted watches and samples their current values from a world
 * into JSON. Parse splits each entry into object, component, field and members; Sample calls Read
 * for each watch and stores the result under the entry's original text. Read takes Transform and
 * SceneObject values straight from the object and gets other components' values through a
 * JsonFieldWriter, then follows the members. Whatever cannot be found reads as null.
 */
#include "engine/data/WatchList.h"

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/data/JsonFieldWriter.h"
#include "engine/data/ObjectLocator.h"
#include "engine/data/ParseNumber.h"

namespace engine {

namespace {
bool KnownType(std::string_view name) {
    return name == "Transform" || name == "SceneObject" || TypeRegistry::Instance().Has(name);
}

std::vector<std::string> Split(std::string_view text, char by) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        const size_t at = text.find(by, start);
        // On the last part `at` is npos, and substr clamps the oversized count to the end of the
        // text. Empty text gives one empty part, so Parse rejects an empty list.
        parts.emplace_back(text.substr(start, at - start));
        if (at == std::string_view::npos) return parts;
        start = at + 1;
    }
}

Json Vec(Vec3 v) {
    return Json::array(
        {JsonFieldWriter::Float(v.x), JsonFieldWriter::Float(v.y), JsonFieldWriter::Float(v.z)});
}

Json EngineField(const SceneObject& o, std::string_view component, std::string_view field) {
    const Transform& t = o.GetTransform();
    if (component == "Transform") {
        if (field == "position") return Vec(t.Position());
        if (field == "rotation") return Vec(t.Angles());
        if (field == "scale") return Vec(t.LocalScale());
    } else {
        if (field == "active") return o.ActiveSelf();
        if (field == "activeInHierarchy") return o.ActiveInHierarchy();
    }
    return nullptr;
}

const Json* Member(const Json& value, const std::string& member) {
    if (value.is_object()) {
        auto it = value.find(member);
        return it == value.end() ? nullptr : &*it;
    }
    if (!value.is_array()) return nullptr;
    size_t index = 0;
    if (member == "x" || member == "y" || member == "z" || member == "w") {
        // 'w' sorts before 'x', so it needs its own case; 'z' - 'x' gives 2.
        index = member == "w" ? 3 : static_cast<size_t>(member[0] - 'x');
    } else if (!ParseNumber(member, index)) {
        return nullptr;
    }
    return index < value.size() ? &value[index] : nullptr;
}
} // namespace

std::optional<WatchList> WatchList::Parse(std::string_view list, std::string& error) {
    WatchList watches;
    for (const std::string& entry : Split(list, ',')) {
        const std::vector<std::string> parts = Split(entry, '.');
        // The component is the first part after the object that names a known type, so that object
        // names may hold dots; without one, the second part.
        size_t c = 1;
        while (c + 1 < parts.size() && !KnownType(parts[c])) ++c;
        if (c + 1 >= parts.size() || !KnownType(parts[c])) c = 1;
        bool empty = false;
        for (const auto& p : parts) empty = empty || p.empty();
        // With c back at 1 for short entries, requiring three parts is what makes parts[c + 1]
        // below valid. One bad entry rejects the whole list.
        if (parts.size() < 3 || empty) {
            error = "bad watch \"" + entry + "\": expected Object.Component.field[.member...]";
            return std::nullopt;
        }
        Watch w;
        w.key = entry;
        for (size_t i = 0; i < c; ++i) w.object += (i ? "." : "") + parts[i];
        w.component = parts[c];
        w.field = parts[c + 1];
        w.members.assign(parts.begin() + static_cast<long>(c) + 2, parts.end());
        watches.watches_.push_back(std::move(w));
    }
    return watches;
}

Json WatchList::Read(const World& world, const Watch& watch) {
    const bool engineField = watch.component == "Transform" || watch.component == "SceneObject";
    SceneObject* object = ObjectLocator::Find(world, watch.object, engineField ? "" : watch.component);
    if (!object) return nullptr;
    Json value;
    if (engineField) {
        value = EngineField(*object, watch.component, watch.field);
    } else {
        Component* component = ObjectLocator::ComponentOf(*object, watch.component);
        if (!component) return nullptr;
        Json fields;
        JsonFieldWriter writer(fields);
        writer.OnlyField(watch.field);
        component->Fields(writer);
        auto it = fields.find(watch.field);
        if (it == fields.end()) return nullptr;
        value = std::move(*it);
    }
    // Points into the local value as it descends, so the result is returned as a copy.
    const Json* at = &value;
    for (const auto& m : watch.members)
        if (!(at = Member(*at, m))) return nullptr;
    return *at;
}

void WatchList::Sample(const World& world, Json& line) const {
    // A failed lookup still writes its key, with null.
    for (const auto& w : watches_) line[w.key] = Read(world, w);
}

} // namespace engine
