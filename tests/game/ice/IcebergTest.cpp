#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Rotation.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "game/audio/AudioMaster.h"
#include "game/ice/Iceberg.h"
#include "game/pool/ObjectType.h"
#include "game/pool/ObjectsPool.h"
#include "game/pool/PoolingObject.h"
#include "tests/game/crowd/TrackTest.h"

namespace FloeRunner {
namespace {

using engine::core::GameObject;
using Kind = ObjectType;

const glm::vec3 kUp(0.0f, 1.0f, 0.0f);

// Where a piece should land: its kind, its point as a share of the iceberg's scale, its turn.
struct Spot {
    Kind kind;
    glm::vec3 point;
    float turn;
};
struct Layout {
    Spot pieces[4];
};
constexpr Kind kSmall = Kind::SmallIcebergPart;
constexpr Kind kBig = Kind::BigIcebergPart;
const Layout kMiddle{{{kSmall, {0.2f, 0.1f, 0.2f}, 0.0f},
                      {kSmall, {-0.2f, 0.1f, 0.2f}, 90.0f},
                      {kBig, {0.2f, 0.0f, -0.2f}, -90.0f},
                      {kBig, {-0.2f, 0.0f, -0.2f}, -180.0f}}};
const Layout kRight{{{kSmall, {0.2f, 0.1f, 0.2f}, 180.0f},
                     {kSmall, {0.2f, 0.1f, -0.2f}, 90.0f},
                     {kBig, {-0.2f, 0.0f, -0.2f}, 0.0f},
                     {kBig, {-0.2f, 0.0f, 0.2f}, -90.0f}}};
const Layout kLeft{{{kSmall, {-0.2f, 0.1f, 0.2f}, 0.0f},
                    {kSmall, {-0.2f, 0.1f, -0.2f}, -90.0f},
                    {kBig, {0.2f, 0.0f, -0.2f}, 180.0f},
                    {kBig, {0.2f, 0.0f, 0.2f}, 90.0f}}};

// The real ship with ten penguins on board sailing into icebergs on its track.
class IcebergTest : public testing::TrackTest {
protected:
    // A copy of the shipped `prefab` at `at`, with `scale`.
    GameObject& Berg(const char* prefab, const glm::vec3& at,
                     const glm::vec3& scale = glm::vec3(1.0f)) {
        auto list = [](const glm::vec3& v) {
            return "[" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " +
                   std::to_string(v.z) + "]";
        };
        return Place(std::string(R"({"template": "Prefabs/)") + prefab +
                     R"(", "name": "Berg", "position": )" + list(at) + R"(, "scale": )" +
                     list(scale) + "}");
    }
    static bool Active(const GameObject& berg) {
        return State(berg, "Iceberg")["_isActive"].get<bool>();
    }
    static bool ModelShown(const GameObject& berg) {
        return berg.GetTransform().Find("Model")->GetGameObject().ActiveSelf();
    }
    static bool TriggerOn(const GameObject& berg) {
        return berg.GetComponent<engine::physics::Collider>()->Enabled();
    }
    // Boards ten penguins, starts the run and sails until `berg` has reacted; the frames run.
    int StrikeFromTheStart(const GameObject& berg) {
        Tap();
        player->ChangeAnimalsCount(10 - player->AnimalsCount());
        return FramesUntil([&berg] { return !Active(berg); });
    }
    // The thrown pieces in the order thrown: the small ones, then the big ones.
    static std::vector<PoolingObject*> Pieces() {
        std::vector<PoolingObject*> pieces;
        ObjectsPool* pool = ObjectsPool::Current();
        for (const Kind kind : {kSmall, kBig}) {
            if (!pool) {
                break;
            }
            for (const auto& piece : pool->Cell(kind)->ExistingObjects()) {
                pieces.push_back(piece.Get());
            }
        }
        return pieces;
    }
    // The clips of the sound effects playing now.
    static std::vector<std::string> Sounds() {
        std::vector<std::string> clips;
        const AudioMaster* master = AudioMaster::Current();
        for (std::size_t i = 0; master && i < master->ActiveEffectSourcesCount(); ++i) {
            const engine::audio::AudioSource* source = master->ActiveEffectSource(i);
            clips.push_back(source && source->Clip() ? source->Clip()->Name() : "<none>");
        }
        return clips;
    }
    static bool Playing(const std::string& clip) {
        const std::vector<std::string> clips = Sounds();
        return std::find(clips.begin(), clips.end(), clip) != clips.end();
    }
    // The four pieces lie as `layout` says around `berg` (unrotated, scaled by `scale`), each
    // with that scale, turned by its turn from a common rotation that faces the ship.
    void ExpectThrown(const GameObject& berg, const Layout& layout, const glm::vec3& scale) {
        const std::vector<PoolingObject*> pieces = Pieces();
        ASSERT_EQ(pieces.size(), 4u);
        const glm::vec3 centre = berg.GetTransform().Position();
        const glm::quat first = pieces[0]->GetTransform().Rotation();
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE("piece " + std::to_string(i + 1));
            const Spot& spot = layout.pieces[i];
            const engine::core::Transform& piece =
                pieces[static_cast<std::size_t>(i)]->GetTransform();
            EXPECT_EQ(pieces[static_cast<std::size_t>(i)]->Type(), spot.kind);
            const glm::vec3 offset = piece.Position() - centre;
            const glm::vec3 expected = spot.point * scale * scale;
            EXPECT_NEAR(offset.x, expected.x, 1e-4f);
            EXPECT_NEAR(offset.y, expected.y, 1e-4f);
            EXPECT_NEAR(offset.z, expected.z, 1e-4f);
            EXPECT_EQ(piece.LocalScale(), scale);
            const glm::quat turn = engine::math::AngleAxis(spot.turn - layout.pieces[0].turn, kUp);
            EXPECT_LT(engine::math::Angle(glm::inverse(first) * piece.Rotation(), turn), 0.05f);
        }
        // Undoing the first piece's turn leaves the rotation toward the ship.
        const glm::quat facing =
            first * glm::inverse(engine::math::AngleAxis(layout.pieces[0].turn, kUp));
        const glm::vec3 toShip = glm::normalize(player->GetTransform().Position() - centre);
        EXPECT_GT(glm::dot(facing * glm::vec3(0.0f, 0.0f, 1.0f), toShip), 0.995f);
    }
};

