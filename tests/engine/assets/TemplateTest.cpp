/*
 * Follows JSON templates from file to live objects: the tests write files into temporary roots,
 * Resources loads and checks them, and Instantiate or InstantiateAll builds the objects, fills in
 * fields and references and then wakes the components. The tests of good templates read the
 * resulting scene, the log of woken components or a state dump. Others probe the limits on depth,
 * on chains of files and on expanded size. A table of broken templates checks that a failure names
 * the file, the JSON pointer and the reason.
 */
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
    // Component types must be registered before a load, since templates name them by their
    // registered names. This runs for each test, which relies on repeated registration being
    // harmless. The list of woken components is shared by all tests and has to be emptied, or
    // earlier entries would show up in the comparisons.
    void SetUp() override {
        testing::RegisterTestComponents();
        Floe::Woken().clear();
        Resources::SetRoots(builtIn.Path(), overlay.Path());
    }
    void TearDown() override { Resources::SetRoots("assets"); }

    // Loads the template at a path without its ending and places one copy in the fixture's scene.
    // The scene owns the object; the caller only gets a reference.
    GameObject& Make(const std::string& path) {
        return Instantiate(scene, Resources::LoadTemplate(path));
    }

    TempDir builtIn;
    TempDir overlay;
    core::Scene scene;
};

TEST_F(TemplateTest, CopySetsFieldsAndReferencesThenWakesParentsFirst) {
    // Reference paths start at the template's root, even for a component on a child: the Floe on
    // Model ends up with Ship as its target. A single number for "scale" applies to all three
    // axes.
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
    // Each entry records values as they were on waking, so speed 4 and target Mast prove that
    // fields and references were set beforehand. Model sets no speed and shows the default 1.5.
    // Sail is inactive, so its Floe is absent from the list.
    EXPECT_THAT(Floe::Woken(), ElementsAre("Ship speed 4.000000 target Mast",
                                           "Ship/Model speed 1.500000 target Ship"));
    EXPECT_EQ(ship.Tag(), "Player");
    EXPECT_EQ(ship.GetTransform().LocalScale(), glm::vec3(2.0f));
    const Floe& floe = *ship.GetComponent<Floe>();
    EXPECT_EQ(floe._count, -2);
    EXPECT_EQ(floe._label, "hull");
    EXPECT_EQ(floe._size, testing::Size::Big);
    EXPECT_EQ(floe._steps, (std::vector<int>{1, 2, 3}));
    // The path names an object, but the field holds a component, so the reference resolves to the
    // Floe on Model.
    EXPECT_EQ(floe._partner.Get(),
              ship.GetTransform().Find("Model")->GetGameObject().GetComponent<Floe>());
    // Angles are in degrees: 90 about z turns (1, 0, 0) into (0, 1, 0), so y is 1 up to rounding.
    EXPECT_NEAR((floe._turn * glm::vec3(1, 0, 0)).y, 1.0f, 1e-5f);

    // A second copy is separate, and its references point into itself.
    GameObject& other = Make("Ship");
    // If references were shared between copies, the target's root would be the first ship.
    EXPECT_EQ(&other.GetComponent<Floe>()->_target->GetTransform().Root(), &other.GetTransform());
    EXPECT_FALSE(other.GetTransform().Find("Sail")->GetGameObject().ActiveSelf());
}

