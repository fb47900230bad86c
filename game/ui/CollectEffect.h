#pragma once

#include <string>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/assets/Reflect.h"
#include "engine/core/Ref.h"
#include "game/flow/RestartableObject.h"

namespace engine::ui {
class RawImage;
class RectTransform;
class Text;
}  // namespace engine::ui

namespace FloeRunner {

/// The floating gain counter: "+<gained>" on a small panel that grows from nothing, waits while
/// shrinking a little, then fades out while rising one panel height into its placed position.
/// Gains that arrive while it grows or waits add to the number and make it grow again.
/// The component sits outside its panel, which it shows and hides.
///
/// The loss counter derives from it and changes only the hooks below.
class CollectEffect : public RestartableObject {
public:
    /// The panel's scale when it pops up, and the scale that waiting shrinks toward.
    static constexpr float START_SCALE = 0.1f;
    /// Full size.
    static constexpr float END_SCALE = 1.0f;

    /// A change of the deck crowd's count (new minus old); the counter shows the changes of its
    /// own sign.
    void CollectEvent(int val);

    /// Declares the panel, text, image, timings and start colour, and the run-time state.
    static void Reflect(engine::assets::TypeBuilder<CollectEffect>& type);

protected:
    /// Hides the counter, notes its two positions and listens to the player's count changes.
    void Start() override;
    /// One phase per frame: growth, fade or waiting.
    void Update() override;
    /// Hides the counter and forgets the number on display; the pause flag is left alone.
    void LevelRestart() override;

    /// Whether the counter shows a change of `val`.
    virtual bool Counts(int val) const;
    /// At start: the image's colour (hidden) and the panel's two positions from its placed
    /// position `p` and the height `height` of its rectangle.
    virtual void SetUpLook(const glm::vec3& p, float height);
    /// A further change while growing or waiting.
    virtual void AddChange(int val);
    /// The change that pops the counter up afresh.
    virtual void StartCount(int val);
    /// Each frame of the growth, after the scale.
    virtual void GrowthTick() {}

    void SetText(const std::string& text);
    /// The image's start colour and the text at opacity `a`.
    void SetAlpha(float a);

    engine::core::Ref<engine::ui::RectTransform> _panel;
    engine::core::Ref<engine::ui::Text> _text;
    engine::core::Ref<engine::ui::RawImage> _image;
    float DISAPPEAR_TIME = 2.0f;
    float SCALE_TIME = 1.0f;
    float AWAIT_TIME = 1.0f;
    glm::vec4 _starStartColor{1.0f};

    float _scaleProgress = 0.0f;
    float _disappearProgress = 0.0f;
    float _awaitTimer = 0.0f;
    int _lastVal = 0;
    bool _active = false;
    bool _scaleUp = false;
    bool _disappear = false;
    glm::vec3 _startPos{0.0f};
    glm::vec3 _endPos{0.0f};

private:
    void SetPanelActive(bool active);
    void SetPanelScale(float s);
};

}  // namespace FloeRunner