TEST_F(IcebergTest, TheShippedIcebergsStandReady) {
    float z = 20.0f;
    for (const char* prefab : {"iceberg", "invincibleIceberg", "breakableIceberg"}) {
        SCOPED_TRACE(prefab);
        const GameObject& berg = Berg(prefab, glm::vec3(0.0f, 0.0f, z += 5.0f));
        EXPECT_EQ(berg.Tag(), Iceberg::TAG);
        EXPECT_TRUE(Active(berg));
        EXPECT_TRUE(berg.GetComponent<engine::physics::Collider>()->IsTrigger());
        EXPECT_TRUE(ModelShown(berg));
    }
}

struct StrikeCase {
    const char* name;
    float bergX;  // the ship sails along x = 0, so its local x is -bergX
    const Layout* layout;
    int deckAfter;  // of ten: a hard hit drops half, a soft one a third
};

void PrintTo(const StrikeCase& c, std::ostream* os) {
    *os << c.name;
}

class IcebergStrikeTest : public IcebergTest, public ::testing::WithParamInterface<StrikeCase> {};

// The middle reaches out to 0.5 either way, that edge included.
TEST_P(IcebergStrikeTest, TheSideStruckChoosesTheLayoutAndTheHit) {
    const StrikeCase& c = GetParam();
    const GameObject& berg = Berg("iceberg", glm::vec3(c.bergX, 0.0f, 6.0f));
    EXPECT_LT(StrikeFromTheStart(berg), 600);
    EXPECT_FALSE(ModelShown(berg));
    EXPECT_FALSE(TriggerOn(berg));
    EXPECT_EQ(player->LivesCount(), 2);
    EXPECT_EQ(DeckCount(), c.deckAfter);
    EXPECT_TRUE(Playing("Sound/iceCrushedAndFall"));
    EXPECT_FALSE(Playing("Sound/shipHit"));
    ExpectThrown(berg, *c.layout, glm::vec3(1.0f));
}

INSTANTIATE_TEST_SUITE_P(Strikes, IcebergStrikeTest,
                         ::testing::Values(StrikeCase{"middle", -0.5f, &kMiddle, 5},
                                           StrikeCase{"right", -0.51f, &kRight, 7},
                                           StrikeCase{"left", 0.51f, &kLeft, 7}),
                         [](const auto& info) { return std::string(info.param.name); });

// Its model and scale count: the points hold the scale and are scaled once more.
TEST_F(IcebergTest, AScaledIcebergThrowsScaledPiecesFurther) {
    const glm::vec3 scale(2.0f, 3.0f, 4.0f);
    const GameObject& berg = Berg("iceberg", glm::vec3(0.0f, 0.0f, 12.0f), scale);
    StrikeFromTheStart(berg);
    EXPECT_EQ(DeckCount(), 5) << "a hard hit";
    ExpectThrown(berg, kMiddle, scale);
    const glm::vec3 centre = berg.GetTransform().Position();
    EXPECT_NEAR(
        glm::distance(Pieces()[0]->GetTransform().Position() - centre, glm::vec3(0.8f, 0.9f, 3.2f)),
        0.0f, 1e-4f);
    EXPECT_NEAR(glm::distance(Pieces()[3]->GetTransform().Position() - centre,
                              glm::vec3(-0.8f, 0.0f, -3.2f)),
                0.0f, 1e-4f);
}