TEST_F(TemplateTest, PlacedCopyTakesItsWorldPlacementBeforeItWakes) {
    builtIn.Write("Piece.json", R"({"name": "Piece", "components": [{"type": "Floe"}]})");
    core::Scene local;
    GameObject& holder = local.CreateGameObject("holder");
    // Must come before the copy is placed; under an active parent the Floe would wake at once.
    holder.SetActive(false);
    // glm::quat takes w first, so this is the identity rotation; the state dump writes w last.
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
    // First only moves its copy. Second changes its own in three ways: component entries merge by
    // type, so Floe keeps its other fields while Marker is added; "overrides" reaches an object
    // inside the nested template by path; and "children" adds a new object beside Model.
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
    // "Model" was written inside Berg, so it must mean the Model of this instance and not the one
    // under Second.
    EXPECT_EQ(first.GetGameObject().GetComponent<Floe>()->_target.Get(),
              &first.Find("Model")->GetGameObject());
    const Floe& s = *second.GetGameObject().GetComponent<Floe>();
    EXPECT_EQ(s._speed, 2.0f);  // from the nested template
    EXPECT_EQ(s._count, 9);     // from the instance
    EXPECT_NE(second.GetGameObject().GetComponent<Marker>(), nullptr);
    EXPECT_EQ(second.Find("Model")->GetGameObject().GetComponent<Floe>()->_count, 5);
    // Still 1: the override for Second changed its own copy and not the Berg template that both
    // share.
    EXPECT_EQ(first.Find("Model")->GetGameObject().GetComponent<Floe>()->_count, 1);
    EXPECT_NE(second.Find("Flag"), nullptr);
    // The outer template can point into a nested instance, using the name given to the instance as
    // the first part of the path.
    EXPECT_EQ(level.GetComponent<Floe>()->_target.Get(), &second.Find("Model")->GetGameObject());
}

TEST_F(TemplateTest, SceneRootsReferToEachOtherAndTheOverlayComesFirst) {
    // Has no objects, so the two roots expected below can only come from the overlay.
    builtIn.Write("scenes/Main.json", R"({"objects": []})");
    // In a scene file a path starts with the name of a root. Manager refers to Ice, which comes
    // later in the list, so references can be resolved only once all roots are built.
    overlay.Write("scenes/Main.json", R"({"objects": [
      {"name": "Manager", "components": [{"type": "Floe", "_target": {"ref": "Ice/Row"}}]},
      {"name": "Ice", "children": [{"name": "Row"}]}
    ]})");
    const auto roots = InstantiateAll(scene, Resources::LoadTemplate("scenes/Main"));
    // Fatal, because the next line indexes into the list.
    ASSERT_EQ(roots.size(), 2u);
    EXPECT_EQ(roots[0]->GetComponent<Floe>()->_target->Path(), "Ice/Row");
}

TEST_F(TemplateTest, StateDumpNamesEveryRegisteredField) {
    // Ship names itself in "_piece" and still loads: a resource field only refers to a template,
    // whereas a "template" key expands it in place and may not lead back to itself.
    builtIn.Write("Ship.json", R"({"name": "Ship", "children": [{"name": "Model"}],
      "components": [{"type": "Floe", "_size": "Big", "_target": {"ref": "Model"},
                      "_piece": {"resource": "Ship"}, "_legs": [{"length": 2}]},
                     {"type": "Marker"}]})");
    // strides is run-time state that a template may not set, so it is changed on the live object
    // to give the dump something to show.
    Make("Ship").GetComponent<Floe>()->_legs[0].strides = 5;
    const auto dump = StateDump::Capture(scene, 7, 0.5f, ComponentRegistry::Global());
    EXPECT_EQ(dump["frame"], 7);
    const auto& ship = dump["objects"][0];
    EXPECT_EQ(ship["path"], "Ship");
    EXPECT_EQ(ship["rotation"], nlohmann::json::array({0.0, 0.0, 0.0, 1.0}));
    const auto& floe = ship["components"]["Floe"];
    EXPECT_EQ(floe["_size"], "Big");
    EXPECT_EQ(floe["_speed"], 1.5);
    // The template wrote "Model", relative to its root; the dump gives the full path in the scene.
    EXPECT_EQ(floe["_target"], (nlohmann::json{{"ref", "Ship/Model"}}));
    EXPECT_EQ(floe["_piece"], (nlohmann::json{{"resource", "Ship"}}));
    // An unset reference is dumped as null instead of being left out.
    EXPECT_EQ(floe["_partner"], nullptr);
    // Run-time state, which no template may set, is shown as it is now.
    EXPECT_EQ(floe["_wakes"], 1);
    EXPECT_EQ(floe["_legs"], (nlohmann::json::parse(R"([{"length": 2.0, "strides": 5}])")));
    EXPECT_TRUE(ship["components"].contains("Marker"));
    // The dump is a flat list in which a child follows its parent as an entry of its own.
    EXPECT_EQ(dump["objects"][1]["path"], "Ship/Model");
}

