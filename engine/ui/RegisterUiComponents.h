#pragma once

namespace engine::ui {

/// Adds Canvas, RectTransform, CanvasGroup, Image, RawImage and Button to the global component
/// registry, so that templates can hold them and the state dump shows them. Calling it again
/// changes nothing.
void RegisterUiComponents();

}  // namespace engine::ui
