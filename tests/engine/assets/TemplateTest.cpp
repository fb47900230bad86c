#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/assets/AssetError.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/assets/StateDump.h"
#include "engine/assets/Template.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "tests/engine/assets/TestComponents.h"
#include "tests/support/TempDir.h"

namespace engine::assets {
namespace {

using core::GameObject;
using core::Transform;
using floerunner::testing::TempDir;
using ::testing::ElementsAre;
using testing::Floe;
using ::testing::HasSubstr;
using testing::Marker;

class TemplateTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing::RegisterTestComponents();
        Floe::Woken().clear();
        Resources::SetRoots(builtIn.Path(), overlay.Path());
    }
    void TearDown() override { Resources::SetRoots("assets"); }

    GameObject& Make(const std::string& path) {
        return Instantiate(scene, Resources::LoadTemplate(path));
    }

    TempDir builtIn;
    TempDir overlay;
    core::Scene scene;
};

TEST_F(TemplateTest, CopySetsFieldsAndReferencesThenWakesParentsFirst) {
    builtIn.Write("Ship.json", R"({
      "name": "Ship", "tag": "Player", "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": 2,
      "components": [{"type": "Floe", "_speed": 4, "_count": -2, "_label": "hull",
                      "_size": "Big", "_offset": [1, 0, 0], "_turn": [0, 0, 90],
                      "_target": {"ref": "Model/Mast"}, "_partner": {"ref": "Model"},
                      "_steps": [1, 2, 3]}],
      "children": [
        {"name": "Model", "components": [{"type": "Floe", "_target": {"ref": ""}}],
         "children": [{"name": "Mast"}]},
        {"name": "Sail", "active": false, "components": [{"type": "Floe"}]}
      ]
    })");
    GameObject& ship = Make("Ship");
    EXPECT_THAT(Floe::Woken(), ElementsAre("Ship speed 4.000000 target Mast",
                                           "Ship/Model speed 1.500000 target Ship"));
    EXPECT_EQ(ship.Tag(), "Player");
    EXPECT_EQ(ship.GetTransform().LocalScale(), glm::vec3(2.0f));
    const Floe& floe = *ship.GetComponent<Floe>();
    EXPECT_EQ(floe._count, -2);
    EXPECT_EQ(floe._label, "hull");
    EXPECT_EQ(floe._size, testing::Size::Big);
    EXPECT_EQ(floe._steps, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(floe._partner.Get(),
              ship.GetTransform().Find("Model")->GetGameObject().GetComponent<Floe>());
    EXPECT_NEAR((floe._turn * glm::vec3(1, 0, 0)).y, 1.0f, 1e-5f);

    // A second copy is separate, and its references point into itself.
    GameObject& other = Make("Ship");
    EXPECT_EQ(&other.GetComponent<Floe>()->_target->GetTransform().Root(), &other.GetTransform());
    EXPECT_FALSE(other.GetTransform().Find("Sail")->GetGameObject().ActiveSelf());
}

TEST_F(TemplateTest, PlacedCopyTakesItsWorldPlacementBeforeItWakes) {
    builtIn.Write("Piece.json", R"({"name": "Piece", "components": [{"type": "Floe"}]})");
    core::Scene local;
    GameObject& holder = local.CreateGameObject("holder");
    holder.SetActive(false);
    GameObject& piece = Instantiate(local, Resources::LoadTemplate("Piece"), glm::vec3(5, 0, 0),
                                    glm::quat(1, 0, 0, 0), &holder.GetTransform());
    EXPECT_EQ(piece.GetTransform().Position(), glm::vec3(5, 0, 0));
    EXPECT_TRUE(Floe::Woken().empty());  // under an inactive parent nothing wakes
    holder.SetActive(true);
    EXPECT_EQ(Floe::Woken().size(), 1u);
}