// `times` copies of `text`.
std::string Repeat(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) {
        out += text;
    }
    return out;
}

// A template whose objects nest `levels` deep below its root, the deepest being `innermost`.
std::string Tower(int levels, const std::string& innermost) {
    // Each level adds an object and an array, so two levels of JSON: Tower(2, "{}") is
    // {"children": [{"children": [{}]}]}.
    return Repeat(R"({"children": [)", levels) + innermost + Repeat("]}", levels);
}

TEST_F(TemplateTest, NestingUpToTheLimitLoads) {
    // 128 levels of JSON, the deepest object 63 below the root; placed one deeper, 64.
    builtIn.Write("Tall.json", Tower(63, R"({"name": "Top", "position": [0, 0, 0]})"));
    builtIn.Write("Taller.json", Tower(1, R"({"template": "Tall"})"));
    GameObject& taller = Make("Taller");
    // Objects without a name are called "GameObject". The path holds 63 of them, from the root of
    // Tall down to the parent of Top, which puts Top 64 below Taller.
    EXPECT_NE(taller.GetTransform().Find(Repeat("GameObject/", 63) + "Top"), nullptr);
}

TEST_F(TemplateTest, TemplatesNestUpToSixteenFiles) {
    // Chain/T0 places T1, which places T2, ... up to T16, which is empty.
    for (int i = 0; i < 16; ++i) {
        builtIn.Write("Chain/T" + std::to_string(i) + ".json",
                      R"({"template": "Chain/T)" + std::to_string(i + 1) + R"("})");
    }
    builtIn.Write("Chain/T16.json", "{}");
    try {
        Resources::LoadTemplate("Chain/T0");
        FAIL() << "loaded 17 templates nested in each other";
    } catch (const AssetError& e) {
        // The error names the file that went too deep, the 17th in the chain, and not T0 where the
        // load began.
        EXPECT_THAT(e.File(), HasSubstr("T16.json"));
        EXPECT_THAT(e.Reason(), HasSubstr("nest deeper than 16 files"));
    }
    // Starting one later gives T1 to T16, exactly 16 files.
    EXPECT_NO_THROW(Resources::LoadTemplate("Chain/T1"));
}

TEST_F(TemplateTest, SmallFilesPlacingEachOtherCannotFillTheMemory) {
    // Each layer places the one below 64 times: 1 KB, 64 KB, 4 MiB, then 256 MiB of JSON.
    builtIn.Write("Layers/L0.json", R"({"name": ")" + std::string(1000, 'x') + R"("})");
    for (int i = 1; i <= 3; ++i) {
        const std::string below = R"({"template": "Layers/L)" + std::to_string(i - 1) + R"("},)";
        std::string children = Repeat(below, 64);
        // Drops the comma after the last entry, which JSON does not allow.
        children.pop_back();
        builtIn.Write("Layers/L" + std::to_string(i) + ".json",
                      R"({"children": [)" + children + "]}");
    }
    // 64 times 64 copies of about 1 KB make roughly 4 MiB, still below the limit of 8 MiB.
    EXPECT_NO_THROW(Resources::LoadTemplate("Layers/L2"));
    try {
        Resources::LoadTemplate("Layers/L3");
        FAIL() << "expanded 256 MiB of templates";
    } catch (const AssetError& e) {
        EXPECT_THAT(e.File(), HasSubstr("L3.json"));
        // Each child of L3 expands to about 4 MiB, so the limit is passed after the first few. The
        // pattern leaves the index open, so the test does not depend on how exactly the size is
        // counted.
        EXPECT_THAT(e.Pointer(), ::testing::MatchesRegex("/children/[0-9]+/template"));
        EXPECT_THAT(e.Reason(), HasSubstr("more than 8 MiB"));
    }
}

