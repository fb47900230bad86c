#pragma once

namespace FloeRunner {

/// Adds the game's components to the global component registry, so that scenes and templates
/// can hold them and the state dump shows them. Calling it again changes nothing.
void RegisterGameComponents();

}  // namespace FloeRunner
