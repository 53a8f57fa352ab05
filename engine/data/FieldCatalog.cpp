/*
 * Turns what a component declares through Fields() and Operations() into text: a path, type and
 * value per field, a name and argument list per operation. Describe makes a component of the
 * wanted type in a throwaway world, runs Lister and OperationLister over it and lays the results
 * out in columns; Transform and SceneObject come from a fixed table instead. Lister keeps a stack
 * of frames for the records and arrays it is inside, which gives fields their paths and lets an
 * array fold its elements into one entry.
 */
#include "engine/data/FieldCatalog.h"

#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/data/JsonFieldWriter.h"

#include <algorithm>
#include <cstdint>
#include <map>

namespace engine {

namespace {

// Whole numbers without a fraction, as scene data writes them ("0", not "0.0").
Json Plain(const Json& value) {
    if (value.is_number_float()) {
        const double d = value.get<double>();
        if (d == static_cast<double>(static_cast<int64_t>(d)) && d > -1e15 && d < 1e15)
            return static_cast<int64_t>(d);
        return value;
    }
    if (!value.is_structured()) return value;
    Json out = value;
    // Arrays and objects are converted element by element, so [1.0, 0.5] becomes [1, 0.5].
    for (auto& element : out) element = Plain(element);
    return out;
}

std::string Text(const Json& value) {
    // With `replace`, text that is not valid UTF-8 gets replacement characters, where the default
    // handler would throw.
    return Plain(value).dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Walks Fields() and writes down each field's path, type and value. An array is one entry: its element
// type comes from its first element (an empty list is grown to one element to learn it, which is why
// the catalog works on a component of its own), and its value lists the elements when they are plain.
class Lister final : public FieldVisitor {
public:
    explicit Lister(std::vector<FieldCatalog::Field>& out) : out_(out) {}

    void Field(std::string_view name, bool& v) override { Add(name, "bool", v); }
    void Field(std::string_view name, int& v) override { Add(name, "int", v); }
    void Field(std::string_view name, float& v) override { Add(name, "float", JsonFieldWriter::Float(v)); }
    void Field(std::string_view name, double& v) override { Add(name, "double", v); }
    void Field(std::string_view name, std::string& v) override { Add(name, "text", v); }
    void Field(std::string_view name, Vec2& v) override {
        Add(name, "Vec2", Json::array({JsonFieldWriter::Float(v.x), JsonFieldWriter::Float(v.y)}));
    }
    void Field(std::string_view name, Vec3& v) override {
        Add(name, "Vec3",
            Json::array(
                {JsonFieldWriter::Float(v.x), JsonFieldWriter::Float(v.y), JsonFieldWriter::Float(v.z)}));
    }
    void Field(std::string_view name, Color& v) override {
        Add(name, "colour", JsonFieldWriter::ColorValue(v));
    }
    void EnumField(std::string_view name, int& v, std::span<const std::string_view> names) override {
        // The names Idle and Run give the type "one of Idle, Run".
        std::string type = "one of";
        for (size_t i = 0; i < names.size(); ++i) type += (i ? ", " : " ") + std::string(names[i]);
        // A value outside the names, such as 5 with three names, is listed as the number itself.
        const bool named = v >= 0 && static_cast<size_t>(v) < names.size();
        Add(name, type, named ? Json(std::string(names[static_cast<size_t>(v)])) : Json(v));
    }
    void RefField(std::string_view name, RefSlot& slot) override {
        const std::string_view wanted = slot.WantedComponent();
        // The target is not looked at: the value is null whatever the slot holds.
        Add(name, wanted.empty() ? "reference to an object" : "reference to " + std::string(wanted), nullptr);
    }
    void AssetField(std::string_view name, AssetSlot& slot) override {
        Add(name, std::string(slot.Kind()),
            slot.Name().empty() ? Json(nullptr) : Json::object({{std::string(slot.Kind()), slot.Name()}}));
    }

    bool BeginRecord(std::string_view name) override {
        // When this returns false no frame is pushed, so EndRecord may follow only a BeginRecord
        // that returned true.
        if (!Enter(name, "record")) return false;
        // The 0 is a filler: only array frames use `entry`.
        frames_.push_back({Path(name), 0, false, false, false});
        return true;
    }
    void EndRecord() override { frames_.pop_back(); }

    // A list holding 3 and 1 starts with the type "array", becomes "array of int" at its first
    // element and gets the value "[3,1]" in EndArray. A fixed array carries its size in the type,
    // as in "array[4] of float".
    bool BeginArray(std::string_view name, size_t& size, bool fixedSize) override {
        if (!Enter(name, fixedSize ? "array[" + std::to_string(size) + "]" : "array")) return false;
        const bool grown = size == 0 && !fixedSize;
        if (grown) size = 1;
        // Enter has just added this array's entry, so it is the last one. The frame keeps its
        // index, not a pointer, because out_ may move its entries as more are added.
        out_.back().value = grown ? "[]" : "";
        frames_.push_back({Path(name), out_.size() - 1, true, false, grown});
        // One buffer is enough for nested arrays: an array that holds arrays is not plain, so the
        // inner one overwrites nothing that the outer one needs.
        values_ = Json::array();
        return true;
    }
    void EndArray() override {
        const Frame frame = frames_.back();
        frames_.pop_back();
        FieldCatalog::Field& array = out_[frame.entry];
        // A grown list keeps the "[]" it was given at the start. Elements that are records or
        // arrays leave `plain` false, and the value reads "[...]".
        if (!frame.grown && array.value.empty()) array.value = frame.plain ? Text(values_) : "[...]";
    }

private:
    struct Frame {
        std::string path;
        size_t entry;
        bool array;
        bool typed; // an array whose element type is known
        bool grown;
        bool plain = false; // elements are plain values, gathered into values_
    };

    // A record frame adds the member's name, an array frame adds "<i>" whatever the element is
    // called: an element of the array "levels" in the record "stats" is "stats.levels.<i>".
    std::string Path(std::string_view name) const {
        if (frames_.empty()) return std::string(name);
        return frames_.back().path + "." + (frames_.back().array ? std::string("<i>") : std::string(name));
    }

    // A record or array field: listed, unless it is a later element of an array (not visited again)
    // or a record element, which its array's line describes.
    bool Enter(std::string_view name, const std::string& type) {
        if (!frames_.empty() && frames_.back().array) {
            Frame& array = frames_.back();
            // The first element has settled the type; returning false keeps the members of later
            // ones from being listed again.
            if (array.typed) return false;
            array.typed = true;
            out_[array.entry].type += " of " + type;
            // A record element gets no entry, but its members are still visited, with paths such
            // as "items.<i>.count". An array element goes on to an entry of its own.
            if (type == "record") return true;
        }
        out_.push_back({Path(name), type, ""});
        return true;
    }

    void Add(std::string_view name, const std::string& type, Json value) {
        // Catches only direct elements of an array. A member of a record inside the array has the
        // record's frame on top and gets its own entry below.
        if (!frames_.empty() && frames_.back().array) {
            Frame& array = frames_.back();
            if (!array.typed) {
                array.typed = true;
                array.plain = true;
                out_[array.entry].type += " of " + type;
            }
            // The one element of a grown list is not part of the component's data, so its value is
            // dropped.
            if (array.plain && !array.grown) values_.push_back(std::move(value));
            return;
        }
        out_.push_back({Path(name), type, Text(value)});
    }

    std::vector<FieldCatalog::Field>& out_;
    std::vector<Frame> frames_;
    Json values_; // the plain elements of the innermost array
};

class OperationLister final : public OperationVisitor {
public:
    explicit OperationLister(std::vector<FieldCatalog::Operation>& out) : out_(out) {}

    // Holds the argument kinds for the Op that follows, which must have the same name to get them.
    void Arguments(std::string_view name, std::string_view kinds) override {
        pending_ = std::string(name);
        kinds_ = "(" + std::string(kinds) + ")";
    }
    void Op(std::string_view name, std::function<void(const Args&)>) override {
        // An operation whose arguments were not announced reads "(...)". Clearing pending_
        // afterwards keeps the kinds from reaching a later operation.
        out_.push_back({std::string(name), pending_ == name ? kinds_ : "(...)"});
        pending_.clear();
    }
    using OperationVisitor::Op;

private:
    std::vector<FieldCatalog::Operation>& out_;
    std::string pending_;
    std::string kinds_;
};

// What watches read of every object besides its components' fields.
const std::map<std::string, std::vector<FieldCatalog::Field>, std::less<>>& EngineFields() {
    // std::less<> lets Describe search with a string_view without building a string.
    static const std::map<std::string, std::vector<FieldCatalog::Field>, std::less<>> fields = {
        {"Transform",
         {{"position", "Vec3, world", "[0, 0, 0]"},
          {"rotation", "Vec3, world Euler degrees in [0, 360)", "[0, 0, 0]"},
          {"scale", "Vec3, local", "[1, 1, 1]"}}},
        {"SceneObject", {{"active", "bool", "true"}, {"activeInHierarchy", "bool", "true"}}},
    };
    return fields;
}

// Text of 5 characters at width 8 gets 3 spaces. Text wider than `width` is left whole; the
// comparison keeps the unsigned subtraction from wrapping.
std::string Padded(const std::string& text, size_t width) {
    return text + std::string(width > text.size() ? width - text.size() : 0, ' ');
}

} // namespace

// The visit asks empty lists in `component` to grow to one element, so pass a component made for
// listing, not one in use.
std::vector<FieldCatalog::Field> FieldCatalog::FieldsOf(Component& component) {
    std::vector<Field> fields;
    Lister lister(fields);
    component.Fields(lister);
    return fields;
}

// Only names and argument kinds are kept; the functions that the component hands over are not
// called.
std::vector<FieldCatalog::Operation> FieldCatalog::OperationsOf(Component& component) {
    std::vector<Operation> operations;
    OperationLister lister(operations);
    component.Operations(lister);
    return operations;
}

std::optional<std::string> FieldCatalog::Describe(std::string_view type) {
    std::vector<Field> fields;
    std::vector<Operation> operations;
    // The fixed table is asked first, so its two names do not reach the registry.
    if (auto engineFields = EngineFields().find(type); engineFields != EngineFields().end()) {
        fields = engineFields->second;
    } else {
        auto made = TypeRegistry::Instance().Create(type);
        if (!made) return std::nullopt;
        // On an object of a world of its own that never runs: some fields read their object.
        World world;
        // The listing is taken before EndBuild, and no OnCreateTree or Tick is called, so the
        // values are those of a component just made.
        world.BeginBuild();
        Component* component =
            world.CreateScene("Catalog").NewObject(std::string(type))->AddComponent(std::move(made));
        // Both lists hold strings of their own, so they stay valid when the world and its
        // component are destroyed at the end of this block.
        fields = FieldsOf(*component);
        operations = OperationsOf(*component);
        world.EndBuild();
    }
    const std::string name(type);
    std::string out = name + ": watch as OBJECT." + name + ".FIELD[.member...]" +
                      (operations.empty() ? "" : "; call as OBJECT." + name + ".OPERATION [ARGS]") + "\n";
    size_t pathWidth = 0;
    size_t typeWidth = 0;
    // The widths need a pass over all fields before any line is written. With a longest path of 5
    // characters, types start after 9: 2 of indent, 5 of path and 2 between.
    for (const Field& f : fields) {
        pathWidth = std::max(pathWidth, f.path.size());
        typeWidth = std::max(typeWidth, f.type.size());
    }
    out += "fields (name, type, value when made):\n";
    if (fields.empty()) out += "  none\n";
    for (const Field& f : fields) {
        // A record has no value, so its line would end in padding; trailing spaces are cut.
        std::string line = "  " + Padded(f.path, pathWidth + 2) + Padded(f.type, typeWidth + 2) + f.value;
        while (!line.empty() && line.back() == ' ') line.pop_back();
        out += line + "\n";
    }
    if (!operations.empty()) {
        out += "operations:\n";
        for (const Operation& op : operations) out += "  " + op.name + op.arguments + "\n";
    }
    return out;
}

} // namespace engine
