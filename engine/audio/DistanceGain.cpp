#include "engine/audio/DistanceGain.h"

namespace engine::audio {

float DistanceGain(float distance, float minDistance, float maxDistance) {
    if (!(distance < maxDistance)) {
        return distance <= minDistance ? 1.0f : 0.0f;
    }
    if (distance <= minDistance) {
        return 1.0f;
    }
    // The square falls fast near the source and gently towards the edge, so a sound fades out
    // rather than stopping, much as loudness falls with distance.
    const float left = (maxDistance - distance) / (maxDistance - minDistance);
    return left * left;
}

}  // namespace engine::audio
