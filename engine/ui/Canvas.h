#pragma once

#include <array>
#include <string_view>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

#include "engine/assets/EnumNames.h"
#include "engine/assets/Reflect.h"
#include "engine/core/Component.h"
#include "engine/core/Registered.h"
#include "engine/ui/UiFrame.h"
#include "engine/ui/UiRect.h"

namespace engine::ui {

/// Where a canvas is drawn: over the whole screen, or as a flat panel in the scene.
enum class RenderMode : unsigned char { ScreenSpace, WorldSpace };

/// The root of an interface tree, drawn over the whole screen. Layout units below it are pixels
/// of a reference screen (1080 x 1920 by default) times ScaleFactor(), which blends the width and
/// height ratios of the real screen to the reference one:
///   exp(lerp(log(width / referenceWidth), log(height / referenceHeight), matchWidthOrHeight)).
/// Canvases are drawn in increasing `sortOrder`, equal ones in creation order. Every canvas is a
/// root of its own, even one placed below another canvas. Its Transform plays no part in layout.
///
/// A WorldSpace canvas is instead a panel in the scene: `size` (layout units, centred on the
/// Transform's origin) is its rectangle, and its Transform places it, one layout unit being one
/// world unit times the Transform's scale, +x right and +y up, read from -z (like a
/// SpriteRenderer). Its children are laid out in "pixels" of ScaleFactor() per unit, as on the
/// screen, so texts keep their fontSize. It is drawn with the scene and takes no presses. (Its
/// size is not a RectTransform's: that one would move the canvas's Transform to the screen.)
class Canvas : public core::Component, public core::Registered<Canvas> {
public:
    /// 0 follows the width, 1 the height, 0.5 both half and half.
    float MatchWidthOrHeight() const { return _matchWidthOrHeight; }
    void SetMatchWidthOrHeight(float match) { _matchWidthOrHeight = match; }
    /// The reference screen size in pixels.
    float ReferenceWidth() const { return _referenceWidth; }
    float ReferenceHeight() const { return _referenceHeight; }
    void SetReferenceSize(float width, float height);
    /// Drawing order among canvases: higher ones are drawn later, above.
    int SortOrder() const { return _sortOrder; }
    void SetSortOrder(int order) { _sortOrder = order; }

    RenderMode GetRenderMode() const { return _renderMode; }
    void SetRenderMode(RenderMode mode) { _renderMode = mode; }
    bool IsWorldSpace() const { return _renderMode == RenderMode::WorldSpace; }
    /// A world-space canvas's size in layout units.
    glm::vec2 Size() const { return _size; }
    void SetSize(const glm::vec2& size) { _size = size; }

    /// Screen pixels per layout unit at the current screen size.
    float ScaleFactor() const;
    /// The whole screen.
    static UiRect Rect();
    /// The frame of the whole screen at `scale` pixels per unit, pivot at its centre.
    static UiFrame ScreenFrame(float scale);
    /// The frame that the canvas's children are laid out in: the whole screen at ScaleFactor(),
    /// or for a world-space canvas its own rectangle at that scale, centred on the origin.
    UiFrame Frame() const;
    /// For a world-space canvas, the map from the coordinates of Frame() to the world.
    glm::mat4 WorldMatrix() const;

    /// Declares `renderMode`, `size`, `matchWidthOrHeight`, `referenceWidth`, `referenceHeight` and
    /// `sortOrder`.
    static void Reflect(assets::TypeBuilder<Canvas>& type);

private:
    float _matchWidthOrHeight = 0.5f;
    float _referenceWidth = 1080.0f;
    float _referenceHeight = 1920.0f;
    int _sortOrder = 0;
    RenderMode _renderMode = RenderMode::ScreenSpace;
    glm::vec2 _size{100.0f};
};

}  // namespace engine::ui

/// Names of the render modes in templates and state dumps.
template <>
struct engine::assets::EnumNames<engine::ui::RenderMode> {
    static constexpr std::array<std::string_view, 2> names{"ScreenSpace", "WorldSpace"};
};