// With the ship on its very centre there is no direction to face: the pieces keep only their
// turns. The ship waiting at the start takes no hit.
TEST_F(IcebergTest, AnIcebergOnTheShipsCentreTurnsItsPiecesByTheirTurnsAlone) {
    const GameObject& berg = Berg("iceberg", player->GetTransform().Position());
    Frames(3);
    ASSERT_FALSE(Active(berg));
    const std::vector<PoolingObject*> pieces = Pieces();
    ASSERT_EQ(pieces.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        const glm::quat expected = engine::math::AngleAxis(kMiddle.pieces[i].turn, kUp);
        EXPECT_LT(engine::math::Angle(
                      pieces[static_cast<std::size_t>(i)]->GetTransform().Rotation(), expected),
                  0.05f)
            << "piece " << i + 1;
    }
    EXPECT_EQ(player->LivesCount(), 3);
}

TEST_F(IcebergTest, AnInvincibleIcebergHitsHardAndStaysWhole) {
    // Off to the side, where an ordinary one would only graze the ship.
    const GameObject& berg = Berg("invincibleIceberg", glm::vec3(0.9f, 0.0f, 6.0f));
    StrikeFromTheStart(berg);
    EXPECT_EQ(player->LivesCount(), 2);
    EXPECT_EQ(DeckCount(), 5);
    EXPECT_TRUE(Playing("Sound/shipHit"));
    EXPECT_FALSE(Playing("Sound/iceCrushedAndFall"));
    EXPECT_TRUE(ModelShown(berg));
    EXPECT_FALSE(TriggerOn(berg));
    EXPECT_TRUE(Pieces().empty());
}

TEST_F(IcebergTest, ABreakableIcebergSparklesIntoSmallPiecesAndSparesTheShip) {
    const GameObject& berg = Berg("breakableIceberg", glm::vec3(0.0f, 0.0f, 6.0f));
    StrikeFromTheStart(berg);
    EXPECT_EQ(player->LivesCount(), 3);
    EXPECT_EQ(DeckCount(), 10);
    EXPECT_TRUE(Playing("Sound/iceCrushedAndFall"));
    EXPECT_FALSE(ModelShown(berg));
    Layout smallOnly = kMiddle;
    for (Spot& spot : smallOnly.pieces) {
        spot.kind = kSmall;
    }
    ExpectThrown(berg, smallOnly, glm::vec3(1.0f));
    const engine::core::Transform* sparkle =
        ObjectsPool::Current()->GetTransform().Find("multiplierPE");
    ASSERT_NE(sparkle, nullptr);
    EXPECT_TRUE(
        sparkle->GetGameObject().GetComponent<engine::render::ParticleSystem>()->IsPlaying());
    EXPECT_EQ(sparkle->Position(), berg.GetTransform().Position());
}

// Even with its collider switched back on and standing in the ship's way again, a struck
// iceberg ignores the ship for the rest of the run.
TEST_F(IcebergTest, AStruckIcebergIgnoresTheShipUntilTheRestart) {
    for (const char* prefab : {"iceberg", "invincibleIceberg"}) {
        SCOPED_TRACE(prefab);
        GameObject& berg = Berg(prefab, glm::vec3(0.0f, 0.0f, 6.0f));
        StrikeFromTheStart(berg);
        ASSERT_EQ(player->LivesCount(), 2);
        const bool shown = ModelShown(berg);
        berg.GetComponent<engine::physics::Collider>()->SetEnabled(true);
        Frames(60);  // the ship's jolt has settled
        // In the ship's way again, to sail into it once more.
        const glm::vec3 ship = player->GetTransform().Position();
        const float ahead = ship.z + 4.0f;
        berg.GetTransform().SetPosition(glm::vec3(ship.x, 0.0f, ahead));
        Frames(8 * 60);
        ASSERT_GT(player->GetTransform().Position().z, ahead + 2.0f) << "sailed through it";
        EXPECT_EQ(player->LivesCount(), 2);
        EXPECT_FALSE(Active(berg));
        EXPECT_EQ(ModelShown(berg), shown);
        RestartLevel();
        berg.SetActive(false);
    }
}

TEST_F(IcebergTest, ARestartStandsTheIcebergUpAgain) {
    const GameObject& berg = Berg("iceberg", glm::vec3(0.0f, 0.0f, 6.0f));
    StrikeFromTheStart(berg);
    ASSERT_FALSE(ModelShown(berg));
    RestartLevel();
    EXPECT_TRUE(Active(berg));
    EXPECT_TRUE(ModelShown(berg));
    EXPECT_TRUE(TriggerOn(berg));

    const int lives = player->LivesCount();
    EXPECT_LT(StrikeFromTheStart(berg), 600) << "and the ship strikes it again";
    EXPECT_EQ(player->LivesCount(), lives - 1);
    EXPECT_FALSE(ModelShown(berg));
}

TEST_F(IcebergTest, AnythingButTheShipLeavesTheIcebergAlone) {
    const GameObject& berg = Berg("iceberg", glm::vec3(0.0f, 0.0f, 6.0f));
    Stranger(berg.GetTransform().Position());
    Frames(10);
    EXPECT_TRUE(Active(berg));
    EXPECT_TRUE(ModelShown(berg));
    EXPECT_TRUE(Pieces().empty());
}

}  // namespace
}  // namespace FloeRunner