struct BadTemplate {
    const char* label;
    std::string text;
    const char* file;     // the file the message must name
    std::string pointer;  // the JSON pointer it must name
    // Part of the expected reason; it is looked for in the exception and again in the log.
    const char* reason;
};

class TemplateErrorTest : public TemplateTest, public ::testing::WithParamInterface<BadTemplate> {};

TEST_P(TemplateErrorTest, NamesTheFileThePointerAndTheReason) {
    // Helper templates that the cases place from Broken.json. Good and Floating load by
    // themselves, Loop places itself, and Ping and Pong place each other.
    builtIn.Write("Prefabs/Good.json", R"({"name": "Good"})");
    builtIn.Write("Prefabs/Floating.json", R"({"components": [{"type": "Floe"}],
      "children": [{"name": "Model", "components": [{"type": "Floe"}]}]})");
    builtIn.Write("Prefabs/Loop.json", R"({"children": [{"template": "Prefabs/Loop"}]})");
    builtIn.Write("Prefabs/Ping.json", R"({"children": [{"template": "Prefabs/Pong"}]})");
    builtIn.Write("Prefabs/Pong.json", R"({"template": "Prefabs/Ping"})");
    // Fine alone at 40 levels; the case that places it 30 levels down reaches 70, beyond the limit
    // of 64.
    builtIn.Write("Prefabs/Tall.json", Tower(40, "{}"));
    builtIn.Write("Broken.json", GetParam().text);
    try {
        Resources::LoadTemplate("Broken");
        FAIL() << "loaded a broken template";
    } catch (const AssetError& e) {
        EXPECT_THAT(e.File(), HasSubstr(GetParam().file));
        // Compared in full, unlike the file and the reason, so a pointer that stops at a parent or
        // goes too far fails.
        EXPECT_EQ(e.Pointer(), GetParam().pointer);
        EXPECT_THAT(e.Reason(), HasSubstr(GetParam().reason));
        EXPECT_THAT(std::string(e.what()), HasSubstr(std::string(GetParam().pointer) + ": "));
    }
    // Must exist before Load runs in order to catch its message.
    core::LogCapture log;
    // Load meets the same failure as LoadTemplate but reports it differently: it logs an error and
    // returns null instead of throwing.
    EXPECT_EQ(Resources::Load("Broken"), nullptr);
    EXPECT_TRUE(log.Contains(core::LogLevel::Error, GetParam().reason));
}

