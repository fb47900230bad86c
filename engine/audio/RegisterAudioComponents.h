#pragma once

namespace engine::audio {

/// Adds AudioSource to the global component registry, so that templates can hold it and the
/// state dump shows it. Calling it again changes nothing.
void RegisterAudioComponents();

}  // namespace engine::audio
