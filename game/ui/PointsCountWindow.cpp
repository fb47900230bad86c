/*
 * Plays the tally at the end of a run: a number climbs from 0, its colour shifts and the earned
 * stars light in turn. CountResult settles the outcome at once, keeps the matching callback in
 * _endAction and sets _isActive; Update then advances _effectProgress frame by frame and runs the
 * callback when progress and stars are both done. Hide clears _isActive, so a count cut short by a
 * restart never reaches its callback.
 */
#include "game/ui/PointsCountWindow.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/assets/TypeBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Animator.h"
#include "engine/ui/Text.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameSettings.h"
#include "game/flow/GameSound.h"

namespace FloeRunner {

namespace {

// The progress above which the next star lights, by the number of stars already lit.
float StarThreshold(int starsDrawn) {
    // With a 2 s count the second star is due after 0.4 s and the third after 0.6 s. Zero lit
    // stars does not arise here, because CountResult lights the first one itself.
    return starsDrawn == 1 ? 0.2f : 0.3f;
}

}  // namespace

void PointsCountWindow::CountResult(float pc, int count, int maxCount,
                                    std::function<void()> failAction,
                                    std::function<void()> winAction) {
    _maxCount = maxCount;
    GetGameObject().SetActive(true);
    const GameSettings& settings = GameManager::CurrentGameSettings();
    if (settings.StarsRequirement().size() < 3) {
        engine::core::Log::Error(
            "PointsCountWindow: StarsRequirement needs three entries; the missing ones count as "
            "their defaults");
    }
    _starsGathered = settings.StarsFor(pc);
    if (_starsGathered == 0) {
        _endAction = std::move(failAction);
        _starsDrawn = 0;
    } else {
        _endAction = std::move(winAction);
        PlayStar(0, animatorEffectClipName);
        _starsDrawn = 1;
    }
    _shownCount = 0;
    _effectProgress = 0.0f;
    _count = count;
    ShowText();
    if (_text) {
        // Update leaves the colour alone when _maxCount is 0, so this one then stays for the whole
        // count.
        _text->SetColor(_minValueColor);
    }
    _isActive = true;
}

void PointsCountWindow::Reflect(engine::assets::TypeBuilder<PointsCountWindow>& type) {
    type.Base<RestartableObject>()
        .Field("_stars", &PointsCountWindow::_stars)
        .Field("_text", &PointsCountWindow::_text)
        .Field("_minValueColor", &PointsCountWindow::_minValueColor)
        .Field("_maxValueColor", &PointsCountWindow::_maxValueColor)
        .Field("_actionTime", &PointsCountWindow::_actionTime)
        .State("_starsGathered", &PointsCountWindow::_starsGathered)
        .State("_count", &PointsCountWindow::_count)
        .State("_shownCount", &PointsCountWindow::_shownCount)
        .State("_starsDrawn", &PointsCountWindow::_starsDrawn)
        .State("_maxCount", &PointsCountWindow::_maxCount)
        .State("_effectProgress", &PointsCountWindow::_effectProgress)
        .State("_isActive", &PointsCountWindow::_isActive);
}

void PointsCountWindow::Update() {
    if (!_isActive || _isPaused) {
        return;
    }
    const float step = engine::core::Time::DeltaTime() / _actionTime;
    // Snapping the last step to exactly 1 prevents an overshoot and lets the end be found with an
    // equality test.
    if (std::abs(1.0f - _effectProgress) <= step) {
        _effectProgress = 1.0f;
    } else {
        _effectProgress += step;
    }
    // The cast drops the fraction: a count of 45 shows 22 at progress 0.5 and the full 45 at
    // progress 1.
    _shownCount =
        static_cast<int>(static_cast<float>(_count) * std::clamp(_effectProgress, 0.0f, 1.0f));
    ShowText();
    if (_text && _maxCount != 0) {
        // The colour follows the shown number against the maximum, not the progress: 45 out of 90
        // ends halfway between the two colours.
        const float f =
            std::clamp(static_cast<float>(_shownCount) / static_cast<float>(_maxCount), 0.0f, 1.0f);
        _text->SetColor(_minValueColor + (_maxValueColor - _minValueColor) * f);
    }
    // A star still owed holds the end back even at progress 1; after a long frame the stars catch
    // up one per frame.
    if (_starsDrawn == _starsGathered) {
        if (_effectProgress == 1.0f) {
            _isActive = false;
            // Moved out first: the action may start another count.
            std::function<void()> action = std::move(_endAction);
            // A moved-from std::function has an unspecified state, so it is emptied explicitly,
            // and before the call, which may store a new one.
            _endAction = nullptr;
            if (action) {
                action();
            }
        }
        return;
    }
    if (_effectProgress > StarThreshold(_starsDrawn)) {
        PlayStar(_starsDrawn, animatorEffectClipName);
        ++_starsDrawn;
        GameSound::Play(AudioEffectType::Ding);
    }
}

void PointsCountWindow::LevelRestart() {
    RestartableObject::LevelRestart();
    Hide();
}

void PointsCountWindow::Hide() {
    for (std::size_t i = 0; i < _stars.size(); ++i) {
        PlayStar(static_cast<int>(i), animatorDisabledClip);
    }
    GetGameObject().SetActive(false);
    _isActive = false;
}

// An index past the list or an unset entry is skipped, so a scene with fewer than three stars
// still finishes its count.
void PointsCountWindow::PlayStar(int index, const char* state) {
    if (index < static_cast<int>(_stars.size()) && _stars[static_cast<std::size_t>(index)]) {
        _stars[static_cast<std::size_t>(index)]->Play(state);
    }
}

void PointsCountWindow::ShowText() {
    if (_text) {
        _text->SetText(std::to_string(_shownCount) + "/" + std::to_string(_maxCount));
    }
}

}  // namespace FloeRunner
