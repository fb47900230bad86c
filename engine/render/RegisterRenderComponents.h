#pragma once

namespace engine::render {

/// Adds the drawing components to the global component registry, so that templates can hold
/// them and the state dump shows them. Calling it again changes nothing.
void RegisterRenderComponents();

}  // namespace engine::render
