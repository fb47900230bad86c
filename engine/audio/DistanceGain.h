#pragma once

namespace engine::audio {

/// How loud a positional sound is heard `distance` units from the listener, as a factor of its
/// volume: 1 up to `minDistance`, then falling with the square of the way left to `maxDistance`
/// (a quarter at halfway), and 0 from `maxDistance` on. A `maxDistance` not beyond
/// `minDistance` cuts the sound off at `minDistance`; a distance that is not a number is silent.
float DistanceGain(float distance, float minDistance, float maxDistance);

}  // namespace engine::audio
