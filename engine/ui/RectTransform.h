#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/assets/Reflect.h"
#include "engine/core/Component.h"
#include "engine/ui/UiFrame.h"
#include "engine/ui/UiRect.h"

namespace engine::core {
class GameObject;
}

namespace engine::ui {

/// The rectangle of an interface object, laid out in its parent's rectangle (the parent's
/// RectTransform, or the whole screen for a child of a Canvas). Lengths are layout units: pixels
/// of the canvas's reference screen, times the canvas's ScaleFactor() on the real one.
/// - The anchors box spans anchorMin..anchorMax (0..1) of the parent's rectangle;
/// - the rectangle is that box grown by sizeDelta;
/// - its pivot (0..1 of the rectangle) sits at the anchors box's point at pivot, moved by
///   anchoredPosition.
/// The Transform's local scale (x, y) scales the drawn rectangle and everything below it about
/// the pivot; its rotation is kept but not drawn. An object without a RectTransform under a
/// canvas takes its parent's rectangle.
///
/// The Transform's position follows the layout: it is set to WorldPosition() when the component
/// wakes, by every setter, and by UiSystem's layout pass each frame (in BeginFrame and when
/// drawing). When code has moved the Transform since (a tween, say), that pass takes the new
/// position first, as with SetWorldPosition; the template's own `position` of such an object
/// is overwritten when it wakes.
class RectTransform : public core::Component {
public:
    glm::vec2 AnchorMin() const { return _anchorMin; }
    void SetAnchorMin(const glm::vec2& anchor);
    glm::vec2 AnchorMax() const { return _anchorMax; }
    void SetAnchorMax(const glm::vec2& anchor);
    glm::vec2 Pivot() const { return _pivot; }
    void SetPivot(const glm::vec2& pivot);
    /// Offset of the pivot from the anchors' reference point, in layout units.
    glm::vec2 AnchoredPosition() const { return _anchoredPosition; }
    void SetAnchoredPosition(const glm::vec2& position);
    /// Size minus the anchors box's size, in layout units.
    glm::vec2 SizeDelta() const { return _sizeDelta; }
    void SetSizeDelta(const glm::vec2& delta);

    /// The drawn rectangle in screen pixels (bottom-left origin), worked out from the parents.
    UiRect ScreenRect() const;
    /// Width and height in layout units (before the Transform's scale).
    glm::vec2 Size() const;
    /// Height in layout units.
    float RectHeight() const;
    /// The pivot in screen pixels, z 0.
    glm::vec3 WorldPosition() const;
    /// Moves the rectangle (through anchoredPosition) so that its pivot lands on `position`'s
    /// x and y in screen pixels.
    void SetWorldPosition(const glm::vec3& position);

    /// This object's frame, laid out in its parent's frame `parent`.
    UiFrame Place(const UiFrame& parent) const;
    /// The frame that `object`'s children are laid out in.
    static UiFrame FrameOf(const core::GameObject& object);
    /// The layout pass's step for this object, in its parent's frame `parent`: takes a position
    /// that code gave the Transform since the last pass, then sets the Transform's position.
    void SyncTransform(const UiFrame& parent);

    /// Declares `anchorMin`, `anchorMax`, `pivot`, `anchoredPosition` and `sizeDelta`.
    static void Reflect(assets::TypeBuilder<RectTransform>& type);

protected:
    void Awake() override;

private:
    /// The frame of the parent object (the whole screen at scale 1 for a root).
    UiFrame ParentFrame() const;
    /// The anchors' reference point in the parent's layout coordinates.
    glm::vec2 AnchorReference(const UiFrame& parent) const;
    /// Sets anchoredPosition so the pivot lands on the screen point `position`.
    void MovePivotTo(const UiFrame& parent, const glm::vec2& position);
    /// Sets the Transform's position to the pivot (while the parents' scale can be inverted).
    void WriteTransform(const UiFrame& parent);
    /// WriteTransform in the parent's frame, once the component is on an object.
    void Relayout();

    glm::vec2 _anchorMin{0.5f};
    glm::vec2 _anchorMax{0.5f};
    glm::vec2 _pivot{0.5f};
    glm::vec2 _anchoredPosition{0.0f};
    glm::vec2 _sizeDelta{100.0f};
    /// The local position last written to the Transform, when there is one.
    bool _written = false;
    glm::vec3 _writtenLocal{0.0f};
};

}  // namespace engine::ui
