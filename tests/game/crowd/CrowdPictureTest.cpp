#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "game/GameSession.h"
#include "game/crowd/AnimalsPack.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelSettings.h"
#include "tests/support/TempDir.h"

namespace FloeRunner {
namespace {

constexpr int kW = 540;
constexpr int kH = 960;

// A whole run of the game drawn through the real frame loop into a hidden window of SDL's
// offscreen driver, as the app draws a screenshot.
class CrowdPictureTest : public ::testing::Test {
protected:
    CrowdPictureTest() : session(Options(data)) {}

    static GameSession::Options Options(const floerunner::testing::TempDir& data) {
        GameSession::Options options;
        options.dataDir = data.Path();
        options.builtInAssets = std::filesystem::path(__FILE__)
                                    .parent_path()
                                    .parent_path()
                                    .parent_path()
                                    .parent_path() /
                                "assets";
        options.seed = 1;
        options.width = kW;
        options.height = kH;
        options.display = GameSession::Display::Offscreen;
        options.scene.clear();
        return options;
    }

    floerunner::testing::TempDir data;
    GameSession session;
};

struct Rgb {
    int r, g, b;
};

bool Dark(const Rgb& p) {
    return p.r < 60 && p.g < 60 && p.b < 70;
}
bool White(const Rgb& p) {
    return p.r > 190 && p.g > 190 && p.b > 180 && p.b - p.r < 25;
}
bool Orange(const Rgb& p) {
    return p.r > 170 && p.g > 70 && p.g < 170 && p.b < 90;
}

TEST_F(CrowdPictureTest, AHundredPenguinsOnRingsHopAndRock) {
    engine::core::Scene& scene = session.Scene();
    // A level placed in the scene, so that the manager loads none.
    scene.CreateGameObject("Level").AddComponent<LevelSettings>();
    scene.CreateGameObject("GAME MANAGER").AddComponent<GameManager>();
    // The crowd alone, from this test's camera: the manager's ship and camera rig are put away.
    scene.Find("PLAYER")->SetActive(false);
    scene.Find("CAMERA")->SetActive(false);

    engine::core::GameObject& camera = scene.CreateGameObject("Camera");
    camera.GetTransform().SetPosition(glm::vec3(0.0f, 1.3f, -1.9f));
    camera.GetTransform().LookAt(glm::vec3(0.0f, 0.0f, 0.05f));
    camera.AddComponent<engine::render::Camera>();
    engine::core::GameObject& light = scene.CreateGameObject("Light");
    light.GetTransform().SetEulerAngles(glm::vec3(50.0f, 20.0f, 0.0f));
    light.AddComponent<engine::render::Light>();
    scene.CreateGameObject("Look").AddComponent<engine::render::RenderSettings>();

    AnimalsPack& pack = AnimalsPack::Create(scene, 100, 100, nullptr);
    ASSERT_EQ(pack.Count(), 100);
    ASSERT_EQ(pack.Status(), AnimalStatus::Idle);

    // A second and a half: every penguin has begun an idle motion; only the last frame is drawn.
    constexpr int kFrames = 90;
    int moving = 0;
    for (int frame = 1; frame <= kFrames; ++frame) {
        if (frame == kFrames) {
            session.KeepNextFrame();
        }
        session.Step(1.0f / 60.0f);
    }
    // Hopping lifts the model; rocking leaves it leaning until the next motion.
    for (const engine::core::Ref<Penguin>& penguin : pack.Animals()) {
        const engine::core::Transform* model = penguin->Model();
        ASSERT_NE(model, nullptr);
        const bool leaning = std::abs(model->LocalRotation().w) < 0.9999f;
        moving += penguin->JumpProgress() > 0.0f || leaning ? 1 : 0;
    }
    EXPECT_GT(moving, 80) << "most penguins are hopping or rocking";

    const GameSession::Picture& picture = session.KeptFrame();
    ASSERT_EQ(picture.width, kW);
    ASSERT_EQ(picture.height, kH);
    const std::vector<std::uint8_t>& rgba = picture.rgba;
    if (const char* keep = std::getenv("FLOERUNNER_CROWD_PNG")) {
        session.SaveScreenshot(keep);
    }

    // The middle of the picture, where the crowd stands.
    int dark = 0;
    int white = 0;
    int orange = 0;
    for (int y = kH / 4; y < kH * 3 / 4; ++y) {
        for (int x = kW / 6; x < kW * 5 / 6; ++x) {
            const std::size_t i = (static_cast<std::size_t>(y) * kW + x) * 4;
            const Rgb p{rgba[i], rgba[i + 1], rgba[i + 2]};
            dark += Dark(p) ? 1 : 0;
            white += White(p) ? 1 : 0;
            orange += Orange(p) ? 1 : 0;
        }
    }
    EXPECT_GT(dark, 2000) << "black backs";
    EXPECT_GT(white, 500) << "white bellies";
    EXPECT_GT(orange, 100) << "orange beaks and feet";
}

}  // namespace
}  // namespace FloeRunner
