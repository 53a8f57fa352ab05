#pragma once
// Behaviour attached to a scene object. The world calls, for each component:
//   OnCreate          once, when the object is first active in the hierarchy (at creation for active objects)
//   OnEnabled         after OnCreate and whenever the component or its object becomes active again
//   BeforeFirstFrame  once, before the component's first physics or frame step; all OnCreate calls of
//                     a loaded scene come first, and after instantiation it waits until the creating code has
//                     returned
//   PhysicsStep       every physics step (0.02 s of game time)
//   FrameStep         every frame; LateFrameStep after every FrameStep
//   OnDisabled / OnDestroyed
// and the contact, trigger and particle callbacks after each physics step (never inside it).
// Inactive objects and disabled components get none of these, and a component is called for a step
// only if its type overrides that step (StepsOf).

#include "engine/core/FieldVisitor.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Sequence.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace engine {

class Collider;
struct Contact;
struct Time;
class World;

// The public operations a component offers to buttons, sliders, the runner's `call` and replays. The
// typed forms say what arguments they take; whoever calls checks the texts with CheckArguments first, so
// an operation never runs on a number it could not read.
class OperationVisitor {
public:
    using Args = std::vector<std::string>;
    virtual ~OperationVisitor() = default;
    virtual void Op(std::string_view name, std::function<void(const Args&)> fn) = 0;
    // Told, before the Op call, what arguments an operation takes: kinds "int", "float" and "text"
    // separated by spaces ("" for none). An operation that reads its arguments itself says nothing.
    virtual void Arguments(std::string_view /*name*/, std::string_view /*kinds*/) {}

    void Op(std::string_view name, std::function<void()> fn);
    void OpInt(std::string_view name, std::function<void(int)> fn);
    void OpFloat(std::string_view name, std::function<void(float)> fn);
    void OpString(std::string_view name, std::function<void(const std::string&)> fn);
    void OpVec3(std::string_view name, std::function<void(Vec3)> fn);

    // The one reading of operation arguments: as many as `kinds` names, each of its kind (whole
    // numbers for "int", finite numbers for "float"). False with `error` saying which is wrong.
    static bool CheckArguments(std::string_view kinds, const Args& args, std::string& error);
};

// The per-step methods and contact handlers a component type overrides, as bits.
enum StepBits : uint16_t {
    kPhysicsStepBit = 1 << 0,
    kFrameStepBit = 1 << 1,
    kLateFrameStepBit = 1 << 2,
    kContactBeginBit = 1 << 3,
    kContactStayBit = 1 << 4,
    kContactEndBit = 1 << 5,
    kTriggerBeginBit = 1 << 6,
    kTriggerStayBit = 1 << 7,
    kTriggerEndBit = 1 << 8,
    kAllStepBits = (1 << 9) - 1
};

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    virtual void OnCreate() {}
    virtual void OnEnabled() {}
    virtual void BeforeFirstFrame() {}
    virtual void PhysicsStep() {}
    virtual void FrameStep() {}
    virtual void LateFrameStep() {}
    virtual void OnDisabled() {}
    virtual void OnDestroyed() {}

    virtual void OnContactBegin(const Contact&) {}
    virtual void OnContactStay(const Contact&) {}
    virtual void OnContactEnd(const Contact&) {}
    virtual void OnTriggerBegin(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerEnd(Collider&) {}
    virtual void OnParticleContact(SceneObject&) {}

    // Data and operations, listed once (see FieldVisitor.h).
    virtual void Fields(FieldVisitor&) {}
    virtual void Operations(OperationVisitor&) {}

    // The registered type name ("PlayerControl"); empty for unregistered types.
    std::string_view TypeName() const;

    SceneObject& Owner() const { return *owner_; }
    Transform& GetTransform() const { return owner_->GetTransform(); }
    World& GetWorld() const { return owner_->GetWorld(); }
    const Time& GetTime() const;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const { return enabled_ && owner_->ActiveInHierarchy(); }
    bool HasStarted() const { return started_; }
    // The component's own type, kept when it was added to its object.
    const std::type_info* ExactType() const { return type_; }
    // Whether the component's type overrides the step or handler of `bit` (StepBits).
    bool Overrides(uint16_t bit) const { return (steps_ & bit) != 0; }

    template <class T> T* Find() const { return owner_->Find<T>(); }

    // Timed sequences owned by this component: run at once up to their first wait, paused while the
    // object is inactive, ended with the component.
    SequenceHandle StartSequence(Sequence sequence);
    void StopSequence(SequenceHandle& handle);

private:
    friend class SceneObject;
    friend class World;

    SceneObject* owner_ = nullptr;
    const std::type_info* type_ = nullptr;
    uint16_t steps_ = kAllStepBits;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool enabledCalled_ = false; // OnEnabled delivered and no OnDisabled since
};

