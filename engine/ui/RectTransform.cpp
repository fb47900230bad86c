/*
 * Works out interface rectangles from anchors, pivot, offset and size, and keeps each object's
 * Transform on the resulting pivot. FrameOf climbs the parents to a Canvas or the root, and Place
 * then lays out one level at a time on the way back down. Nothing is cached, so each query walks
 * that chain again. Setters store a value and rewrite the Transform; in the other direction,
 * SyncTransform turns a moved Transform back into an anchored position before writing.
 */
#include "engine/ui/RectTransform.h"

#include "engine/assets/TypeBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"

namespace engine::ui {

void RectTransform::SetAnchorMin(const glm::vec2& anchor) {
    _anchorMin = anchor;
    Relayout();
}

void RectTransform::SetAnchorMax(const glm::vec2& anchor) {
    _anchorMax = anchor;
    Relayout();
}

void RectTransform::SetPivot(const glm::vec2& pivot) {
    _pivot = pivot;
    Relayout();
}

void RectTransform::SetAnchoredPosition(const glm::vec2& position) {
    _anchoredPosition = position;
    Relayout();
}

void RectTransform::SetSizeDelta(const glm::vec2& delta) {
    _sizeDelta = delta;
    Relayout();
}

UiRect RectTransform::ScreenRect() const {
    return Place(ParentFrame()).ScreenRect();
}

// Place keeps the Transform's scale in `factor`, not in `rect`, so dividing by the canvas scale is
// enough to get back to unscaled layout units.
glm::vec2 RectTransform::Size() const {
    const UiFrame parent = ParentFrame();
    return Place(parent).rect.Size() / parent.scale;
}

float RectTransform::RectHeight() const {
    return Size().y;
}

glm::vec3 RectTransform::WorldPosition() const {
    const UiFrame frame = Place(ParentFrame());
    return glm::vec3(frame.ToScreen(frame.pivot), 0.0f);
}

void RectTransform::SetWorldPosition(const glm::vec3& position) {
    const UiFrame parent = ParentFrame();
    MovePivotTo(parent, glm::vec2(position));
    WriteTransform(parent);
}

// With a parent rectangle of (0, 0)..(1000, 2000), scale 2 and the default fields, the anchors box
// is the point (500, 1000), the size is 100 * 2 = 200, and the rectangle is (400, 900)..(600,
// 1100).
UiFrame RectTransform::Place(const UiFrame& parent) const {
    const glm::vec2 span = parent.rect.Size();
    const glm::vec2 anchorLow = parent.rect.min + _anchorMin * span;
    const glm::vec2 anchorHigh = parent.rect.min + _anchorMax * span;
    const glm::vec2 size = anchorHigh - anchorLow + _sizeDelta * parent.scale;
    const glm::vec2 scale(GetTransform().LocalScale());

    UiFrame frame;
    frame.pivot = AnchorReference(parent) + _anchoredPosition * parent.scale;
    frame.rect.min = frame.pivot - size * _pivot;
    frame.rect.max = frame.rect.min + size;
    // Scaling about the pivot, then the parent's map.
    frame.offset = parent.offset + parent.factor * frame.pivot * (1.0f - scale);
    frame.factor = parent.factor * scale;
    frame.scale = parent.scale;
    return frame;
}

// A Canvas ends the climb, even on an object that also has a RectTransform.
UiFrame RectTransform::FrameOf(const core::GameObject& object) {
    if (const Canvas* canvas = object.GetComponent<Canvas>()) {
        return canvas->Frame();
    }
    const core::Transform* parent = object.GetTransform().Parent();
    const UiFrame outer = parent ? FrameOf(parent->GetGameObject()) : Canvas::ScreenFrame(1.0f);
    if (const RectTransform* rect = object.GetComponent<RectTransform>()) {
        return rect->Place(outer);
    }
    return outer;
}

void RectTransform::SyncTransform(const UiFrame& parent) {
    // Comparing local positions keeps a moved parent from counting as a move of this object.
    // Before the first write there is nothing to compare with, so the Transform's position is not
    // taken.
    if (_written && GetTransform().LocalPosition() != _writtenLocal) {
        MovePivotTo(parent, glm::vec2(GetTransform().Position()));
    }
    WriteTransform(parent);
}

void RectTransform::Reflect(assets::TypeBuilder<RectTransform>& type) {
    type.Field("anchorMin", &RectTransform::_anchorMin)
        .Field("anchorMax", &RectTransform::_anchorMax)
        .Field("pivot", &RectTransform::_pivot)
        .Field("anchoredPosition", &RectTransform::_anchoredPosition)
        .Field("sizeDelta", &RectTransform::_sizeDelta);
}

void RectTransform::Awake() {
    Relayout();
}

UiFrame RectTransform::ParentFrame() const {
    const core::Transform* parent = GetTransform().Parent();
    return parent ? FrameOf(parent->GetGameObject()) : Canvas::ScreenFrame(1.0f);
}

// Anchors 0.2..0.6 on a parent 1000 wide with pivot 0.25 give 200 + 400 * 0.25 = 300.
glm::vec2 RectTransform::AnchorReference(const UiFrame& parent) const {
    const glm::vec2 span = parent.rect.Size();
    const glm::vec2 anchorLow = parent.rect.min + _anchorMin * span;
    const glm::vec2 anchorHigh = parent.rect.min + _anchorMax * span;
    return anchorLow + (anchorHigh - anchorLow) * _pivot;
}

void RectTransform::MovePivotTo(const UiFrame& parent, const glm::vec2& position) {
    const glm::vec2 reference = AnchorReference(parent);
    for (int axis = 0; axis < 2; ++axis) {
        // A parent scaled to nothing on this axis puts every point on it at the same place.
        if (parent.factor[axis] != 0.0f) {
            // Undoes the parent's map, then Place's pivot sum: screen 700 with offset 100 and
            // factor 2 is local 300; with reference 250 and scale 2 the anchored position becomes
            // 25.
            const float local = (position[axis] - parent.offset[axis]) / parent.factor[axis];
            _anchoredPosition[axis] = (local - reference[axis]) / parent.scale;
        }
    }
}

void RectTransform::WriteTransform(const UiFrame& parent) {
    core::Transform& transform = GetTransform();
    if (const core::Transform* above = transform.Parent()) {
        const glm::vec3 scale = above->LossyScale();
        // A world position cannot be turned into a local one under a zero scale, so the Transform
        // and the remembered position stay as they were.
        if (scale.x == 0.0f || scale.y == 0.0f || scale.z == 0.0f) {
            return;
        }
    }
    const UiFrame frame = Place(parent);
    transform.SetPosition(glm::vec3(frame.ToScreen(frame.pivot), 0.0f));
    _written = true;
    // Read back after the write, so that SyncTransform compares against what the Transform really
    // holds.
    _writtenLocal = transform.LocalPosition();
}

void RectTransform::Relayout() {
    // Setters may run before the component is on an object; the value is then only stored, and
    // Awake places it.
    if (HasGameObject()) {
        WriteTransform(ParentFrame());
    }
}

}  // namespace engine::ui
