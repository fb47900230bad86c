/*
 * Pulses an object's scale with the triangle wave borrowed from Rotator, computed afresh from the
 * running time.
 */
#include "game/ui/TickEffect.h"

#include "engine/assets/TypeBuilder.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/ui/Rotator.h"

void TickEffect::Reflect(engine::assets::TypeBuilder<TickEffect>& type) {
    (void)type;
}

float TickEffect::PingPong1To0(float aValue, float aMin, float aMax) {
    const float range = aMax - aMin;
    // At time 0 with limits 0.9 and 1, the wave gives 0.0707 and the result is 0.9707.
    return Rotator::Triangle(aValue + range * 0.707f, range) + aMin;
}

void TickEffect::Update() {
    const float s = PingPong1To0(engine::core::Time::SinceStart() * 0.25f, 0.9f, 1.0f);
    GetTransform().SetLocalScale(glm::vec3(s));
}
