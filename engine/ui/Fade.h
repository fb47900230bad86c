#pragma once

#include "engine/tween/Tween.h"

namespace engine::tween {
class Tweens;
}  // namespace engine::tween

namespace engine::ui {

class CanvasGroup;

/// Moves the group's alpha, from what it is when the tween starts, to `to` over `duration`
/// seconds. The group owns the tween: removing it drops the tween, and
/// Tweens::Cancel(group) cancels it.
tween::Tween FadeTo(tween::Tweens& tweens, CanvasGroup& group, float to, float duration);

}  // namespace engine::ui
