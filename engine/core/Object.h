#pragma once
// Base of everything a Ref<T> can point at: scene objects and components. Each carries a life token
// that dies with it, so references held elsewhere read empty once it is destroyed.

#include <memory>

namespace engine {

class Object {
public:
    Object() : life_(std::make_shared<char>(0)) {}
    virtual ~Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    std::weak_ptr<char> LifeToken() const { return life_; }

private:
    std::shared_ptr<char> life_;
};

} // namespace engine
