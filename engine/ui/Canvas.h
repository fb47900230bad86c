#pragma once

#include "engine/assets/Reflect.h"
#include "engine/core/Component.h"
#include "engine/core/Registered.h"
#include "engine/ui/UiFrame.h"
#include "engine/ui/UiRect.h"

namespace engine::ui {

/// The root of an interface tree, drawn over the whole screen. Layout units below it are pixels
/// of a reference screen (1080 x 1920 by default) times ScaleFactor(), which blends the width and
/// height ratios of the real screen to the reference one:
///   exp(lerp(log(width / referenceWidth), log(height / referenceHeight), matchWidthOrHeight)).
/// Canvases are drawn in increasing `sortOrder`, equal ones in creation order. Every canvas is a
/// root of its own, even one placed below another canvas. Its Transform plays no part in layout.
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

    /// Screen pixels per layout unit at the current screen size.
    float ScaleFactor() const;
    /// The whole screen.
    static UiRect Rect();
    /// The frame of the whole screen at `scale` pixels per unit, pivot at its centre.
    static UiFrame ScreenFrame(float scale);
    /// The frame that the canvas's children are laid out in: the whole screen at ScaleFactor().
    UiFrame Frame() const { return ScreenFrame(ScaleFactor()); }

    /// Declares `matchWidthOrHeight`, `referenceWidth`, `referenceHeight` and `sortOrder`.
    static void Reflect(assets::TypeBuilder<Canvas>& type);

private:
    float _matchWidthOrHeight = 0.5f;
    float _referenceWidth = 1080.0f;
    float _referenceHeight = 1920.0f;
    int _sortOrder = 0;
};

}  // namespace engine::ui
