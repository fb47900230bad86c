#pragma once

#include <cmath>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/FrameLoop.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace floerunner::testing {

/// A physics scene shaped like a run over the floes, shared by the allocation test and the
/// benchmark: 60 rows of 5 still ice plates (box triggers, 1.5 apart along +Z), one box trigger
/// moved by code along +Z at 1 unit per second, `pieces` small falling boxes pushed by a steady
/// force and a small changing impulse every step (on a layer that meets neither itself nor the
/// ice), and 4 sphere triggers whose radius changes every step. A piece that has fallen out
/// starts again from where it was made, as `respawn` says.
class IceField {
public:
    /// Moved back at once, or parked for a step (its contacts ended, its object deactivated) and
    /// then handed out again, as the game's pool does with thrown pieces.
    enum class Respawn { Teleport, Pool };

    static constexpr float kStep = 0.02f;
    static constexpr int kRows = 60;
    static constexpr int kColumns = 5;
    static constexpr float kSpacing = 1.5f;
    static constexpr int kIceLayer = 1;
    static constexpr int kPieceLayer = 2;

    explicit IceField(int pieces, Respawn respawn = Respawn::Teleport) : _respawn(respawn) {
        using engine::physics::BoxCollider;
        engine::physics::PhysicsWorld::SetCurrent(&_world);
        _loop.AddSystem(_world);
        _world.SetLayersCollide(kPieceLayer, kPieceLayer, false);
        _world.SetLayersCollide(kPieceLayer, kIceLayer, false);
        for (int row = 0; row < kRows; ++row) {
            for (int column = 0; column < kColumns; ++column) {
                auto& plate = _scene.CreateGameObject("ice");
                plate.GetTransform().SetPosition(
                    glm::vec3((static_cast<float>(column) - 2.0f) * kSpacing, 0.0f, Z(row)));
                auto& box = plate.AddComponent<BoxCollider>();
                box.SetSize(glm::vec3(1.4f, 0.2f, 1.4f));
                box.SetTrigger(true);
                box.SetLayer(kIceLayer);
            }
        }
        auto& mover = _scene.CreateGameObject("mover");
        mover.AddComponent<BoxCollider>().SetTrigger(true);
        _mover = &mover.GetTransform();
        for (int i = 0; i < 4; ++i) {
            auto& ball = _scene.CreateGameObject("ball");
            ball.GetTransform().SetPosition(glm::vec3(0.0f, 0.0f, Z(10 + 15 * i)));
            auto& sphere = ball.AddComponent<engine::physics::SphereCollider>();
            sphere.SetTrigger(true);
            _balls.push_back(&sphere);
        }
        for (int i = 0; i < pieces; ++i) {
            auto& piece = _scene.CreateGameObject("piece");
            piece.GetTransform().SetPosition(Spawn(i));
            auto& box = piece.AddComponent<BoxCollider>();
            box.SetSize(glm::vec3(0.2f));
            box.SetLayer(kPieceLayer);
            _pieces.push_back(&piece.AddComponent<engine::physics::Rigidbody>());
        }
    }

    /// Applies this step's forces and placements, then runs one frame of one physics step.
    void Step() {
        using engine::physics::ForceMode;
        for (std::size_t i = 0; i < _pieces.size(); ++i) {
            engine::physics::Rigidbody& piece = *_pieces[i];
            engine::core::GameObject& object = piece.GetGameObject();
            engine::core::Transform& transform = piece.GetTransform();
            if (!object.ActiveSelf()) {
                StartAgain(piece, static_cast<int>(i));
                object.SetActive(true);
            } else if (transform.Position().y < -50.0f) {
                if (_respawn == Respawn::Pool) {
                    _world.EndContacts(object);
                    object.SetActive(false);
                    continue;
                }
                StartAgain(piece, static_cast<int>(i));
            }
            const int k = static_cast<int>(i) * 7 + _steps * 13;
            piece.AddForce(glm::vec3(0.5f, 1.0f, 0.0f));
            piece.AddForce(0.002f * glm::vec3(k % 11 - 5, 0, k % 7 - 3), ForceMode::Impulse);
        }
        const float travelled = static_cast<float>(_steps) * kStep;  // 1 unit per second
        _mover->SetPosition(glm::vec3(0.0f, 0.3f, std::fmod(travelled, Z(kRows))));
        for (std::size_t i = 0; i < _balls.size(); ++i) {
            _balls[i]->SetRadius(1.0f + 0.5f * std::sin(0.1f * static_cast<float>(_steps + i)));
        }
        ++_steps;
        _loop.RunFrame(kStep);
    }

    const engine::physics::PhysicsWorld& World() const { return _world; }

private:
    static float Z(int row) { return static_cast<float>(row) * kSpacing; }
    static void StartAgain(engine::physics::Rigidbody& piece, int i) {
        piece.GetTransform().SetPosition(Spawn(i));
        piece.SetVelocity(glm::vec3(0.0f));
    }
    static glm::vec3 Spawn(int i) {
        return glm::vec3(static_cast<float>(i % 5 - 2), 2.0f + static_cast<float>(i % 10),
                         Z(i % kRows));
    }

    Respawn _respawn;
    engine::physics::PhysicsWorld _world;  // outlives the scene, whose colliders leave it
    engine::core::Scene _scene;
    engine::core::FrameLoop _loop{_scene};
    engine::core::Transform* _mover = nullptr;
    std::vector<engine::physics::SphereCollider*> _balls;
    std::vector<engine::physics::Rigidbody*> _pieces;
    int _steps = 0;
};

}  // namespace floerunner::testing
