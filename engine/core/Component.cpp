#include "engine/core/Component.h"

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

#include <charconv>
#include <type_traits>

namespace engine {

namespace {
// No argument reads as 0; text that is not wholly a number is reported, and what it began with is used.
template <class T> T ParseNumber(std::string_view operation, const OperationVisitor::Args& args) {
    T value{};
    if (args.empty()) return value;
    const std::string& s = args[0];
    const auto read = std::from_chars(s.data(), s.data() + s.size(), value);
    if (read.ec != std::errc() || read.ptr != s.data() + s.size())
        Log::Write("Operations", std::string(operation) + ": expected " +
                                     (std::is_integral_v<T> ? "a whole number" : "a number") + ", got \"" +
                                     s + "\"; " + Log::Num(static_cast<double>(value)) + " used");
    return value;
}
} // namespace

void OperationVisitor::OpInt(std::string_view name, std::function<void(int)> fn) {
    Arguments(name, "int");
    Op(name, std::function<void(const Args&)>(
                 [f = std::move(fn), op = std::string(name)](const Args& a) { f(ParseNumber<int>(op, a)); }));
}

void OperationVisitor::OpFloat(std::string_view name, std::function<void(float)> fn) {
    Arguments(name, "float");
    Op(name, std::function<void(const Args&)>([f = std::move(fn), op = std::string(name)](const Args& a) {
           f(ParseNumber<float>(op, a));
       }));
}

void OperationVisitor::OpString(std::string_view name, std::function<void(const std::string&)> fn) {
    Arguments(name, "text");
    Op(name, std::function<void(const Args&)>(
                 [f = std::move(fn)](const Args& a) { f(a.empty() ? std::string() : a[0]); }));
}

std::string_view detail::ComponentTypeName(const std::type_info& type) {
    return TypeRegistry::Instance().NameOf(type);
}

Component::~Component() = default;

std::string_view Component::TypeName() const {
    return TypeRegistry::Instance().NameOf(typeid(*this));
}

const Time& Component::GetTime() const {
    return GetWorld().GetTime();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (!owner_ || !owner_->ActiveInHierarchy() || GetWorld().Building()) return;
    if (enabled) {
        if (!enabledCalled_) {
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
    handle = {};
}

void Component::StopAllSequences() {
    GetWorld().Sequences().StopAllOf(*this);
}

} // namespace engine
