#pragma once
// Sets a state hook's fields from its members in controller data: numbers, booleans, strings and
// vectors ([x, y] or [x, y, z]). Hooks get their scene objects from the animated object at run time,
// so references, assets, colours, records and arrays are not read here. With a `where` prefix (the
// file and member path) the reader logs members of the wrong type and members the hook does not have;
// with an empty one it applies what fits and says nothing, for data already checked.

#include "engine/core/FieldVisitor.h"
#include "engine/data/AssetDatabase.h"

#include <set>
#include <string>
#include <string_view>

namespace engine {

class HookFieldReader final : public FieldVisitor {
  public:
    HookFieldReader(const Json& members, std::string where);

    // Logs the members that no field asked for; call after hook.Fields(reader).
    void ReportUnused() const;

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
    void EndRecord() override {}
    bool BeginArray(std::string_view name, size_t& size, bool fixedSize) override;
    void EndArray() override {}

    using FieldVisitor::Field;

  private:
    // The member for a field, marked as read; nullptr when absent.
    const Json* Member(std::string_view name);
    template <class T, class Fits>
    void Scalar(std::string_view name, T& v, Fits fits, std::string_view expected);
    // Reads `n` numbers of an array member into `out`; false (logged) when it is not such an array.
    bool Numbers(std::string_view name, const Json& member, float* out, size_t n) const;
    void Unsupported(std::string_view name);
    void Report(std::string_view name, std::string_view message) const;

    const Json& members_;
    std::string where_;
    std::set<std::string, std::less<>> read_;
};

} // namespace engine
