/*
 * Pins down the tuning values of the player, camera and game settings, first as built in code and
 * then as read from JSON. The default table calls getters on plain objects, with no scene
 * involved. The template tests write a small JSON template into the overlay, load it, instantiate
 * it in the scene and read the assets off the resulting holder component. The range tests take
 * that same path with a log capture running, so they see both the corrected value and the warning.
 * The last test goes the other way, from an asset back to JSON.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/assets/SharedRecordCodec.h"
#include "engine/core/Log.h"
#include "game/flow/CameraSettings.h"
#include "game/flow/GameConstants.h"
#include "game/flow/GameSettings.h"
#include "game/flow/PlayerSettings.h"
#include "tests/support/GameTest.h"

namespace FloeRunner {
namespace {

// One property of a default-made asset and the value it must read.
struct DefaultCase {
    // Becomes part of the gtest test name, so it must be unique in the table and hold only
    // letters, digits and underscores.
    std::string name;
    // Returns double so that float, int and size_t getters fit in one table; it runs inside the
    // test, not while the table is built.
    std::function<double()> actual;
    double expected;
};

// Needs no set-up of its own: the cases reach the shared constants below or the static game
// constants.
class TuningDefaultsTest : public ::testing::TestWithParam<DefaultCase> {};

TEST_P(TuningDefaultsTest, ConstructionDefault) {
    // Both sides are narrowed to float before comparing. This matters for values such as 0.33,
    // where the double literal and a widened 0.33f differ.
    EXPECT_FLOAT_EQ(GetParam().actual(), GetParam().expected);
}

// These three live at namespace scope so that the captureless lambdas in the table can use them.
// Being const, they stay as constructed whichever cases run, and in whatever order.
const PlayerSettings player;
const CameraSettings camera;
const GameSettings game;

// The values are what the getters return, which need not be what is stored: ShiftSensivity reads
// 0.01 here, while the codec test at the end finds 1 in the field. The closing lambda names each
// test after its case.
INSTANTIATE_TEST_SUITE_P(
    Tuning, TuningDefaultsTest,
    ::testing::Values(
        DefaultCase{"PlayerSpeed", [] { return player.PlayerSpeed(); }, 1},
        DefaultCase{"ShiftSpeed", [] { return player.ShiftSpeed(); }, 4},
        DefaultCase{"ShiftMultiplier", [] { return player.ShiftMultiplier(); }, 0.5},
        DefaultCase{"ShiftSensivity", [] { return player.ShiftSensivity(); }, 0.01},
        DefaultCase{"RotationSpeed", [] { return player.RotationSpeed(); }, 35},
        DefaultCase{"RotationAcceleration", [] { return player.RotationAcceleration(); }, 0.5},
        DefaultCase{"MaxRotationAcceleration", [] { return player.MaxRotationAcceleration(); }, 1},
        DefaultCase{"FollowCamPosX", [] { return camera.FollowCamPos().x; }, 2},
        DefaultCase{"FollowCamPosY", [] { return camera.FollowCamPos().y; }, 3},
        DefaultCase{"FollowCamPosZ", [] { return camera.FollowCamPos().z; }, -4},
        DefaultCase{"FollowCamShiftX", [] { return camera.FollowCamShift().x; }, 1},
        DefaultCase{"FollowCamShiftY", [] { return camera.FollowCamShift().y; }, 0},
        DefaultCase{"FollowShiftSpeed", [] { return camera.FollowShiftSpeed(); }, 10},
        DefaultCase{"FollowRotationSpeed", [] { return camera.FollowRotationSpeed(); }, 30},
        DefaultCase{"CinematicShiftSpeed", [] { return camera.CinematicShiftSpeed(); }, 1},
        DefaultCase{"CinematicRotationSpeed", [] { return camera.CinematicRotationSpeed(); }, 3},
        DefaultCase{"MaxLives", [] { return game.MaxLives(); }, 3},
        DefaultCase{"MaxAnimalsOnShip", [] { return game.MaxAnimalsOnShip(); }, 100},
        DefaultCase{"PenguinRadius", [] { return game.PenguinRadius(); }, 0.02},
        DefaultCase{"PenguinHeight", [] { return game.PenguinHeight(); }, 0.06},
        DefaultCase{"AnimalsPositionsDispersion", [] { return game.AnimalsPositionsDispersion(); },
                    1},
        DefaultCase{"SoundEffectsVolume", [] { return game.SoundEffectsVolume(); }, 1},
        DefaultCase{"BackgroundMusicVolume", [] { return game.BackgroundMusicVolume(); }, 1},
        DefaultCase{"StarsCount", [] { return game.StarsRequirement().size(); }, 3},
        DefaultCase{"OneStar", [] { return game.StarsRequirement()[0]; }, 0.3},
        DefaultCase{"TwoStars", [] { return game.StarsRequirement()[1]; }, 0.5},
        DefaultCase{"ThreeStars", [] { return game.StarsRequirement()[2]; }, 0.8},
        DefaultCase{"HardIcebergAnimalsDrop", [] { return game.HardIcebergAnimalsDrop(); }, 0.5},
        DefaultCase{"IcebergAnimalsDrop", [] { return game.IcebergAnimalsDrop(); }, 0.33},
        DefaultCase{"GeyserAnimalsDrop", [] { return game.GeyserAnimalsDrop(); }, 0.25},
        DefaultCase{"ROAD_WIDTH", [] { return GameConstants::ROAD_WIDTH; }, 3},
        DefaultCase{"ICE_THICKNESS", [] { return GameConstants::ICE_THICKNESS; }, 0.05},
        DefaultCase{"MAX_SHIP_ROTATION", [] { return GameConstants::MAX_SHIP_ROTATION; }, 45},
        DefaultCase{"MAX_SHIP_INCLINE", [] { return GameConstants::MAX_SHIP_INCLINE; }, 15},
        DefaultCase{"SHIP_STABILIZATION_SPEED",
                    [] { return GameConstants::SHIP_STABILIZATION_SPEED; }, 5},
        DefaultCase{"SHIP_ENLARGE_SPEED", [] { return GameConstants::SHIP_ENLARGE_SPEED; }, 0.3},
        DefaultCase{"SHIP_ENLARGE_VALUE", [] { return GameConstants::SHIP_ENLARGE_VALUE; }, 2},
        DefaultCase{"PENGUINS_REPOSITIONING_SPEED",
                    [] { return GameConstants::PENGUINS_REPOSITIONING_SPEED; }, 0.6},
        DefaultCase{"FLY_OUT_TIME", [] { return GameConstants::FLY_OUT_TIME; }, 3},
        DefaultCase{"ANIMAL_PACK_FLY_SPEED", [] { return GameConstants::ANIMAL_PACK_FLY_SPEED; },
                    6},
        DefaultCase{"ANIMAL_PACK_FLY_HEIGHT", [] { return GameConstants::ANIMAL_PACK_FLY_HEIGHT; },
                    5},
        DefaultCase{"WATER_HEIGHT", [] { return GameConstants::WATER_HEIGHT; }, 0},
        DefaultCase{"MAX_ANIMALS_COUNT", [] { return GameConstants::MAX_ANIMALS_COUNT; }, 100}),
    [](const auto& info) { return info.param.name; });

// A component holding the three assets the way the game manager does: optional, set in a scene.
class TuningHolder : public engine::core::Component {
public:
    // The strings are the JSON keys under which a template sets the assets, so they must match the
    // keys used in the test records below.
    static void Reflect(engine::assets::TypeBuilder<TuningHolder>& type) {
        type.Field("_playerSettings", &TuningHolder::_playerSettings)
            .Field("_cameraSettings", &TuningHolder::_cameraSettings)
            .Field("_gameSettings", &TuningHolder::_gameSettings);
    }
    // An empty pointer means that the template gave no asset, so a test must check it before
    // reading through it.
    std::shared_ptr<PlayerSettings> _playerSettings;
    std::shared_ptr<CameraSettings> _cameraSettings;
    std::shared_ptr<GameSettings> _gameSettings;
};

class TuningTemplateTest : public floerunner::testing::GameTest {
protected:
    // The type has to be registered before a template naming it is loaded, so this happens ahead
    // of every test body.
    TuningTemplateTest() {
        engine::assets::ComponentRegistry::Global().Add<TuningHolder>("TuningHolder");
    }

    // The argument is spliced in right after the type entry, so it must be empty or start with a
    // comma. For example, `, "_playerSettings": null` gives one component entry with two members.
    // Every call writes the same path, so use it once per test. The scene's copy owns the returned
    // component.
    TuningHolder& Load(const std::string& components) {
        overlay.Write(
            "Holder.json",
            R"({"name": "Holder", "components": [{"type": "TuningHolder")" + components + "}]}");
        engine::core::GameObject& copy =
            engine::assets::Instantiate(scene, engine::assets::Resources::LoadTemplate("Holder"));
        // Dereferencing is sound because the template just written always lists a TuningHolder.
        return *copy.GetComponent<TuningHolder>();
    }
};

TEST_F(TuningTemplateTest, RecordOverridesListedFieldsAndKeepsTheRest) {
    const TuningHolder& holder = Load(R"(,
        "_playerSettings": {"_playerSpeed": 2.5, "_shiftSensivity": 5},
        "_cameraSettings": {"_followCamPosition": [0, 4, -6]},
        "_gameSettings": {"_maxLives": 5, "_starsRequirement": [0.2, 0.4, 0.9]})");
    ASSERT_TRUE(holder._playerSettings);
    EXPECT_FLOAT_EQ(holder._playerSettings->PlayerSpeed(), 2.5f);
    // The getter gives a hundredth of the stored field: 5 in the record reads as 0.05.
    EXPECT_FLOAT_EQ(holder._playerSettings->ShiftSensivity(), 0.05f);
    // Not in the record, so it keeps its default of 4, although its neighbours in the same asset
    // were set.
    EXPECT_FLOAT_EQ(holder._playerSettings->ShiftSpeed(), 4.0f);
    ASSERT_TRUE(holder._cameraSettings);
    EXPECT_EQ(holder._cameraSettings->FollowCamPos(), glm::vec3(0, 4, -6));
    EXPECT_EQ(holder._cameraSettings->FollowCamShift(), glm::vec2(1, 0));
    ASSERT_TRUE(holder._gameSettings);
    EXPECT_EQ(holder._gameSettings->MaxLives(), 5);
    // Compared exactly, element by element, unlike the tolerant float checks above.
    EXPECT_EQ(holder._gameSettings->StarsRequirement(), (std::vector<float>{0.2f, 0.4f, 0.9f}));
    EXPECT_EQ(holder._gameSettings->MaxAnimalsOnShip(), 100);
}

TEST_F(TuningTemplateTest, NullOrAbsentLeavesTheAssetMissing) {
    // Covers both ways to have no asset: the player settings are an explicit null, the other two
    // keys are left out.
    const TuningHolder& holder = Load(R"(, "_playerSettings": null)");
    EXPECT_FALSE(holder._playerSettings);
    EXPECT_FALSE(holder._cameraSettings);
    EXPECT_FALSE(holder._gameSettings);
}

// An empty object differs from null: the asset is created, with its defaults.
TEST_F(TuningTemplateTest, EmptyObjectMakesADefaultAsset) {
    const TuningHolder& holder = Load(R"(, "_gameSettings": {})");
    ASSERT_TRUE(holder._gameSettings);
    EXPECT_EQ(holder._gameSettings->MaxLives(), 3);
}

TEST_F(TuningTemplateTest, UnknownFieldIsATemplateError) {
    // The member is spelled `_lives`, where the asset's field is `_maxLives`.
    overlay.Write("Bad.json",
                  R"({"components": [{"type": "TuningHolder", "_gameSettings": {"_lives": 2}}]})");
    // The error comes from loading alone; nothing is instantiated.
    EXPECT_THROW(engine::assets::Resources::LoadTemplate("Bad"), std::exception);
}

// A value of a scene's asset that the game cannot play, what it reads as once the asset is copied,
// and the one warning that says so.
struct CheckCase {
    std::string name;
    std::string fields;  // members of the holder's entry, each with a leading comma
    // Picks the one getter to check, and dereferences its asset, so `fields` must create that
    // asset.
    std::function<double(const TuningHolder&)> read;
    double expected;
    std::string warning;  // empty: none
};

// Found by gtest through argument-dependent lookup, so it must stay in the namespace of CheckCase.
// Failures then show the case name instead of a dump of the struct's bytes.
void PrintTo(const CheckCase& c, std::ostream* os) {
    *os << c.name;
}

// Uses WithParamInterface, not TestWithParam, because the template fixture already derives from
// testing::Test and a second such base would be ambiguous.
class TuningCheckTest : public TuningTemplateTest, public ::testing::WithParamInterface<CheckCase> {
protected:
    // Constructed before the test body runs, so it is already capturing when Load copies the
    // asset.
    engine::core::LogCapture log;
};

TEST_P(TuningCheckTest, AnUnplayableValueIsBroughtIntoRangeWithAWarning) {
    const CheckCase& c = GetParam();
    const TuningHolder& holder = Load(c.fields);
    EXPECT_FLOAT_EQ(c.read(holder), c.expected);
    // Counts warnings from any source, so an unrelated one fails the case too, as does reporting
    // the same value twice.
    int warnings = 0;
    for (const engine::core::LogLine& line : log.Lines()) {
        warnings += line.level == engine::core::LogLevel::Warning ? 1 : 0;
    }
    EXPECT_EQ(warnings, c.warning.empty() ? 0 : 1);
    if (!c.warning.empty()) {
        EXPECT_TRUE(log.Contains(engine::core::LogLevel::Warning, c.warning)) << c.warning;
    }
}

// This reader and the next two serve several cases each; the rest use a lambda in place.
double Lives(const TuningHolder& h) {
    return h._gameSettings->MaxLives();
}
double OnShip(const TuningHolder& h) {
    return h._gameSettings->MaxAnimalsOnShip();
}
double Speed(const TuningHolder& h) {
    return h._playerSettings->PlayerSpeed();
}

// Two kinds of correction appear. A value outside a closed range moves to the nearest bound: a
// deck of 2147483647 becomes 250 and one of -1 becomes 1. A speed that must be above 0 returns to
// its default instead: a `_shiftSpeed` of -2 becomes 4, not some tiny positive number. Cases with
// an empty warning show what passes untouched, such as the bound 250 itself. For a vector the
// warning names the component, as in `_followCamPosition[1]`.
INSTANTIATE_TEST_SUITE_P(
    Tuning, TuningCheckTest,
    ::testing::Values(
        CheckCase{"ADeckLargerThanThePool",
                  R"(, "_gameSettings": {"_maxAnimalsOnShip": 2147483647})", OnShip, 250,
                  "GameSettings: _maxAnimalsOnShip of 2147483647 is outside 1 to 250; using 250"},
        CheckCase{"ANegativeDeck", R"(, "_gameSettings": {"_maxAnimalsOnShip": -1})", OnShip, 1,
                  "GameSettings: _maxAnimalsOnShip of -1 is outside 1 to 250; using 1"},
        CheckCase{"AFullDeckOfThePool", R"(, "_gameSettings": {"_maxAnimalsOnShip": 250})", OnShip,
                  250, ""},
        CheckCase{"NegativeLives", R"(, "_gameSettings": {"_maxLives": -1})", Lives, 1,
                  "GameSettings: _maxLives of -1 is outside 1 to 2147483647; using 1"},
        CheckCase{"TheMostLives", R"(, "_gameSettings": {"_maxLives": 2147483647})", Lives,
                  2147483647, ""},
        CheckCase{"ALossOfMoreThanAll", R"(, "_gameSettings": {"_geyserAnimalsDrop": 3e38})",
                  [](const TuningHolder& h) { return h._gameSettings->GeyserAnimalsDrop(); }, 1,
                  "GameSettings: _geyserAnimalsDrop of 3e+38 is outside 0 to 1; using 1"},
        CheckCase{"ANegativeVolume", R"(, "_gameSettings": {"_soundEffectsVolume": -0.5})",
                  [](const TuningHolder& h) { return h._gameSettings->SoundEffectsVolume(); }, 0,
                  "GameSettings: _soundEffectsVolume of -0.5 is outside 0 to 1; using 0"},
        CheckCase{"AHugePenguin", R"(, "_gameSettings": {"_penguinRadius": 3e38})",
                  [](const TuningHolder& h) { return h._gameSettings->PenguinRadius(); }, 1e6,
                  "GameSettings: _penguinRadius of 3e+38 is outside -1e+06 to 1e+06; using 1e+06"},
        CheckCase{"AShipSailingBackwards", R"(, "_playerSettings": {"_playerSpeed": -1})", Speed, 1,
                  "PlayerSettings: _playerSpeed of -1 must be above 0; using 1"},
        CheckCase{"AShipStandingStill", R"(, "_playerSettings": {"_playerSpeed": 0})", Speed, 1,
                  "PlayerSettings: _playerSpeed of 0 must be above 0; using 1"},
        CheckCase{"AFastShip", R"(, "_playerSettings": {"_playerSpeed": 250})", Speed, 250, ""},
        CheckCase{"AShiftThatNeverEnds", R"(, "_playerSettings": {"_shiftSpeed": -2})",
                  [](const TuningHolder& h) { return h._playerSettings->ShiftSpeed(); }, 4,
                  "PlayerSettings: _shiftSpeed of -2 must be above 0; using 4"},
        CheckCase{"AHugeTurningRate", R"(, "_playerSettings": {"_rotationSpeed": -3e38})",
                  [](const TuningHolder& h) { return h._playerSettings->RotationSpeed(); }, -1e6,
                  "PlayerSettings: _rotationSpeed of -3e+38 is outside -1e+06 to 1e+06; using "
                  "-1e+06"},
        CheckCase{"AFarCamera", R"(, "_cameraSettings": {"_followCamPosition": [0, 3e38, -4]})",
                  [](const TuningHolder& h) { return h._cameraSettings->FollowCamPos().y; }, 1e6,
                  "CameraSettings: _followCamPosition[1] of 3e+38 is outside -1e+06 to 1e+06; "
                  "using 1e+06"},
        CheckCase{"TheDefaults",
                  R"(, "_playerSettings": {}, "_cameraSettings": {}, "_gameSettings": {})", OnShip,
                  100, ""}),
    [](const auto& info) { return info.param.name; });

TEST(TuningCodec, WritesNullOrTheFields) {
    using Codec = engine::assets::FieldCodec<std::shared_ptr<PlayerSettings>>;
    EXPECT_TRUE(Codec::Write(nullptr).is_null());
    const auto json = Codec::Write(std::make_shared<PlayerSettings>());
    // One member for each of the seven player getters in the default table, so a newly reflected
    // field must be counted here.
    EXPECT_EQ(json.size(), 7u);
    // The stored 1 is written, not the scaled 0.01 the getter returns; writing the scaled value
    // would shrink it a hundredfold on each write and read.
    EXPECT_FLOAT_EQ(json.at("_shiftSensivity").get<float>(), 1.0f);
}

}  // namespace
}  // namespace FloeRunner
