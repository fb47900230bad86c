#pragma once

#include "engine/assets/Reflect.h"
#include "engine/core/Component.h"

namespace engine::ui {

/// Fades and locks a whole branch of the interface: its alpha multiplies into every element
/// below it; `interactable` false keeps buttons below it from taking presses; `blocksRaycasts`
/// false lets presses pass through the branch to what lies beneath. Nested groups combine
/// (alphas multiply; any group that is not interactable or does not block wins).
class CanvasGroup : public core::Component {
public:
    float Alpha() const { return _alpha; }
    void SetAlpha(float alpha) { _alpha = alpha; }
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool on) { _interactable = on; }
    bool BlocksRaycasts() const { return _blocksRaycasts; }
    void SetBlocksRaycasts(bool on) { _blocksRaycasts = on; }

    /// Declares `alpha`, `interactable` and `blocksRaycasts`.
    static void Reflect(assets::TypeBuilder<CanvasGroup>& type);

private:
    float _alpha = 1.0f;
    bool _interactable = true;
    bool _blocksRaycasts = true;
};

}  // namespace engine::ui
