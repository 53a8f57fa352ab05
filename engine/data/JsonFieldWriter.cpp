/*
 * Builds a JSON tree from a visitor's calls, with a stack of pointers to the containers still
 * open. Each value goes where Slot puts it in the innermost container, and records and arrays
 * become containers themselves until their End call. A filtered field gets no slot, so its Begin
 * call returns false and nothing inside it should be visited.
 */
#include "engine/data/JsonFieldWriter.h"

#include "engine/core/SceneObject.h"

#include <charconv>
#include <cmath>

namespace engine {

namespace {
Json RefByName(const RefSlot& slot) {
    const SceneObject* target = slot.TargetObject();
    return target ? Json(target->Name()) : Json(nullptr);
}

// The negated test also refuses NaN. 0.5 fails, as 127.5 rounds to 128 and 128/255 is about 0.502.
bool WholeStep(float c) {
    if (!(c >= 0.0f && c <= 1.0f)) return false;
    return static_cast<float>(std::lround(c * 255.0f)) / 255.0f == c;
}
} // namespace

// Earlier content of `out` is dropped. Its address is kept, so it must stay in place until the
// visit ends.
JsonFieldWriter::JsonFieldWriter(Json& out) : refWriter_(RefByName) {
    out = Json::object();
    stack_.push_back(&out);
}

Json JsonFieldWriter::Float(float v) {
    if (!std::isfinite(v)) return nullptr;
    // The shortest text that reads back as v, held as the double it parses to, so that the JSON text is
    // that short form too.
    char text[32];
    // For 0.1f the text is "0.1", which parses to the double 0.1; a direct cast would print as
    // 0.10000000149011612.
    const auto end = std::to_chars(text, text + sizeof text, v).ptr;
    double d = 0.0;
    std::from_chars(text, end, d);
    // One float (7.038531e-26) double-rounds wrongly through its shortest text; keep it exact.
    if (static_cast<float>(d) != v) d = v;
    return d;
}

// Opaque red gives "#ff0000", and with alpha 0 "#ff000000". The check on whole steps keeps each
// byte within 0..255, and so the index into kHex in range.
Json JsonFieldWriter::ColorValue(Color c) {
    if (!WholeStep(c.r) || !WholeStep(c.g) || !WholeStep(c.b) || !WholeStep(c.a))
        return Json::array({Float(c.r), Float(c.g), Float(c.b), Float(c.a)});
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text = "#";
    auto put = [&](float channel) {
        const long byte = std::lround(channel * 255.0f);
        text += kHex[byte >> 4];
        text += kHex[byte & 15];
    };
    put(c.r);
    put(c.g);
    put(c.b);
    if (c.a != 1.0f) put(c.a);
    return text;
}

// Array elements are appended in visiting order and their name is ignored. Only the innermost
// container grows, so the pointers to outer ones on the stack stay valid. The name filter applies
// at the top level alone, which lets a chosen record through with its contents.
Json* JsonFieldWriter::Slot(std::string_view name) {
    Json& top = *stack_.back();
    if (top.is_array()) {
        top.push_back(nullptr);
        return &top.back();
    }
    if (stack_.size() == 1 && !only_.empty() && name != only_) return nullptr;
    return &top[std::string(name)];
}

void JsonFieldWriter::Field(std::string_view name, bool& v) {
    if (Json* s = Slot(name)) *s = v;
}

void JsonFieldWriter::Field(std::string_view name, int& v) {
    if (Json* s = Slot(name)) *s = v;
}

void JsonFieldWriter::Field(std::string_view name, float& v) {
    if (Json* s = Slot(name)) *s = Float(v);
}

void JsonFieldWriter::Field(std::string_view name, double& v) {
    if (Json* s = Slot(name)) *s = std::isfinite(v) ? Json(v) : Json(nullptr);
}

void JsonFieldWriter::Field(std::string_view name, std::string& v) {
    if (Json* s = Slot(name)) *s = v;
}

void JsonFieldWriter::Field(std::string_view name, Vec2& v) {
    if (Json* s = Slot(name)) *s = Json::array({Float(v.x), Float(v.y)});
}

void JsonFieldWriter::Field(std::string_view name, Vec3& v) {
    if (Json* s = Slot(name)) *s = Json::array({Float(v.x), Float(v.y), Float(v.z)});
}

void JsonFieldWriter::Field(std::string_view name, Color& v) {
    if (Json* s = Slot(name)) *s = ColorValue(v);
}

void JsonFieldWriter::RefField(std::string_view name, RefSlot& slot) {
    if (Json* s = Slot(name)) *s = refWriter_(slot);
}

void JsonFieldWriter::AssetField(std::string_view name, AssetSlot& slot) {
    Json* s = Slot(name);
    if (!s) return;
    if (slot.Name().empty())
        *s = nullptr;
    else
        *s = Json::object({{std::string(slot.Kind()), slot.Name()}});
}

bool JsonFieldWriter::BeginRecord(std::string_view name) {
    Json* s = Slot(name);
    if (!s) return false;
    *s = Json::object();
    stack_.push_back(s);
    return true;
}

void JsonFieldWriter::EndRecord() {
    stack_.pop_back();
}

// The size is not needed, as the length follows from the elements visited; an array with none is
// written as [].
bool JsonFieldWriter::BeginArray(std::string_view name, size_t&, bool) {
    Json* s = Slot(name);
    if (!s) return false;
    *s = Json::array();
    stack_.push_back(s);
    return true;
}

void JsonFieldWriter::EndArray() {
    stack_.pop_back();
}

} // namespace engine
