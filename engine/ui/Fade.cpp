/*
 * Builds an alpha tween whose lambdas hold the group by reference, which works because the group
 * is also the tween's owner.
 */
#include "engine/ui/Fade.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"

namespace engine::ui {

tween::Tween FadeTo(tween::Tweens& tweens, CanvasGroup& group, float to, float duration) {
    return tweens.To(
        group, [&group] { return group.Alpha(); }, [&group](float alpha) { group.SetAlpha(alpha); },
        to, duration);
}

}  // namespace engine::ui
