#pragma once

#include <memory>

namespace engine::core {

/// Base of everything the scene owns and others refer to weakly (objects and components).
/// Its life token expires when the object is freed, which is what makes a Ref read as absent.
class Object {
public:
    Object() : _life(std::make_shared<char>(0)) {}
    virtual ~Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

private:
    template <class T>
    friend class Ref;
    friend class LifeToken;
    std::shared_ptr<char> _life;
};

/// A weak view of an object's life, for holders that keep no typed pointer (event handlers).
class LifeToken {
public:
    LifeToken() = default;
    explicit LifeToken(const Object* object) {
        if (object) {
            _life = object->_life;
        }
    }
    /// True while the object has not been freed; always false for a token made from nothing.
    bool Alive() const { return !_life.expired(); }

private:
    std::weak_ptr<char> _life;
};

}  // namespace engine::core
