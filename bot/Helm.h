#pragma once

#include "bot/Finger.h"

namespace floerunner::bot {

/// Steers the ship with flicks of a finger. The game builds each steering request on the last
/// one, not on where the ship is, so the helm keeps the shift it has asked for (-1 to 1 across
/// the road); a flick of the whole screen width moves it by 1. A hit pushes the ship off the
/// shift asked for: once the ship is still elsewhere, a small flick there and back asks again.
class Helm {
public:
    /// The finger, and the screen's size in pixels.
    Helm(Finger& finger, float screenWidth, float screenHeight);

    /// A new run: nothing asked for yet (the ship starts at the middle). A flick of the whole
    /// screen width shifts the ship by `gain`; one shorter than `threshold` of the width is
    /// applied only as it is let go, without the gain, so such small asks are not made.
    void Reset(float gain, float threshold);
    /// The shift last asked for.
    float Asked() const { return _asked; }
    /// Flicks toward `wanted` given the ship's `actual` shift, at most once per frame; call
    /// while the finger is up.
    void Steer(float wanted, float actual);

private:
    Finger& _finger;
    float _width;
    /// Where flicks are made: low on the screen, clear of the panels.
    float _y;
    float _gain = 1.0f;
    /// Asks closer than this to the last one are not made.
    float _smallest = 0.0f;
    float _asked = 0.0f;
    float _lastActual = 0.0f;
    int _stillFrames = 0;
};

}  // namespace floerunner::bot
