#pragma once

#include "engine/assets/Reflect.h"
#include "engine/core/Component.h"

/// Makes an object pulse gently in size, between 0.9 and 1 and back every 0.8 seconds.
class TickEffect : public engine::core::Component {
public:
    /// Nothing to set.
    static void Reflect(engine::assets::TypeBuilder<TickEffect>& type);

    /// A triangle wave between `aMin` and `aMax` over `aValue`, rising and falling by one range
    /// per range of `aValue`, that starts 0.707 of the way up.
    static float PingPong1To0(float aValue, float aMin, float aMax);

protected:
    void Update() override;
};
