/*
 * Walks a JSON object in step with a visitor's calls, keeping a stack of frames that holds each
 * open node, its path and the members read so far. Field calls find their member in the top frame
 * and change the caller's variable only once the value proves good; problems are collected without
 * stopping the visit. Begin calls that return true push a frame and must be matched by their End
 * call. The References pass skips plain values but still enters records and arrays, since
 * references may lie inside them.
 */
#include "engine/data/JsonFieldReader.h"

#include "engine/core/TypeRegistry.h"
#include "engine/data/JsonText.h"
#include "engine/data/ParseNumber.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace engine {

namespace {
// Finiteness is tested after narrowing, so a number that fits a double but not a float, such as
// 1e39, is refused.
bool ReadFloat(const Json& j, float& out) {
    if (!j.is_number()) return false;
    const float f = static_cast<float>(j.get<double>());
    if (!std::isfinite(f)) return false;
    out = f;
    return true;
}

// Channels gather in a local array, so a bad third channel cannot leave `out` half changed. With
// [r, g, b] the fourth entry keeps its 1, which makes the colour opaque.
bool ReadColor(const Json& j, Color& out) {
    if (j.is_string()) {
        const auto color = Color::FromHex(j.get_ref<const std::string&>());
        if (!color) return false;
        out = *color;
        return true;
    }
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        float channels[4] = {1, 1, 1, 1};
        for (size_t i = 0; i < j.size(); ++i)
            if (!ReadFloat(j[i], channels[i])) return false;
        out = {channels[0], channels[1], channels[2], channels[3]};
        return true;
    }
    return false;
}

// A second member must be a string "component", so {"ref": "a", "x": 1} fails. RefField relies on
// this when it takes both members as strings.
bool ReadRefForm(const Json& j) {
    if (!j.is_object() || j.size() > 2) return false;
    auto id = j.find("ref");
    if (id == j.end() || !id->is_string()) return false;
    auto type = j.find("component");
    if (j.size() == 2 && (type == j.end() || !type->is_string())) return false;
    return true;
}
} // namespace

// Keeps a pointer to `object`, and later views of its keys, so the JSON must outlive the reader
// unchanged.
JsonFieldReader::JsonFieldReader(const Json& object, Pass pass) : pass_(pass) {
    stack_.push_back({&object, {}, {}});
}

// Works on a copy, so a failure part way leaves `out` whole: {"y": 2} over (1, 5, 3) gives (1, 2,
// 3), while an unknown key fails the whole vector. An empty object succeeds and changes nothing.
bool JsonFieldReader::ReadVec3(const Json& j, Vec3& out, bool allowTwo) {
    Vec3 v = out;
    if (j.is_array()) {
        if (j.size() != 3 && !(allowTwo && j.size() == 2)) return false;
        if (!ReadFloat(j[0], v.x) || !ReadFloat(j[1], v.y)) return false;
        if (j.size() == 3 && !ReadFloat(j[2], v.z)) return false;
    } else if (j.is_object()) {
        for (const auto& [key, value] : j.items()) {
            float* axis = key == "x" ? &v.x : key == "y" ? &v.y : key == "z" ? &v.z : nullptr;
            if (!axis || !ReadFloat(value, *axis)) return false;
        }
    } else {
        return false;
    }
    out = v;
    return true;
}

// Inside an array the name is the element's index as text, and an index past the end counts as
// absent. Inside an object the key is marked as read even if its value proves wrong, so a bad
// value is not also reported as an unknown field.
const Json* JsonFieldReader::Lookup(std::string_view name) {
    Frame& frame = stack_.back();
    const Json& node = *frame.node;
    if (node.is_array()) {
        size_t index = 0;
        return ParseNumber(name, index) && index < node.size() ? &node[index] : nullptr;
    }
    auto it = node.find(name);
    if (it == node.end()) return nullptr;
    frame.read.push_back(it.key());
    return &*it;
}

const Json* JsonFieldReader::Value(std::string_view name) {
    return pass_ == Pass::Values ? Lookup(name) : nullptr;
}

std::string JsonFieldReader::PathOf(std::string_view name) const {
    const std::string& base = stack_.back().path;
    return base.empty() ? std::string(name) : base + "." + std::string(name);
}

void JsonFieldReader::Report(std::string_view name, std::string message) {
    problems_.push_back({PathOf(name), std::move(message)});
}

void JsonFieldReader::WrongKind(std::string_view name, std::string_view expected, const Json& got) {
    Report(name, "expected " + std::string(expected) + ", got " + JsonText::Quote(got));
}

