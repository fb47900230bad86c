#pragma once

#include <gtest/gtest.h>

#include "engine/core/FrameLoop.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine::physics {

/// A scene whose frame loop steps a physics world (the current one) by kStep seconds a frame.
class PhysicsTest : public ::testing::Test {
protected:
    static constexpr float kStep = 0.02f;

    PhysicsTest() {
        PhysicsWorld::SetCurrent(&world);
        loop.AddSystem(world);
    }

    /// Runs `count` frames, a physics step each.
    void Steps(int count) {
        for (int i = 0; i < count; ++i) {
            loop.RunFrame(kStep);
        }
    }

    PhysicsWorld world;  // outlives the scene, whose components leave it as they go
    core::Scene scene;
    core::FrameLoop loop{scene};
};

}  // namespace engine::physics
