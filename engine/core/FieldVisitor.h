#pragma once
// Reflection of component and record data. Every component lists its fields once, in
// `void Fields(FieldVisitor& v)`, as `v.Field("name", member)`. The same list serves the scene loader,
// the JSON record writer and reader, the runner's --watch and the scene checker.
//
// Plain records list theirs in a member `template <class V> void Fields(V& v)` or
// `void Fields(FieldVisitor& v)`; nested records, vectors and fixed arrays of anything listed are walked.

#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/core/Vec3.h"

#include <array>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

class SceneObject;
class Component;
class AssetDatabase;

// Type-erased access to a Ref<T> field.
class RefSlot {
public:
    virtual ~RefSlot() = default;
    // Points the reference at `target` (or at its component of the field's type). False when the target
    // has no such component; the reference is then left empty.
    virtual bool Assign(SceneObject* target) = 0;
    virtual SceneObject* TargetObject() const = 0;
    // Empty for a reference to a scene object; else the component type the field wants.
    virtual std::string_view WantedComponent() const = 0;
};

// Type-erased access to an AssetRef<A> field (sounds, sprites, animators, materials, templates).
class AssetSlot {
public:
    virtual ~AssetSlot() = default;
    virtual std::string_view Kind() const = 0;
    virtual const std::string& Name() const = 0;
    // Loads the named asset; false when it does not exist (the field is then left empty).
    virtual bool Resolve(AssetDatabase& assets, const std::string& name) = 0;
};

// A named asset shared between the objects that use it. A::kAssetKind names the kind in scene data
// ("sound", "sprite", "animator", "material", "template"); A::Load(assets, name) loads it.
template <class A> struct AssetRef {
    std::string name;
    std::shared_ptr<const A> asset;

    explicit operator bool() const { return asset != nullptr; }
    const A* operator->() const { return asset.get(); }
    const A& operator*() const { return *asset; }
};

class FieldVisitor;

// Names of an enumeration's values in order, so scene data may give "kinematic" as well as 1:
//   template <> struct EnumNames<Body2D::BodyType> { static constexpr std::array<std::string_view, 3>
//   names{"dynamic", "kinematic", "static"}; };
template <class E> struct EnumNames;

template <class E>
concept NamedEnum = requires {
    EnumNames<E>::names;
};

template <class R>
concept HasFieldsMember = requires(R& r, FieldVisitor& v) {
    r.Fields(v);
};

class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;

    virtual void Field(std::string_view name, bool& v) = 0;
    virtual void Field(std::string_view name, int& v) = 0;
    virtual void Field(std::string_view name, float& v) = 0;
    virtual void Field(std::string_view name, double& v) = 0;
    virtual void Field(std::string_view name, std::string& v) = 0;
    virtual void Field(std::string_view name, Vec2& v) = 0;
    virtual void Field(std::string_view name, Vec3& v) = 0;
    virtual void Field(std::string_view name, Color& v) = 0;
    virtual void RefField(std::string_view name, RefSlot& slot) = 0;
    virtual void AssetField(std::string_view name, AssetSlot& slot) = 0;

    // Records: visited only when BeginRecord returns true.
    virtual bool BeginRecord(std::string_view name) = 0;
    virtual void EndRecord() = 0;
    // Arrays: the visitor may change `size` unless `fixedSize`; elements are then visited by index.
    virtual bool BeginArray(std::string_view name, size_t& size, bool fixedSize) = 0;
    virtual void EndArray() = 0;
    // A named enumeration; visitors that know no names treat it as its number. Readers keep the value
    // when a number is not one of the enumeration's.
    virtual void EnumField(std::string_view name, int& v, std::span<const std::string_view> /*names*/) {
        Field(name, v);
    }

    // Enumerations are stored as their integer values.
    template <class E>
    requires std::is_enum_v<E>
    void Field(std::string_view name, E& e) {
        int v = static_cast<int>(e);
        if constexpr (NamedEnum<E>)
            EnumField(name, v, EnumNames<E>::names);
        else
            Field(name, v);
        e = static_cast<E>(v);
    }

    // An int that holds a value of the named enumeration E (the game's ints for enemy and pickup
    // types): read like E, by name or number, in its range.
    template <NamedEnum E> void EnumField(std::string_view name, int& v) {
        EnumField(name, v, EnumNames<E>::names);
    }

    template <class R>
    requires HasFieldsMember<R>
    void Field(std::string_view name, R& record) {
        if (!BeginRecord(name)) return;
        record.Fields(*this);
        EndRecord();
    }

    template <class T> void Field(std::string_view name, Ref<T>& ref);

    template <class A> void Field(std::string_view name, AssetRef<A>& ref);

    template <class T> void Field(std::string_view name, std::vector<T>& items) {
        static_assert(!std::is_same_v<T, bool>, "use std::vector<int> or std::array<bool, N>");
        size_t n = items.size();
        if (!BeginArray(name, n, false)) return;
        items.resize(n);
        for (size_t i = 0; i < n; ++i) Field(IndexName(i), items[i]);
        EndArray();
    }

    template <class T, size_t N> void Field(std::string_view name, std::array<T, N>& items) {
        size_t n = N;
        if (!BeginArray(name, n, true)) return;
        for (size_t i = 0; i < N; ++i) Field(IndexName(i), items[i]);
        EndArray();
    }

private:
    static std::string_view IndexName(size_t i);
};

} // namespace engine
