/*
 * Turns text arguments into typed calls on component operations, and holds the parts of a
 * component that need the world or the type registry. Each typed form first announces its argument
 * kinds, then registers a wrapper that parses the texts and calls the given function. The wrappers
 * report no errors, so CheckArguments has to run before one is invoked. Time and sequences go
 * through the owner's world and need an attached component, while enabling without an owner just
 * stores the flag.
 */
#include "engine/core/Component.h"

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/data/ParseNumber.h"

#include <algorithm>

namespace engine {

namespace {
// Splits at spaces. When no space is left, find gives npos, which min turns into the text's
// length, so from passes the end and the loop stops. For "int float" the cuts fall at 3 and 9;
// doubled spaces add no empty kind.
std::vector<std::string_view> Kinds(std::string_view kinds) {
    std::vector<std::string_view> out;
    for (size_t from = 0; from < kinds.size();) {
        const size_t space = std::min(kinds.find(' ', from), kinds.size());
        if (space > from) out.push_back(kinds.substr(from, space - from));
        from = space + 1;
    }
    return out;
}

// Arguments the caller has checked against the operation's kinds.
template <class T> T Number(const OperationVisitor::Args& args, size_t i) {
    // Starts at zero, so an argument missing from the list reads as 0.
    T value{};
    if (i < args.size()) ParseNumber(args[i], value);
    return value;
}
} // namespace

bool OperationVisitor::CheckArguments(std::string_view kinds, const Args& args, std::string& error) {
    const std::vector<std::string_view> wanted = Kinds(kinds);
    if (args.size() != wanted.size()) {
        error = "takes " + std::to_string(wanted.size()) + " argument" + (wanted.size() == 1 ? "" : "s") +
                (wanted.empty() ? "" : " (" + std::string(kinds) + ")") + ", got " +
                std::to_string(args.size());
        return false;
    }
    for (size_t i = 0; i < args.size(); ++i) {
        int whole = 0;
        float number = 0.0f;
        // The parsed values are dropped, as only success matters here. A kind other than int or
        // float, such as text, accepts any string.
        const bool ok = wanted[i] == "int"     ? ParseNumber(args[i], whole)
                        : wanted[i] == "float" ? ParseNumber(args[i], number)
                                               : true;
        if (!ok) {
            // The message counts arguments from 1, and the first bad one ends the check.
            error = "argument " + std::to_string(i + 1) + ": expected " +
                    (wanted[i] == "int" ? "a whole number" : "a finite number") + ", got \"" + args[i] + "\"";
            return false;
        }
    }
    return true;
}

void OperationVisitor::Op(std::string_view name, std::function<void()> fn) {
    Arguments(name, "");
    Op(name, std::function<void(const Args&)>([f = std::move(fn)](const Args&) { f(); }));
}

void OperationVisitor::OpInt(std::string_view name, std::function<void(int)> fn) {
    Arguments(name, "int");
    Op(name, std::function<void(const Args&)>([f = std::move(fn)](const Args& a) { f(Number<int>(a, 0)); }));
}

void OperationVisitor::OpFloat(std::string_view name, std::function<void(float)> fn) {
    Arguments(name, "float");
    Op(name,
       std::function<void(const Args&)>([f = std::move(fn)](const Args& a) { f(Number<float>(a, 0)); }));
}

void OperationVisitor::OpString(std::string_view name, std::function<void(const std::string&)> fn) {
    Arguments(name, "text");
    Op(name, std::function<void(const Args&)>(
                 [f = std::move(fn)](const Args& a) { f(a.empty() ? std::string() : a[0]); }));
}

void OperationVisitor::OpVec3(std::string_view name, std::function<void(Vec3)> fn) {
    Arguments(name, "float float float");
    Op(name, std::function<void(const Args&)>([f = std::move(fn)](const Args& a) {
           f({Number<float>(a, 0), Number<float>(a, 1), Number<float>(a, 2)});
       }));
}

std::string_view detail::ComponentTypeName(const std::type_info& type) {
    return TypeRegistry::Instance().NameOf(type);
}

Component::~Component() = default;

std::string_view Component::TypeName() const {
    // Component is polymorphic, so typeid of the object gives its most derived type, not
    // Component.
    return TypeRegistry::Instance().NameOf(typeid(*this));
}

const Time& Component::GetTime() const {
    return GetWorld().GetTime();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Without an active owner, or while the world is building, only the flag changes and no
    // callback runs from here.
    if (!owner_ || !owner_->ActiveInHierarchy() || GetWorld().Building()) return;
    if (enabled) {
        if (!enabledCalled_) {
            // Set before the callback, so a SetEnabled(false) made inside OnEnabled finds it true
            // and delivers the matching OnDisabled.
            enabledCalled_ = true;
            OnEnabled();
        }
        GetWorld().QueueBeforeFirstFrame(*this);
    } else if (enabledCalled_) {
        enabledCalled_ = false;
        OnDisabled();
    }
}

SequenceHandle Component::StartSequence(Sequence sequence) {
    return GetWorld().Sequences().Start(*this, std::move(sequence));
}

void Component::StopSequence(SequenceHandle& handle) {
    GetWorld().Sequences().Stop(handle);
    // Clears the caller's handle so that it no longer refers to the stopped sequence.
    handle = {};
}

} // namespace engine
