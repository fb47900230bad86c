#include "bot/Helm.h"

#include <algorithm>
#include <cmath>

namespace floerunner::bot {

namespace {

// The longest flick, as a share of the screen width: a travel of the whole width would start
// and end on the screen's edges.
constexpr float kLongestFlick = 0.9f;
// Closer than these, shifts count as the same.
constexpr float kSameAsk = 1e-3f;
constexpr float kOnCourse = 0.02f;
constexpr float kStill = 1e-4f;
// The flick there and back that asks again after a push.
constexpr float kNudge = 0.05f;
// The height of the flicks as a share of the screen's, below the windows and the counters.
constexpr float kFlickHeight = 0.7f;

}  // namespace

Helm::Helm(Finger& finger, float screenWidth, float screenHeight)
    : _finger(finger), _width(screenWidth), _y(kFlickHeight * screenHeight) {}

void Helm::Reset(float gain, float threshold) {
    _gain = gain > 0.0f ? gain : 1.0f;
    _smallest = std::max(kSameAsk, threshold * _gain);
    _asked = 0.0f;
    _lastActual = 0.0f;
    _stillFrames = 0;
}

void Helm::Steer(float wanted, float actual) {
    _stillFrames = std::abs(actual - _lastActual) < kStill ? _stillFrames + 1 : 0;
    _lastActual = actual;
    float travel = std::clamp(wanted, -1.0f, 1.0f) - _asked;
    if (std::abs(travel) < _smallest) {
        // Two still frames: the ship has settled, and not where it was asked to.
        if (_stillFrames < 2 || std::abs(actual - _asked) <= kOnCourse) {
            return;
        }
        travel = std::max(kNudge, _smallest);
        travel = _asked > actual ? travel : -travel;
    }
    travel = std::clamp(travel, -kLongestFlick * _gain, kLongestFlick * _gain);
    _finger.Flick(travel / _gain, _y, _width);
    _asked = std::clamp(_asked + travel, -1.0f, 1.0f);
    _stillFrames = 0;
}

}  // namespace floerunner::bot