TEST_F(TemplateTest, NestedInstancesTakeOverridesAndKeepTheirOwnReferences) {
    builtIn.Write("Prefabs/Berg.json", R"({
      "name": "Berg", "components": [{"type": "Floe", "_speed": 2, "_target": {"ref": "Model"}}],
      "children": [{"name": "Model", "components": [{"type": "Floe", "_count": 1}]}]
    })");
    builtIn.Write("Levels/Level_1.json", R"({
      "name": "Level", "components": [{"type": "Floe", "_target": {"ref": "Second/Model"}}],
      "children": [
        {"template": "Prefabs/Berg", "name": "First", "position": [0, 0, 10]},
        {"template": "Prefabs/Berg", "name": "Second",
         "components": [{"type": "Floe", "_count": 9}, {"type": "Marker"}],
         "overrides": {"Model": {"components": [{"type": "Floe", "_count": 5}]}},
         "children": [{"name": "Flag"}]}
      ]
    })");
    GameObject& level = Make("Levels/Level_1");
    Transform& first = *level.GetTransform().Find("First");
    Transform& second = *level.GetTransform().Find("Second");
    EXPECT_EQ(first.LocalPosition(), glm::vec3(0, 0, 10));
    EXPECT_EQ(first.GetGameObject().GetComponent<Floe>()->_target.Get(),
              &first.Find("Model")->GetGameObject());
    const Floe& s = *second.GetGameObject().GetComponent<Floe>();
    EXPECT_EQ(s._speed, 2.0f);  // from the nested template
    EXPECT_EQ(s._count, 9);     // from the instance
    EXPECT_NE(second.GetGameObject().GetComponent<Marker>(), nullptr);
    EXPECT_EQ(second.Find("Model")->GetGameObject().GetComponent<Floe>()->_count, 5);
    EXPECT_EQ(first.Find("Model")->GetGameObject().GetComponent<Floe>()->_count, 1);
    EXPECT_NE(second.Find("Flag"), nullptr);
    EXPECT_EQ(level.GetComponent<Floe>()->_target.Get(), &second.Find("Model")->GetGameObject());
}

TEST_F(TemplateTest, SceneRootsReferToEachOtherAndTheOverlayComesFirst) {
    builtIn.Write("scenes/Main.json", R"({"objects": []})");
    overlay.Write("scenes/Main.json", R"({"objects": [
      {"name": "Manager", "components": [{"type": "Floe", "_target": {"ref": "Ice/Row"}}]},
      {"name": "Ice", "children": [{"name": "Row"}]}
    ]})");
    const auto roots = InstantiateAll(scene, Resources::LoadTemplate("scenes/Main"));
    ASSERT_EQ(roots.size(), 2u);
    EXPECT_EQ(roots[0]->GetComponent<Floe>()->_target->Path(), "Ice/Row");
}

TEST_F(TemplateTest, StateDumpNamesEveryRegisteredField) {
    builtIn.Write("Ship.json", R"({"name": "Ship", "children": [{"name": "Model"}],
      "components": [{"type": "Floe", "_size": "Big", "_target": {"ref": "Model"},
                      "_piece": {"resource": "Ship"}}, {"type": "Marker"}]})");
    Make("Ship");
    const auto dump = StateDump::Capture(scene, 7, 0.5f, ComponentRegistry::Global());
    EXPECT_EQ(dump["frame"], 7);
    const auto& ship = dump["objects"][0];
    EXPECT_EQ(ship["path"], "Ship");
    EXPECT_EQ(ship["rotation"], nlohmann::json::array({0.0, 0.0, 0.0, 1.0}));
    const auto& floe = ship["components"]["Floe"];
    EXPECT_EQ(floe["_size"], "Big");
    EXPECT_EQ(floe["_speed"], 1.5);
    EXPECT_EQ(floe["_target"], (nlohmann::json{{"ref", "Ship/Model"}}));
    EXPECT_EQ(floe["_piece"], (nlohmann::json{{"resource", "Ship"}}));
    EXPECT_EQ(floe["_partner"], nullptr);
    EXPECT_TRUE(ship["components"].contains("Marker"));
    EXPECT_EQ(dump["objects"][1]["path"], "Ship/Model");
}

struct BadTemplate {
    const char* label;
    const char* text;
    const char* file;     // the file the message must name
    const char* pointer;  // the JSON pointer it must name
    const char* reason;
};

class TemplateErrorTest : public TemplateTest, public ::testing::WithParamInterface<BadTemplate> {};

