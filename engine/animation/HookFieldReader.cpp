#include "engine/animation/HookFieldReader.h"

#include "engine/core/Log.h"

namespace engine {

HookFieldReader::HookFieldReader(const Json& members, std::string where)
    : members_(members), where_(std::move(where)) {}

const Json* HookFieldReader::Member(std::string_view name) {
    if (!members_.is_object()) return nullptr;
    auto it = members_.find(std::string(name));
    if (it == members_.end()) return nullptr;
    read_.emplace(name);
    return &*it;
}

void HookFieldReader::Report(std::string_view name, std::string_view message) const {
    if (where_.empty()) return;
    Log::Write("Animator", where_ + "." + std::string(name) + ": " + std::string(message));
}

void HookFieldReader::ReportUnused() const {
    if (!members_.is_object()) return;
    for (const auto& [key, value] : members_.items())
        if (!read_.contains(key)) Report(key, "the hook has no such field; ignored");
}

template <class T, class Fits>
void HookFieldReader::Scalar(std::string_view name, T& v, Fits fits, std::string_view expected) {
    if (const Json* m = Member(name)) {
        if (fits(*m))
            v = m->get<T>();
        else
            Report(name, expected);
    }
}

void HookFieldReader::Field(std::string_view name, bool& v) {
    Scalar(
        name, v, [](const Json& j) { return j.is_boolean(); }, "expected true or false");
}

void HookFieldReader::Field(std::string_view name, int& v) {
    Scalar(
        name, v, [](const Json& j) { return j.is_number_integer(); }, "expected a whole number");
}

void HookFieldReader::Field(std::string_view name, float& v) {
    Scalar(
        name, v, [](const Json& j) { return j.is_number(); }, "expected a number");
}

void HookFieldReader::Field(std::string_view name, double& v) {
    Scalar(
        name, v, [](const Json& j) { return j.is_number(); }, "expected a number");
}

void HookFieldReader::Field(std::string_view name, std::string& v) {
    Scalar(
        name, v, [](const Json& j) { return j.is_string(); }, "expected a string");
}

bool HookFieldReader::Numbers(std::string_view name, const Json& member, float* out, size_t n) const {
    bool ok = member.is_array() && member.size() == n;
    for (size_t i = 0; ok && i < n; ++i)
        ok = member[i].is_number();
    if (!ok) {
        Report(name, "expected an array of " + std::to_string(n) + " numbers");
        return false;
    }
    for (size_t i = 0; i < n; ++i)
        out[i] = member[i].get<float>();
    return true;
}

void HookFieldReader::Field(std::string_view name, Vec2& v) {
    float xy[2];
    if (const Json* m = Member(name); m && Numbers(name, *m, xy, 2)) v = {xy[0], xy[1]};
}

void HookFieldReader::Field(std::string_view name, Vec3& v) {
    float xyz[3];
    if (const Json* m = Member(name); m && Numbers(name, *m, xyz, 3)) v = {xyz[0], xyz[1], xyz[2]};
}

void HookFieldReader::Unsupported(std::string_view name) {
    if (Member(name)) Report(name, "this kind of field cannot be set in animator data; ignored");
}

void HookFieldReader::Field(std::string_view name, Color&) {
    Unsupported(name);
}
void HookFieldReader::RefField(std::string_view name, RefSlot&) {
    Unsupported(name);
}
void HookFieldReader::AssetField(std::string_view name, AssetSlot&) {
    Unsupported(name);
}

bool HookFieldReader::BeginRecord(std::string_view name) {
    Unsupported(name);
    return false;
}

bool HookFieldReader::BeginArray(std::string_view name, size_t&, bool) {
    Unsupported(name);
    return false;
}

} // namespace engine