// Which steps and handlers T overrides: taking the member names the class that last declared it.
template <class T> constexpr uint16_t StepsOf() {
    using Step = void (Component::*)();
    using ContactHandler = void (Component::*)(const Contact&);
    using TriggerHandler = void (Component::*)(Collider&);
    uint16_t steps = 0;
    if constexpr (!std::is_same_v<decltype(&T::PhysicsStep), Step>) steps |= kPhysicsStepBit;
    if constexpr (!std::is_same_v<decltype(&T::FrameStep), Step>) steps |= kFrameStepBit;
    if constexpr (!std::is_same_v<decltype(&T::LateFrameStep), Step>) steps |= kLateFrameStepBit;
    if constexpr (!std::is_same_v<decltype(&T::OnContactBegin), ContactHandler>) steps |= kContactBeginBit;
    if constexpr (!std::is_same_v<decltype(&T::OnContactStay), ContactHandler>) steps |= kContactStayBit;
    if constexpr (!std::is_same_v<decltype(&T::OnContactEnd), ContactHandler>) steps |= kContactEndBit;
    if constexpr (!std::is_same_v<decltype(&T::OnTriggerBegin), TriggerHandler>) steps |= kTriggerBeginBit;
    if constexpr (!std::is_same_v<decltype(&T::OnTriggerStay), TriggerHandler>) steps |= kTriggerStayBit;
    if constexpr (!std::is_same_v<decltype(&T::OnTriggerEnd), TriggerHandler>) steps |= kTriggerEndBit;
    return steps;
}

// --- Ref and asset fields of FieldVisitor, defined here where components are complete. ---

namespace detail {
template <class T> class RefSlotImpl final : public RefSlot {
public:
    explicit RefSlotImpl(Ref<T>& ref) : ref_(ref) {}
    bool Assign(SceneObject* target) override {
        if constexpr (std::is_same_v<T, SceneObject>) {
            ref_ = target;
            return true;
        } else {
            T* c = target ? target->Find<T>() : nullptr;
            ref_ = c;
            return c != nullptr || target == nullptr;
        }
    }
    SceneObject* TargetObject() const override {
        if constexpr (std::is_same_v<T, SceneObject>) {
            return ref_.Get();
        } else {
            T* c = ref_.Get();
            return c ? &static_cast<Component*>(c)->Owner() : nullptr;
        }
    }
    std::string_view WantedComponent() const override;

private:
    Ref<T>& ref_;
};

std::string_view ComponentTypeName(const std::type_info& type);

template <class T> std::string_view RefSlotImpl<T>::WantedComponent() const {
    if constexpr (std::is_same_v<T, SceneObject>)
        return {};
    else
        return ComponentTypeName(typeid(T));
}

template <class A> class AssetSlotImpl final : public AssetSlot {
public:
    explicit AssetSlotImpl(AssetRef<A>& ref) : ref_(ref) {}
    std::string_view Kind() const override { return A::kAssetKind; }
    const std::string& Name() const override { return ref_.name; }
    bool Resolve(AssetDatabase& assets, const std::string& name) override {
        ref_.name = name;
        ref_.asset = A::Load(assets, name);
        return ref_.asset != nullptr;
    }

private:
    AssetRef<A>& ref_;
};
} // namespace detail

template <class T> void FieldVisitor::Field(std::string_view name, Ref<T>& ref) {
    detail::RefSlotImpl<T> slot(ref);
    RefField(name, slot);
}

template <class A> void FieldVisitor::Field(std::string_view name, AssetRef<A>& ref) {
    detail::AssetSlotImpl<A> slot(ref);
    AssetField(name, slot);
}

} // namespace engine
