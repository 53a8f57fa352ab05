#pragma once
// A non-owning reference to a scene object or component that reads empty after the target is destroyed.
// Game code holds these instead of raw pointers.

#include "engine/core/Object.h"

#include <memory>
#include <type_traits>

namespace engine {

template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}             // NOLINT: allows `ref = nullptr`
    Ref(T* target) : target_(target) { // NOLINT: references are taken from pointers everywhere
        if (target) token_ = static_cast<const Object*>(target)->LifeToken();
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.Get())) {} // NOLINT: upcast

    T* Get() const { return token_.expired() ? nullptr : target_; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    void Reset() { *this = Ref(); }

    // Equal when both read empty or both name the same live target.
    template <class U> bool operator==(const Ref<U>& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }

private:
    T* target_ = nullptr;
    std::weak_ptr<char> token_;
};

} // namespace engine
