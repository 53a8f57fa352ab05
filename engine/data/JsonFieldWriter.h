#pragma once
// Writes component and record fields into a JSON object, members in declaration order: numbers,
// booleans, strings, arrays, nested records as objects, vectors as [x, y] or [x, y, z], colours as
// "#rrggbb" or "#rrggbbaa", assets as {"sound": name} and the like. Floats are written so that they read
// back to the same float, in their shortest form. A colour whose channels are not whole 8-bit steps is
// written as [r, g, b, a] instead, so that nothing is lost on a copy.
//
// References go through a hook: by default the target object's name (what the runner's --watch shows);
// cloning writes {"ref": id} with ids of its own.

#include "engine/core/FieldVisitor.h"
#include "engine/data/AssetDatabase.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {

class JsonFieldWriter final : public FieldVisitor {
public:
    using RefWriter = std::function<Json(const RefSlot&)>;

    // `out` becomes an object holding the fields visited.
    explicit JsonFieldWriter(Json& out);

    void SetRefWriter(RefWriter writer) { refWriter_ = std::move(writer); }
    // Writes only the top-level field of this name, with everything inside it.
    void OnlyField(std::string name) { only_ = std::move(name); }

    // The JSON number for a float (null for NaN and infinities, which JSON cannot hold).
    static Json Float(float v);
    static Json ColorValue(Color c);

    void Field(std::string_view name, bool& v) override;
    void Field(std::string_view name, int& v) override;
    void Field(std::string_view name, float& v) override;
    void Field(std::string_view name, double& v) override;
    void Field(std::string_view name, std::string& v) override;
    void Field(std::string_view name, Vec2& v) override;
    void Field(std::string_view name, Vec3& v) override;
    void Field(std::string_view name, Color& v) override;
    void RefField(std::string_view name, RefSlot& slot) override;
    void AssetField(std::string_view name, AssetSlot& slot) override;
    bool BeginRecord(std::string_view name) override;
    void EndRecord() override;
    bool BeginArray(std::string_view name, size_t& size, bool fixedSize) override;
    void EndArray() override;
    using FieldVisitor::Field;

private:
    // Where the next value goes; nullptr when the field is filtered out.
    Json* Slot(std::string_view name);

    std::vector<Json*> stack_;
    RefWriter refWriter_;
    std::string only_;
};

} // namespace engine
