#pragma once

#include <glm/vec3.hpp>

#include "engine/assets/Reflect.h"
#include "game/ui/CollectEffect.h"

namespace FloeRunner {

/// The floating loss counter: the same popup as the gain counter for losses, sinking one panel
/// height below its placed position as it fades. Its number runs during the growth, from 1 (or
/// the total shown so far) down to the total lost, with its minus sign.
class BadCollectEffect : public CollectEffect {
public:
    /// Declares the gain counter's fields and `_endVal`.
    static void Reflect(engine::assets::TypeBuilder<BadCollectEffect>& type);

protected:
    bool Counts(int val) const override;
    /// Takes the image's placed colour as the start colour and hides the image as white.
    void SetUpLook(const glm::vec3& p, float height) override;
    void AddChange(int val) override;
    void StartCount(int val) override;
    /// The running count follows the growth.
    void GrowthTick() override;

private:
    int _endVal = 0;
};

}  // namespace FloeRunner
