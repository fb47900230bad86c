/*
 * Keeps a tree of placements and derives world positions, rotations and scales from the local
 * ones. Local setters store a value and call MarkWorldChanged, which marks the subtree stale;
 * world getters go through UpdateWorld, which rebuilds from the nearest ancestor still kept. World
 * setters convert their argument through the parent, then use the local setters. A change of
 * parent also raises the scene's structure version and notifies the owning object.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <iterator>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/mat3x3.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/math/Rotation.h"

namespace engine::core {

namespace {
// Gives 0 where the divisor is 0, so a parent flattened on an axis puts no infinity or NaN into
// the local scale.
glm::vec3 SafeDivide(const glm::vec3& a, const glm::vec3& b) {
    glm::vec3 r;
    for (int i = 0; i < 3; ++i) {
        r[i] = b[i] == 0.0f ? 0.0f : a[i] / b[i];
    }
    return r;
}
}  // namespace

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == _parent) {
        return;
    }
    // IsChildOf counts the transform itself, so this refuses self-parenting too. A cycle would
    // make the walks up and down the tree endless.
    if (parent && parent->IsChildOf(*this)) {
        Log::Error("cannot put \"" + _owner->Name() + "\" under its own descendant \"" +
                   parent->_owner->Name() + "\"");
        return;
    }
    // The world values must be read while the old parent is still linked, since UpdateWorld
    // derives them through _parent. The local fields are written directly because one
    // MarkWorldChanged below covers all three.
    if (worldPositionStays) {
        // The local placement that keeps the world one, set in one go.
        const glm::vec3 position = Position();
        const glm::quat rotation = Rotation();
        const glm::vec3 scale = LossyScale();
        _localPosition = parent ? parent->InverseTransformPoint(position) : position;
        _localRotation =
            glm::normalize(parent ? glm::inverse(parent->Rotation()) * rotation : rotation);
        _localScale = parent ? SafeDivide(scale, parent->LossyScale()) : scale;
    }
    DetachFromParent();
    _parent = parent;
    if (parent) {
        parent->_children.push_back(this);
    }
    ++_owner->GetScene()._structureVersion;
    // Needed even when the world placement stays: the new parent may be stale, and a kept child
    // under a stale ancestor breaks the rule that lets MarkWorldChanged stop early.
    MarkWorldChanged();
    _owner->OnParentChanged();
}

void Transform::DetachFromParent() {
    if (_parent) {
        // From the back: what leaves is most often what came last, as with a pool's stack.
        auto& siblings = _parent->_children;
        // A reverse iterator's base() is one past the element found, hence prev. Erasing keeps the
        // order of the remaining siblings, which SiblingIndex and Find go by.
        siblings.erase(std::prev(std::find(siblings.rbegin(), siblings.rend(), this).base()));
        _parent = nullptr;
    }
}

int Transform::SiblingIndex() const {
    if (!_parent) {
        return 0;
    }
    const auto& siblings = _parent->_children;
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

// Takes one name per pass: "Model/Hull" steps to the child Model, then to its child Hull. Empty
// and "." segments are skipped, so an empty path returns this transform. The first child with a
// matching name is taken, and no later namesake is tried if the rest of the path fails.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (name.empty() || name == ".") {
            continue;
        }
        const auto& kids = current->_children;
        auto it = std::find_if(kids.begin(), kids.end(),
                               [&](const Transform* t) { return t->_owner->Name() == name; });
        if (it == kids.end()) {
            return nullptr;
        }
        current = *it;
    }
    return const_cast<Transform*>(current);
}

Transform& Transform::Root() {
    Transform* t = this;
    while (t->_parent) {
        t = t->_parent;
    }
    return *t;
}

bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->_parent) {
        if (t == &other) {
            return true;
        }
    }
    return false;
}

void Transform::MarkWorldChanged() {
    // A kept placement implies kept ones all the way up, so a changed one has changed below.
    if (_worldChanged) {
        return;
    }
    _worldChanged = true;
    // Rises once per change from kept to stale, so several setters with no world read in between
    // count as one.
    ++_worldVersion;
    for (Transform* child : _children) {
        child->MarkWorldChanged();
    }
}

void Transform::UpdateWorld() const {
    if (!_worldChanged) {
        return;
    }
    // Translation x rotation x scale, written out: the rotation's columns scaled, then moved.
    const glm::mat3 rotation = glm::mat3_cast(_localRotation);
    const glm::mat4 local(
        glm::vec4(rotation[0] * _localScale.x, 0.0f), glm::vec4(rotation[1] * _localScale.y, 0.0f),
        glm::vec4(rotation[2] * _localScale.z, 0.0f), glm::vec4(_localPosition, 1.0f));
    if (_parent) {
        // The parent's matrix and rotation must be current before they are used; the recursion
        // ends at the first ancestor still kept.
        _parent->UpdateWorld();
        _localToWorld = _parent->_localToWorld * local;
        _worldRotation = _parent->_worldRotation * _localRotation;
    } else {
        _localToWorld = local;
        _worldRotation = _localRotation;
    }
    _worldChanged = false;
    _inverseStale = true;
}

void Transform::SetLocalPosition(const glm::vec3& p) {
    _localPosition = p;
    MarkWorldChanged();
}

void Transform::SetLocalRotation(const glm::quat& r) {
    // Kept at unit length so that rounding from repeated turns does not build up and distort the
    // matrix.
    _localRotation = glm::normalize(r);
    MarkWorldChanged();
}

void Transform::SetLocalScale(const glm::vec3& s) {
    _localScale = s;
    MarkWorldChanged();
}

glm::vec3 Transform::LocalEulerAngles() const {
    return math::ToEuler(_localRotation);
}
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) {
    _localRotation = math::Euler(degrees);
    MarkWorldChanged();
}

glm::vec3 Transform::Position() const {
    UpdateWorld();
    return glm::vec3(_localToWorld[3]);
}

void Transform::SetPosition(const glm::vec3& world) {
    SetLocalPosition(_parent ? _parent->InverseTransformPoint(world) : world);
}

glm::quat Transform::Rotation() const {
    UpdateWorld();
    return _worldRotation;
}

void Transform::SetRotation(const glm::quat& world) {
    SetLocalRotation(_parent ? glm::inverse(_parent->Rotation()) * world : world);
}

glm::vec3 Transform::EulerAngles() const {
    return math::ToEuler(Rotation());
}
void Transform::SetEulerAngles(const glm::vec3& degrees) {
    SetRotation(math::Euler(degrees));
}

glm::vec3 Transform::LossyScale() const {
    if (!_parent) {
        return _localScale;
    }
    // Undoing the world rotation leaves the scale on the diagonal; skew lies off it and is
    // dropped. A child of scale 1 turned 90 degrees about Z under a root scaled (2, 1, 1) gives
    // (1, 2, 1).
    const glm::mat3 m = glm::mat3_cast(glm::inverse(Rotation())) * glm::mat3(LocalToWorldMatrix());
    return {m[0][0], m[1][1], m[2][2]};
}

glm::vec3 Transform::Right() const {
    return Rotation() * glm::vec3(1, 0, 0);
}
glm::vec3 Transform::Up() const {
    return Rotation() * glm::vec3(0, 1, 0);
}
glm::vec3 Transform::Forward() const {
    return Rotation() * glm::vec3(0, 0, 1);
}

glm::mat4 Transform::LocalToWorldMatrix() const {
    UpdateWorld();
    return _localToWorld;
}

glm::mat4 Transform::WorldToLocalMatrix() const {
    // Kept with the world placement: placing many children under one parent asks for it often.
    UpdateWorld();
    if (_inverseStale) {
        _worldToLocal = glm::inverse(_localToWorld);
        _inverseStale = false;
    }
    return _worldToLocal;
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
    return glm::vec3(LocalToWorldMatrix() * glm::vec4(local, 1.0f));
}
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(WorldToLocalMatrix() * glm::vec4(world, 1.0f));
}
glm::vec3 Transform::TransformDirection(const glm::vec3& local) const {
    return Rotation() * local;
}
glm::vec3 Transform::InverseTransformDirection(const glm::vec3& world) const {
    return glm::inverse(Rotation()) * world;
}
glm::vec3 Transform::TransformVector(const glm::vec3& local) const {
    // With w = 0 the matrix's translation drops out; TransformPoint passes 1 to include it.
    return glm::vec3(LocalToWorldMatrix() * glm::vec4(local, 0.0f));
}
glm::vec3 Transform::InverseTransformVector(const glm::vec3& world) const {
    return glm::vec3(WorldToLocalMatrix() * glm::vec4(world, 0.0f));
}

void Transform::Translate(const glm::vec3& offset, Space space) {
    // The offset counts in world units even for Self, which only rotates it. Under an unrotated
    // parent scaled by 2, moving 1 along world X changes the local x by 0.5.
    SetPosition(Position() + (space == Space::Self ? TransformDirection(offset) : offset));
}

void Transform::Rotate(const glm::vec3& eulerDegrees, Space space) {
    RotateBy(math::Euler(eulerDegrees), space);
}

void Transform::Rotate(const glm::vec3& axis, float degrees, Space space) {
    RotateBy(math::AngleAxis(degrees, axis), space);
}

void Transform::RotateBy(const glm::quat& q, Space space) {
    // Multiplying on the right turns about the object's own current axes and needs no parent; on
    // the left of the world rotation it turns about the world's axes.
    if (space == Space::Self) {
        SetLocalRotation(_localRotation * q);
    } else {
        SetRotation(q * Rotation());
    }
}

void Transform::LookAt(const glm::vec3& worldPoint, const glm::vec3& worldUp) {
    const glm::vec3 d = worldPoint - Position();
    // LookRotation returns identity for a zero direction, so leaving here keeps the current
    // rotation instead.
    if (d == glm::vec3(0.0f)) {
        return;
    }
    SetRotation(math::LookRotation(d, worldUp));
}

}  // namespace engine::core
