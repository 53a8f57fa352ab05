#pragma once
// Reads component and record fields from a JSON object. Members that are absent keep the field's
// current value (its default); a value of the wrong kind is reported with its member path
// ("levelStats.coins.3") and the default kept; members that no field reads are reported by Finish().
//
// Values are what FieldVisitor lists, in the forms JsonFieldWriter writes; vectors may also be objects
// {"x": .., "y": .., "z": ..} (an axis left out, or z in [x, y], keeps its value) and colours arrays
// [r, g, b(, a)]. References ({"ref": id} or
// {"ref": id, "component": Type}) are assigned in a second pass, once every object of a file exists:
// the Values pass only checks their form and notes that there are some; the References pass assigns
// them through a resolver and touches nothing else. Assets ({"sound": name}, ...) load through the
// asset database given.

#include "engine/core/FieldVisitor.h"
#include "engine/data/AssetDatabase.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {

class JsonFieldReader final : public FieldVisitor {
public:
    enum class Pass { Values, References };
    struct Problem {
        std::string field; // member path, "speed" or "levelStats.coins.3"
        std::string message;
    };
    // The object a reference id names, or nullptr with `error` set.
    using RefResolver = std::function<SceneObject*(const std::string& id, std::string& error)>;
    // Told of every asset loaded, by kind and name.
    using AssetObserver = std::function<void(std::string_view kind, const std::string& name)>;

    explicit JsonFieldReader(const Json& object, Pass pass = Pass::Values);

    // A fixed-size array given with another length: scene data keeps the default whole (a part would mix
    // the data's values with the defaults); plain records read back as far as they hold.
    enum class ShortArrays { KeepDefault, ReadWhatIsGiven };
    void SetShortArrays(ShortArrays rule) { shortArrays_ = rule; }

    void SetAssets(AssetDatabase* assets) { assets_ = assets; }
    void SetAssetObserver(AssetObserver observer) { assetObserver_ = std::move(observer); }
    void SetRefResolver(RefResolver resolver) { resolver_ = std::move(resolver); }
    // Top-level members that are not fields (a component entry's "type"), never reported.
    void SetIgnoredMembers(std::vector<std::string> names) { ignored_ = std::move(names); }

    // Reports the top-level members that no field read (Values pass). Call after the visit.
    void Finish();
    const std::vector<Problem>& Problems() const { return problems_; }
    bool SawReferences() const { return sawReferences_; }

    // Shared with the scene builder for object attributes; false when `j` has the wrong form.
    static bool ReadVec3(const Json& j, Vec3& out, bool allowTwo);

    void Field(std::string_view name, bool& v) override;
    void Field(std::string_view name, int& v) override;
    void EnumField(std::string_view name, int& v, std::span<const std::string_view> names) override;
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
    struct Frame {
        const Json* node;
        std::string path;
        std::vector<std::string_view> read; // members of an object that a field read
    };

    // The member or element for `name` in the current frame, or nullptr when absent.
    const Json* Lookup(std::string_view name);
    // Lookup for plain values: nullptr in the References pass.
    const Json* Value(std::string_view name);
    std::string PathOf(std::string_view name) const;
    void Report(std::string_view name, std::string message);
    void WrongKind(std::string_view name, std::string_view expected, const Json& got);
    void ReportUnread(const Frame& frame);

    Pass pass_;
    std::vector<Frame> stack_;
    std::vector<Problem> problems_;
    std::vector<std::string> ignored_;
    AssetDatabase* assets_ = nullptr;
    AssetObserver assetObserver_;
    RefResolver resolver_;
    bool sawReferences_ = false;
    ShortArrays shortArrays_ = ShortArrays::KeepDefault;
};

} // namespace engine
