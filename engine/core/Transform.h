#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace engine::core {

class GameObject;

/// Which axes a translation or rotation is expressed in.
enum class Space : unsigned char { Self, World };

/// Placement of a scene object: local position, rotation and scale relative to its parent, and
/// the world placement derived from the chain of parents. +X right, +Y up, +Z forward; angles in
/// degrees; Euler angles apply about Z, then X, then Y. The world matrix and rotation are worked
/// out on first use and kept until this transform or an ancestor changes (not thread-safe: one
/// thread reads and writes a scene).
class Transform {
public:
    explicit Transform(GameObject& owner) : _owner(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& GetGameObject() const { return *_owner; }

    /// The parent, or null for a root object.
    Transform* Parent() const { return _parent; }
    /// Moves this transform under `parent` (null: to the root). With `worldPositionStays` the
    /// world position, rotation and scale are kept; otherwise the local values are.
    /// Parenting to itself or to one of its descendants is refused with an error.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    const std::vector<Transform*>& Children() const { return _children; }
    int ChildCount() const { return static_cast<int>(_children.size()); }
    /// Makes room for `count` children, so that taking them in allocates nothing.
    void ReserveChildren(int count) { _children.reserve(static_cast<std::size_t>(count)); }
    Transform& Child(int index) const { return *_children.at(static_cast<std::size_t>(index)); }
    /// Position among the parent's children.
    int SiblingIndex() const;
    /// The descendant at a relative path of names ("Model/Hull"); null when there is none.
    Transform* Find(std::string_view path) const;
    /// Topmost ancestor (itself for a root).
    Transform& Root();
    /// True when `other` is this transform or one of its ancestors.
    bool IsChildOf(const Transform& other) const;

    glm::vec3 LocalPosition() const { return _localPosition; }
    void SetLocalPosition(const glm::vec3& p);
    glm::quat LocalRotation() const { return _localRotation; }
    void SetLocalRotation(const glm::quat& r);
    glm::vec3 LocalScale() const { return _localScale; }
    void SetLocalScale(const glm::vec3& s);
    glm::vec3 LocalEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);

    glm::vec3 Position() const;
    void SetPosition(const glm::vec3& world);
    glm::quat Rotation() const;
    void SetRotation(const glm::quat& world);
    glm::vec3 EulerAngles() const;
    void SetEulerAngles(const glm::vec3& degrees);
    /// World scale as far as a scale can express it (exact without skew from rotated parents).
    glm::vec3 LossyScale() const;

    /// World axes of the object.
    glm::vec3 Right() const;
    glm::vec3 Up() const;
    glm::vec3 Forward() const;

    /// Changes whenever the world placement may have changed (this transform's or an
    /// ancestor's), so that a system can tell an object that stood still since it last looked.
    std::uint64_t WorldVersion() const { return _worldVersion; }

    glm::mat4 LocalToWorldMatrix() const;
    glm::mat4 WorldToLocalMatrix() const;
    /// Local point to world point (position, rotation and scale).
    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
    /// Local direction to world direction (rotation only).
    glm::vec3 TransformDirection(const glm::vec3& local) const;
    glm::vec3 InverseTransformDirection(const glm::vec3& world) const;
    /// Local vector to world vector (rotation and scale).
    glm::vec3 TransformVector(const glm::vec3& local) const;
    glm::vec3 InverseTransformVector(const glm::vec3& world) const;

    /// Moves by `offset`, given in this object's axes (Self, rotation only) or the world's.
    void Translate(const glm::vec3& offset, Space space = Space::Self);
    /// Turns by Euler angles about this object's axes (Self) or the world's.
    void Rotate(const glm::vec3& eulerDegrees, Space space = Space::Self);
    /// Turns by `degrees` about `axis`, given in this object's axes (Self) or the world's.
    void Rotate(const glm::vec3& axis, float degrees, Space space = Space::Self);
    /// Turns so that +Z points at `worldPoint`, with +Y as close to `worldUp` as possible.
    void LookAt(const glm::vec3& worldPoint, const glm::vec3& worldUp = glm::vec3(0, 1, 0));

private:
    friend class GameObject;
    friend class Scene;
    void DetachFromParent();
    void RotateBy(const glm::quat& q, Space space);
    /// Drops the kept world placement of this transform and its descendants.
    void MarkWorldChanged();
    /// Works out the world placement if it is not kept.
    void UpdateWorld() const;

    GameObject* _owner;
    Transform* _parent = nullptr;
    std::vector<Transform*> _children;
    glm::vec3 _localPosition{0.0f};
    glm::quat _localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 _localScale{1.0f};
    // Kept world placement; while _worldChanged is false, so it is for every ancestor.
    mutable glm::mat4 _localToWorld{1.0f};
    mutable glm::quat _worldRotation{1.0f, 0.0f, 0.0f, 0.0f};
    mutable bool _worldChanged = true;
    // The inverse of _localToWorld, worked out when first asked for after it changed.
    mutable glm::mat4 _worldToLocal{1.0f};
    mutable bool _inverseStale = true;
    std::uint64_t _worldVersion = 0;
};

}  // namespace engine::core