// Pointers follow the JSON Pointer rules, writing "/" as ~1 and "~" as ~0, so the key "a/b~c"
// appears as a~1b~0c. A cycle is reported at the root of the file met again: Ping places Pong,
// which places Ping, so Ping.json is named. The value 1e39 fits a double but not a float, while
// 1e309 fits neither. In NestedOneLevelTooDeep, 63 tower levels make 126, the object is 127, the
// position array 128 and the inner array 129, one beyond the limit.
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
                    "Loop.json", "", "contains itself"},
        BadTemplate{"TemplateContainingItselfThroughAnother",
                    R"({"children": [{"template": "Prefabs/Ping"}]})", "Ping.json", "",
                    "contains itself"},
        BadTemplate{"KeyWithEscapedCharacters", R"({"components": [{"type": "Floe", "a/b~c": 1}]})",
                    "Broken.json", "/components/0/a~1b~0c", "unknown field"},
        BadTemplate{"KeyWithEscapedCharactersInARecord",
                    R"({"components": [{"type": "Floe", "_legs": [{"a/b~c": 1}]}]})", "Broken.json",
                    "/components/0/_legs/0/a~1b~0c", "unknown field \"a/b~c\""},
        // Run-time state is refused wherever a template sets fields.
        BadTemplate{"StateInAScene",
                    R"({"objects": [{"components": [{"type": "Floe", "_wakes": 2}]}]})",
                    "Broken.json", "/objects/0/components/0/_wakes",
                    "\"_wakes\" of Floe is run-time state and cannot be set"},
        BadTemplate{"StateOnAnInstance",
                    R"({"children": [{"template": "Prefabs/Floating",
                                      "components": [{"type": "Floe", "_wakes": 2}]}]})",
                    "Broken.json", "/children/0/components/0/_wakes",
                    "\"_wakes\" of Floe is run-time state and cannot be set"},
        BadTemplate{"StateInAnOverride",
                    R"({"children": [{"template": "Prefabs/Floating", "overrides":
                        {"Model": {"components": [{"type": "Floe", "_wakes": 2}]}}}]})",
                    "Broken.json", "/children/0/overrides/Model/components/0/_wakes",
                    "\"_wakes\" of Floe is run-time state and cannot be set"},
        BadTemplate{"StateInARecord",
                    R"({"components": [{"type": "Floe", "_legs": [{}, {"strides": 3}]}]})",
                    "Broken.json", "/components/0/_legs/1/strides",
                    "\"strides\" is run-time state and cannot be set"},
        BadTemplate{"TextAfterTheDocument", R"({"name": "A"} {})", "Broken.json", "",
                    "syntax error"},
        // Numbers that JSON can write but a double cannot hold used to end the game.
        BadTemplate{"NumberBeyondADouble", R"({"children": [{}, {"position": [0, 1e309, 0]}]})",
                    "Broken.json", "/children/1/position/1", "number overflow parsing '1e309'"},
        BadTemplate{"NumberBeyondADoubleInAField",
                    R"({"components": [{"type": "Floe", "_speed": -1e400}]})", "Broken.json",
                    "/components/0/_speed", "number overflow"},
        BadTemplate{"NumberBeyondAFloat", R"({"components": [{"type": "Floe", "_speed": 1e39}]})",
                    "Broken.json", "/components/0/_speed", "number out of range"},
        BadTemplate{"VectorBeyondAFloat",
                    R"({"components": [{"type": "Floe", "_offset": [0, -4e38, 0]}]})",
                    "Broken.json", "/components/0/_offset/1", "number out of range"},
        BadTemplate{"ScaleBeyondAFloat", R"({"scale": 1e39})", "Broken.json", "/scale",
                    "number out of range"},
        BadTemplate{"QuaternionTooLargeToNormalise", R"({"rotation": [1e20, 0, 0, 1]})",
                    "Broken.json", "/rotation", "cannot be that large"},
        BadTemplate{"CarelessCodec", R"({"components": [{"type": "Careless", "_loose": "7"}]})",
                    "Broken.json", "/components/0/_loose", "type must be number"},
        // 128 levels load (see NestingUpToTheLimitLoads); the value one level deeper does not.
        BadTemplate{"NestedOneLevelTooDeep", Tower(63, R"({"position": [[0], 0, 0]})"),
                    "Broken.json", Repeat("/children/0", 63) + "/position/0",
                    "nested deeper than 128 levels"},
        // Took memory in the square of the depth: 20,000 levels ended on bad_alloc.
        BadTemplate{"NestedFarTooDeep", Tower(20000, "{}"), "Broken.json",
                    Repeat("/children/0", 64), "nested deeper than 128 levels"},
        BadTemplate{"NestedTemplateTooDeep", Tower(30, R"({"template": "Prefabs/Tall"})"),
                    "Broken.json", Repeat("/children/0", 30) + "/template",
                    "objects nest deeper than 64 levels"}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace engine::assets
