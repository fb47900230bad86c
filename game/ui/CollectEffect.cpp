/*
 * Runs a popup counter as a small state machine fed by the player's count changes. CollectEvent
 * either starts a fresh popup or adds to the one on display, and Update then moves it through
 * growth, waiting and fade. `_active` gates the whole cycle, while `_scaleUp` and `_disappear`
 * select the phase, with neither set meaning waiting. Virtual hooks decide which changes count,
 * where the panel travels and how the number is written, so the phase logic is shared with derived
 * counters.
 */
#include "game/ui/CollectEffect.h"

#include "engine/assets/TypeBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Interpolation.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/flow/GameManager.h"
#include "game/flow/GamePlayer.h"

namespace FloeRunner {

using engine::math::SmoothStep;
using engine::math::StepToward;

void CollectEffect::Reflect(engine::assets::TypeBuilder<CollectEffect>& type) {
    type.Base<RestartableObject>()
        .Field("_panel", &CollectEffect::_panel)
        .Field("_text", &CollectEffect::_text)
        .Field("_image", &CollectEffect::_image)
        .Field("DISAPPEAR_TIME", &CollectEffect::DISAPPEAR_TIME)
        .Field("SCALE_TIME", &CollectEffect::SCALE_TIME)
        .Field("AWAIT_TIME", &CollectEffect::AWAIT_TIME)
        .Field("_starStartColor", &CollectEffect::_starStartColor);
    type.State("_scaleProgress", &CollectEffect::_scaleProgress)
        .State("_disappearProgress", &CollectEffect::_disappearProgress)
        .State("_awaitTimer", &CollectEffect::_awaitTimer)
        .State("_lastVal", &CollectEffect::_lastVal)
        .State("_active", &CollectEffect::_active)
        .State("_scaleUp", &CollectEffect::_scaleUp)
        .State("_disappear", &CollectEffect::_disappear)
        .State("_startPos", &CollectEffect::_startPos)
        .State("_endPos", &CollectEffect::_endPos);
}

void CollectEffect::Start() {
    _started = true;
    // The placed position has to be read before the first popup, since CollectEvent and the fade
    // both move the panel.
    const glm::vec3 p = _panel ? _panel->WorldPosition() : glm::vec3(0.0f);
    SetUpLook(p, _panel ? _panel->RectHeight() : 0.0f);
    if (_text) {
        glm::vec4 color = _text->Color();
        color.a = 0.0f;
        _text->SetColor(color);
    }
    SetPanelActive(false);
    if (GamePlayer* player = GameManager::Instance(GetScene()).PlayerController()) {
        player->AnimalsChangeCountEvent.Add(this, &CollectEffect::CollectEvent);
    }
}

void CollectEffect::CollectEvent(int val) {
    if (!Counts(val)) {
        return;
    }
    // A popup that is already fading is not extended: the change falls through to the fresh start
    // below, and the number begins again from this change alone.
    if (_active && !_disappear) {
        // Grows on from its current size.
        AddChange(val);
        _scaleUp = true;
        _awaitTimer = AWAIT_TIME;
        return;
    }
    _active = true;
    _scaleUp = true;
    _disappear = false;
    SetAlpha(1.0f);
    if (_panel) {
        _panel->SetWorldPosition(_startPos);
    }
    SetPanelScale(START_SCALE);
    SetPanelActive(true);
    _scaleProgress = 0.0f;
    StartCount(val);
    _awaitTimer = AWAIT_TIME;
}

void CollectEffect::Update() {
    if (!_active || _isPaused) {
        return;
    }
    const float dt = engine::core::Time::DeltaTime();
    if (_scaleUp) {
        // The step is dt / SCALE_TIME, so growth from zero takes SCALE_TIME seconds. The equality
        // test below depends on the step stopping exactly at 1.
        _scaleProgress = StepToward(_scaleProgress, 1.0f, dt / SCALE_TIME);
        SetPanelScale(END_SCALE * SmoothStep(_scaleProgress));
        GrowthTick();
        if (_scaleProgress == 1.0f) {
            _scaleUp = false;
        }
    } else if (_disappear) {
        _disappearProgress = StepToward(_disappearProgress, 1.0f, dt / DISAPPEAR_TIME);
        // One factor drives both opacity and place: a = 1 is opaque at `_startPos`, a = 0 is
        // invisible at `_endPos`, and a = 0.5 is half faded midway.
        const float a = 1.0f - SmoothStep(_disappearProgress);
        SetAlpha(a);
        if (_panel) {
            _panel->SetWorldPosition(_endPos + (_startPos - _endPos) * a);
        }
        if (_disappearProgress == 1.0f) {
            SetPanelActive(false);
            _active = false;
        }
    } else {
        if (_scaleProgress != 0.0f) {
            // Shrinks at half the growth speed. With both times at 1 second, progress falls from 1
            // to 0.5 during the wait, so the scale ends near 0.1 + 0.9 x 0.5 = 0.55, not at
            // START_SCALE.
            _scaleProgress = StepToward(_scaleProgress, 0.0f, dt / SCALE_TIME * 0.5f);
            SetPanelScale(START_SCALE + (END_SCALE - START_SCALE) * SmoothStep(_scaleProgress));
        }
        _awaitTimer -= dt;
        if (_awaitTimer <= 0.0f) {
            _disappear = true;
            _disappearProgress = 0.0f;
            _awaitTimer = AWAIT_TIME;
        }
    }
}

// The phase flags and progress may stay stale here, because with `_active` false the next counted
// change takes the fresh start, which resets them.
void CollectEffect::LevelRestart() {
    SetPanelActive(false);
    _active = false;
    _lastVal = 0;
}

// Zero is rejected here and in the loss counter, so an unchanged count pops up neither.
bool CollectEffect::Counts(int val) const {
    return val > 0;
}

void CollectEffect::SetUpLook(const glm::vec3& p, float height) {
    if (_image) {
        _image->SetColor(glm::vec4(glm::vec3(_starStartColor), 0.0f));
    }
    // Rises into its placed position while it fades.
    _endPos = p;
    _startPos = p - glm::vec3(0.0f, height, 0.0f);
}

// The sum is kept in `_lastVal`: a gain of 3 followed by 2 shows "+5".
void CollectEffect::AddChange(int val) {
    _lastVal += val;
    SetText("+" + std::to_string(_lastVal));
}

void CollectEffect::StartCount(int val) {
    _lastVal = val;
    SetText("+" + std::to_string(_lastVal));
}

void CollectEffect::SetText(const std::string& text) {
    if (_text) {
        _text->SetText(text);
    }
}

// The image's colour is rebuilt from `_starStartColor`, whatever it was hidden as, while the text
// keeps its own colour and changes only its alpha.
void CollectEffect::SetAlpha(float a) {
    if (_image) {
        _image->SetColor(glm::vec4(glm::vec3(_starStartColor), a));
    }
    if (_text) {
        glm::vec4 color = _text->Color();
        color.a = a;
        _text->SetColor(color);
    }
}

void CollectEffect::SetPanelActive(bool active) {
    if (_panel) {
        _panel->GetGameObject().SetActive(active);
    }
}

void CollectEffect::SetPanelScale(float s) {
    if (_panel) {
        _panel->GetTransform().SetLocalScale(glm::vec3(s));
    }
}

}  // namespace FloeRunner
