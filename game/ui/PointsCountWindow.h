#pragma once

#include <functional>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/assets/Reflect.h"
#include "engine/core/Ref.h"
#include "game/flow/RestartableObject.h"

namespace engine::render {
class Animator;
}
namespace engine::ui {
class Text;
}

namespace FloeRunner {

/// The result counting window: decides at once from the carried share how many stars a result
/// earns and whether it wins, counts the shown number up from 0 over `_actionTime` seconds while
/// lighting the stars, and then calls the win or the fail action exactly once. A level restart
/// hides it and drops a count in progress.
class PointsCountWindow : public RestartableObject {
public:
    /// Starts the count. `pc` is the carried share (0 when `maxCount` is 0): below the first
    /// star requirement of the game settings the result fails, otherwise it wins with one, two
    /// or three stars. The chosen action runs once the count has ended.
    void CountResult(float pc, int count, int maxCount, std::function<void()> failAction,
                     std::function<void()> winAction);

    /// Stars earned by the last result, 0 to 3.
    int StarsGathered() const { return _starsGathered; }
    /// True while a count runs.
    bool IsActive() const { return _isActive; }

    /// Declares the base's fields and the window's own.
    static void Reflect(engine::assets::TypeBuilder<PointsCountWindow>& type);

    static constexpr const char* animatorEffectClipName = "Effect";
    static constexpr const char* animatorDisabledClip = "Disabled";

protected:
    /// Runs the count while active and not paused.
    void Update() override;
    /// Refreshes the pause flag, then hides the window.
    void LevelRestart() override;

private:
    /// Turns every star off, deactivates the window and stops a count.
    void Hide();
    void PlayStar(int index, const char* state);
    void ShowText();

    std::vector<engine::core::Ref<engine::render::Animator>> _stars;
    engine::core::Ref<engine::ui::Text> _text;
    glm::vec4 _minValueColor{1.0f, 0.0f, 0.0f, 1.0f};
    glm::vec4 _maxValueColor{0.0f, 1.0f, 0.0f, 1.0f};
    float _actionTime = 2.0f;
    int _starsGathered = 0;
    int _count = 0;
    int _shownCount = 0;
    int _starsDrawn = 0;
    int _maxCount = 0;
    float _effectProgress = 0.0f;
    bool _isActive = false;
    std::function<void()> _endAction;
};

}  // namespace FloeRunner