void JsonFieldReader::Field(std::string_view name, bool& v) {
    const Json* j = Value(name);
    if (!j) return;
    if (j->is_boolean())
        v = j->get<bool>();
    else
        WrongKind(name, "true or false", *j);
}

// Takes a name, matched exactly, or its index: with three names, 0 to 2 pass and 3 is reported.
void JsonFieldReader::EnumField(std::string_view name, int& v, std::span<const std::string_view> names) {
    const Json* j = Value(name);
    if (!j) return;
    std::string known;
    for (size_t i = 0; i < names.size(); ++i)
        known += (i == 0 ? "" : ", ") + std::to_string(i) + " " + std::string(names[i]);
    if (!j->is_string()) {
        // A number past the names would index past the tables kept per value: the default stays.
        const size_t problems = problems_.size();
        int number = v;
        Field(name, number);
        // The int overload has already reported a value that is no int, so a second report is
        // avoided.
        if (problems_.size() != problems) return;
        if (number >= 0 && static_cast<size_t>(number) < names.size())
            v = number;
        else
            Report(name, "value " + JsonText::Quote(*j) + " is out of range (known: " + known +
                             "); the default " + std::to_string(v) + " stays");
        return;
    }
    const std::string& text = j->get_ref<const std::string&>();
    for (size_t i = 0; i < names.size(); ++i) {
        if (names[i] == text) {
            v = static_cast<int>(i);
            return;
        }
    }
    Report(name, "unknown value " + JsonText::Quote(*j) + " (known: " + known + "); the default " +
                     std::to_string(v) + " stays");
}

// Unsigned is tested first because is_number_integer is also true for unsigned values, and one
// above INT64_MAX would wrap when read as int64_t.
void JsonFieldReader::Field(std::string_view name, int& v) {
    const Json* j = Value(name);
    if (!j) return;
    if (j->is_number_unsigned()) {
        const uint64_t u = j->get<uint64_t>();
        if (u <= static_cast<uint64_t>(INT_MAX))
            v = static_cast<int>(u);
        else
            WrongKind(name, "an int", *j);
    } else if (j->is_number_integer()) {
        const int64_t i = j->get<int64_t>();
        if (i >= INT_MIN && i <= INT_MAX)
            v = static_cast<int>(i);
        else
            WrongKind(name, "an int", *j);
    } else if (j->is_number_float()) {
        const double d = j->get<double>();
        // Takes 3.0 as 3 and refuses 3.5. The range is tested before the cast, since converting a
        // double outside int's range is undefined.
        if (d == std::floor(d) && d >= INT_MIN && d <= INT_MAX)
            v = static_cast<int>(d);
        else
            WrongKind(name, "an int", *j);
    } else {
        WrongKind(name, "an int", *j);
    }
}

void JsonFieldReader::Field(std::string_view name, float& v) {
    const Json* j = Value(name);
    if (j && !ReadFloat(*j, v)) WrongKind(name, "a number", *j);
}

void JsonFieldReader::Field(std::string_view name, double& v) {
    const Json* j = Value(name);
    if (!j) return;
    if (j->is_number())
        v = j->get<double>();
    else
        WrongKind(name, "a number", *j);
}

void JsonFieldReader::Field(std::string_view name, std::string& v) {
    const Json* j = Value(name);
    if (!j) return;
    if (j->is_string())
        v = j->get<std::string>();
    else
        WrongKind(name, "a string", *j);
}

void JsonFieldReader::Field(std::string_view name, Vec2& v) {
    const Json* j = Value(name);
    if (!j) return;
    Vec3 v3{v.x, v.y, 0.0f};
    // A third component is refused up front, since ReadVec3 would accept it and xy() would then
    // drop it silently.
    const bool twoOnly = !(j->is_array() && j->size() == 3) && !(j->is_object() && j->contains("z"));
    if (twoOnly && ReadVec3(*j, v3, true))
        v = v3.xy();
    else
        WrongKind(name, "[x, y]", *j);
}

void JsonFieldReader::Field(std::string_view name, Vec3& v) {
    const Json* j = Value(name);
    if (j && !ReadVec3(*j, v, true)) WrongKind(name, "[x, y, z]", *j);
}

void JsonFieldReader::Field(std::string_view name, Color& v) {
    const Json* j = Value(name);
    if (j && !ReadColor(*j, v)) WrongKind(name, "a colour \"#rrggbb\" or \"#rrggbbaa\"", *j);
}