TEST_P(TemplateErrorTest, NamesTheFileThePointerAndTheReason) {
    builtIn.Write("Prefabs/Good.json", R"({"name": "Good"})");
    builtIn.Write("Prefabs/Loop.json", R"({"children": [{"template": "Prefabs/Loop"}]})");
    builtIn.Write("Broken.json", GetParam().text);
    try {
        Resources::LoadTemplate("Broken");
        FAIL() << "loaded a broken template";
    } catch (const AssetError& e) {
        EXPECT_THAT(e.File(), HasSubstr(GetParam().file));
        EXPECT_EQ(e.Pointer(), GetParam().pointer);
        EXPECT_THAT(e.Reason(), HasSubstr(GetParam().reason));
        EXPECT_THAT(std::string(e.what()), HasSubstr(std::string(GetParam().pointer) + ": "));
    }
    core::LogCapture log;
    EXPECT_EQ(Resources::Load("Broken"), nullptr);
    EXPECT_TRUE(log.Contains(core::LogLevel::Error, GetParam().reason));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TemplateErrorTest,
    ::testing::Values(
        BadTemplate{"SyntaxError", R"({"name": "A", "children": [{"name": "B",}]})", "Broken.json",
                    "/children/0", "syntax error"},
        BadTemplate{"SyntaxErrorInAValue", R"({"children": [{"name": "B"}, {"scale": 1.2.3}]})",
                    "Broken.json", "/children/1", "syntax error"},
        BadTemplate{"SyntaxErrorInsideAValue", R"({"children": [{"name": "B"}, {"scale": tru}]})",
                    "Broken.json", "/children/1/scale", "syntax error"},
        BadTemplate{"UnknownField", R"({"components": [{"type": "Floe", "_speeed": 1}]})",
                    "Broken.json", "/components/0/_speeed", "unknown field \"_speeed\" of Floe"},
        BadTemplate{"UnknownType", R"({"components": [{"type": "Flow"}]})", "Broken.json",
                    "/components/0/type", "unknown component type \"Flow\""},
        BadTemplate{"UnknownKey", R"({"children": [{"nmae": "x"}]})", "Broken.json",
                    "/children/0/nmae", "unknown key"},
        BadTemplate{"WrongValue", R"({"components": [{"type": "Floe", "_count": 1.5}]})",
                    "Broken.json", "/components/0/_count", "expected a whole number"},
        BadTemplate{"BadEnumName", R"({"components": [{"type": "Floe", "_size": "Huge"}]})",
                    "Broken.json", "/components/0/_size", "\"Small\", \"Big\""},
        BadTemplate{"BadArrayElement",
                    R"({"components": [{"type": "Floe", "_steps": [1, "two"]}]})", "Broken.json",
                    "/components/0/_steps/1", "expected a whole number"},
        BadTemplate{"MissingReference",
                    R"({"components": [{"type": "Floe", "_target": {"ref": "Mast"}}]})",
                    "Broken.json", "/components/0/_target", "no object at \"Mast\""},
        BadTemplate{"ReferenceOfWrongType",
                    R"({"components": [{"type": "Floe", "_partner": {"ref": "M"}}],
                        "children": [{"name": "M", "components": [{"type": "Marker"}]}]})",
                    "Broken.json", "/components/0/_partner", "no matching component"},
        BadTemplate{"MissingResource",
                    R"({"components": [{"type": "Floe", "_piece": {"resource": "Nope"}}]})",
                    "Broken.json", "/components/0/_piece", "no resource \"Nope\""},
        BadTemplate{"MissingNestedTemplate", R"({"children": [{"template": "Prefabs/Nope"}]})",
                    "Broken.json", "/children/0/template", "no resource"},
        BadTemplate{"PathLeavingItsRoot", R"({"children": [{"template": "../Broken"}]})",
                    "Broken.json", "/children/0/template", "leaves its root"},
        BadTemplate{"BadOverridePath",
                    R"({"children": [{"template": "Prefabs/Good", "overrides": {"Hull": {}}}]})",
                    "Broken.json", "/children/0/overrides/Hull", "no object at \"Hull\""},
        BadTemplate{"TemplateContainingItself", R"({"children": [{"template": "Prefabs/Loop"}]})",
                    "Loop.json", "", "contains itself"}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace engine::assets
