/*
 * Turns taps and flicks into pointer events, remembering the last position for the release.
 */
#include "bot/Finger.h"

namespace floerunner::bot {

void Finger::LetGo() {
    if (_down) {
        _pointer.Up(_x, _y);
        _down = false;
    }
}

void Finger::Tap(float x, float y) {
    _pointer.Down(x, y);
    _down = true;
    _x = x;
    _y = y;
}

void Finger::Flick(float travel, float y, float width) {
    const float half = 0.5f * width;
    // With a width of 1000, a travel of 0.4 presses at 300 and moves to 700.
    Tap(half - travel * half, y);
    _x = half + travel * half;
    _pointer.Move(_x, y);
}

}  // namespace floerunner::bot