// Uses Lookup rather than Value because it acts in both passes. A null also sets sawReferences_,
// as it is the References pass that assigns nullptr to the slot.
void JsonFieldReader::RefField(std::string_view name, RefSlot& slot) {
    const Json* j = Lookup(name);
    if (!j) return;
    if (pass_ == Pass::Values) {
        if (j->is_null()) {
            sawReferences_ = true;
        } else if (ReadRefForm(*j)) {
            sawReferences_ = true;
        } else {
            WrongKind(name, "{\"ref\": id}", *j);
        }
        return;
    }
    if (j->is_null()) {
        slot.Assign(nullptr);
        return;
    }
    if (!ReadRefForm(*j)) return; // reported in the Values pass
    const std::string& id = (*j)["ref"].get_ref<const std::string&>();
    if (auto type = j->find("component"); type != j->end()) {
        const std::string& typeName = type->get_ref<const std::string&>();
        if (!TypeRegistry::Instance().Has(typeName)) {
            Report(name, "unknown component type \"" + typeName + "\"");
            return;
        }
    }
    // This message stands when there is no resolver, or when the resolver fails without writing
    // its own.
    std::string error = "no object with id \"" + id + "\"";
    SceneObject* target = resolver_ ? resolver_(id, error) : nullptr;
    if (!target) {
        Report(name, error);
        return;
    }
    if (!slot.Assign(target)) Report(name, "\"" + id + "\" has no " + std::string(slot.WantedComponent()));
}

void JsonFieldReader::AssetField(std::string_view name, AssetSlot& slot) {
    const Json* j = Value(name);
    if (!j || j->is_null()) return;
    const std::string kind(slot.Kind());
    // The single member must be named after the slot's kind: a slot of kind "sound" takes
    // {"sound": "jump"}, and a second member is reported.
    auto it = j->is_object() && j->size() == 1 ? j->find(kind) : j->end();
    if (it == j->end() || !it->is_string()) {
        WrongKind(name, "{\"" + kind + "\": name}", *j);
        return;
    }
    const std::string& asset = it->get_ref<const std::string&>();
    if (!assets_ || !slot.Resolve(*assets_, asset)) {
        Report(name, "no " + kind + " named \"" + asset + "\"");
        return;
    }
    if (assetObserver_) assetObserver_(kind, asset);
}

// On false nothing was pushed, and an EndRecord would pop the parent. A wrong kind is reported in
// the Values pass alone, since the References pass looks up the same records again.
bool JsonFieldReader::BeginRecord(std::string_view name) {
    const Json* j = Lookup(name);
    if (!j) return false;
    if (!j->is_object()) {
        if (pass_ == Pass::Values) WrongKind(name, "an object", *j);
        return false;
    }
    stack_.push_back({j, PathOf(name), {}});
    return true;
}

// Reports before the pop: ReportUnread takes a stack of one frame as the top level, so popping
// first would apply the ignored names to a record directly below it.
void JsonFieldReader::EndRecord() {
    if (pass_ == Pass::Values) ReportUnread(stack_.back());
    stack_.pop_back();
}

bool JsonFieldReader::BeginArray(std::string_view name, size_t& size, bool fixedSize) {
    const Json* j = Lookup(name);
    if (!j) return false;
    if (!j->is_array()) {
        if (pass_ == Pass::Values) WrongKind(name, "an array", *j);
        return false;
    }
    // Only values size an array: the reference pass re-reads an entry after later entries (a scene's
    // override of a template) may have given the array another length.
    if (!fixedSize) {
        if (pass_ == Pass::Values) size = j->size();
    } else if (j->size() != size) {
        if (pass_ == Pass::Values)
            Report(name, "expected " + std::to_string(size) + " elements, got " + std::to_string(j->size()));
        // With 4 expected and 3 given, KeepDefault skips the array in both passes. ReadWhatIsGiven
        // enters it, and element 3 then looks absent and keeps its value.
        if (shortArrays_ == ShortArrays::KeepDefault) return false;
    }
    stack_.push_back({j, PathOf(name), {}});
    return true;
}

void JsonFieldReader::EndArray() {
    stack_.pop_back();
}

// Ignored names count only at the top level, so a "type" inside a nested record is still reported.
void JsonFieldReader::ReportUnread(const Frame& frame) {
    if (!frame.node->is_object()) return;
    for (const auto& [key, value] : frame.node->items()) {
        if (std::find(frame.read.begin(), frame.read.end(), key) != frame.read.end()) continue;
        if (stack_.size() == 1 && std::find(ignored_.begin(), ignored_.end(), key) != ignored_.end())
            continue;
        const std::string& base = frame.path;
        problems_.push_back({base.empty() ? key : base + "." + key, "unknown field"});
    }
}

// Call it with every record and array ended, or the ignored names would be reported too.
void JsonFieldReader::Finish() {
    if (pass_ == Pass::Values) ReportUnread(stack_.front());
}

} // namespace engine
