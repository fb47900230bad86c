// The static check of a level: broken copies of a shipped level each name their fault with its
// pointer; several faults are all reported; the shipped levels have none; hostile files give
// clear faults within bounds.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/Resources.h"
#include "tests/tools/level_check/LevelFixtures.h"
#include "tools/level_check/FaultList.h"
#include "tools/level_check/LevelCheck.h"

namespace floerunner::testing {
namespace {

using nlohmann::json;
using ::testing::AllOf;
using ::testing::Contains;
using ::testing::Field;
using ::testing::HasSubstr;
using ::testing::SizeIs;
using tools::LevelCheck;
using tools::LevelFault;

// Runs the check on text in memory; "broken.json" is just the name handed over with it. With
// `placeable` given, the caller also learns whether the game would still place the level.
std::vector<LevelFault> FaultsOf(const std::string& text, bool* placeable = nullptr) {
    return LevelCheck::Faults(text, "broken.json", ShippedAssets(), placeable);
}

// The pointer must match exactly, the message only has to contain `says`, so wording around it may
// change.
auto FaultAt(const std::string& pointer, const std::string& says) {
    return AllOf(Field(&LevelFault::pointer, pointer),
                 Field(&LevelFault::message, HasSubstr(says)));
}

// A broken copy of Level_10: what is changed, and the one fault it must name.
struct Broken {
    // Also the end of the test's name, so it must be unique and made of letters and digits.
    const char* name;
    // Changes a fresh copy of the level in place, so cases cannot affect each other.
    std::function<void(json&)> edit;
    // The pointer, given the level (objects are found by name, not by place).
    std::function<std::string(const json&)> pointer;
    const char* says;
};

// GoogleTest finds this by argument lookup; without it a failing case would be printed as raw
// bytes.
void PrintTo(const Broken& broken, std::ostream* out) {
    *out << broken.name;
}

class BrokenLevel : public ::testing::TestWithParam<Broken> {};

TEST_P(BrokenLevel, NamesItsFaultAtItsPointer) {
    json level = ShippedLevel();
    GetParam().edit(level);
    const std::vector<LevelFault> faults = FaultsOf(level.dump(2));
    // Exactly one: an edit that sets off a second fault as well fails here, so each case must
    // break a single rule.
    ASSERT_THAT(faults, SizeIs(1)) << ::testing::PrintToString(faults.size());
    // The pointer is worked out from the edited level, so the object must keep its name through
    // the edit.
    EXPECT_THAT(faults, Contains(FaultAt(GetParam().pointer(level), GetParam().says)));
}

// The reference leads into `level` itself, so assigning to it edits the level. It must not be kept
// while entries are added to or removed from the children.
json& Child(json& level, const std::string& name) {
    return level["children"][static_cast<std::size_t>(ChildNamed(level, name))];
}

// Puts off the lookup until the test has its level. `name` and `rest` are captured by value
// because the returned function outlives this call.
std::function<std::string(const json&)> At(std::string name, std::string rest) {
    return [name, rest](const json& level) { return ChildPointer(level, name, rest); };
}

// For faults outside the children, whose pointer does not depend on where an object stands in the
// list; the level passed in is ignored.
std::function<std::string(const json&)> AtRoot(std::string pointer) {
    return [pointer](const json&) { return pointer; };
}

// Each case holds a name, an edit, the expected pointer and a part of the message. Positions are
// x, y, z: x runs across the track and z along it.
INSTANTIATE_TEST_SUITE_P(
    Level10, BrokenLevel,
    ::testing::Values(
        Broken{"UnknownField",
               [](json& l) { Child(l, "Gate 1")["components"][0]["_multiplierVlaue"] = 2; },
               At("Gate 1", "/components/0/_multiplierVlaue"), "unknown field"},
        Broken{"WrongType",
               [](json& l) { Child(l, "Gate 1")["components"][0]["_multiplierValue"] = "two"; },
               At("Gate 1", "/components/0/_multiplierValue"), "expected a whole number"},
        Broken{"ValueOutOfRange",
               [](json& l) { Child(l, "Spot 1")["components"][0]["_animalsCount"] = 1e12; },
               At("Spot 1", "/components/0/_animalsCount"), "expected a whole number"},
        Broken{"MissingTemplate",
               [](json& l) { Child(l, "Berg 1")["template"] = "Prefabs/icebrg"; },
               At("Berg 1", "/template"), "no resource \"Prefabs/icebrg\""},
        Broken{"GateOffTheTrack",
               [](json& l) {
                   Child(l, "Gate 1")["position"] = {3.5, 0, 40};
               },
               At("Gate 1", "/position"), "gate \"Gate 1\" is off the track: x = 3.5"},
        Broken{"IcebergOffTheOtherSide",
               [](json& l) {
                   // The negative side, so that a check of x against an upper bound alone would
                   // not pass.
                   Child(l, "Berg 1")["position"] = {-3.01, 0, 28};
               },
               At("Berg 1", "/position"), "iceberg \"Berg 1\" is off the track"},
        Broken{"GateInsideASpotOffTheTrack",
               [](json& l) {
                   // The inner position is relative to its parent: 5 plus Spot 2's own x of 1.5
                   // gives the 6.5 in the message. The nested braces make a list holding one
                   // object.
                   Child(l, "Spot 2")["children"] = {{{"template", "Prefabs/multiplier"},
                                                      {"name", "Inner"},
                                                      {"position", {5, 0, 0}}}};
               },
               At("Spot 2", "/children/0/position"), "gate \"Inner\" is off the track: x = 6.5"},
        Broken{"SpotBeforeTheStart",
               [](json& l) {
                   Child(l, "Spot 1")["position"] = {0, 0, -1};
               },
               At("Spot 1", "/position"), "spot \"Spot 1\" is before the start of the track"},
        Broken{"GeyserPastTheEnd",
               [](json& l) {
                   // The track is 62 long, so z = 63 lies past its end; FinishBeforeTheEnd uses 61
                   // for the opposite rule.
                   Child(l, "Geyser 1")["position"] = {0, 0, 63};
               },
               At("Geyser 1", "/position"), "geyser \"Geyser 1\" is past the end of the track"},
        Broken{"TwoSpotsOverlap",
               [](json& l) {
                   // The pointer names the spot that was moved, the message the one it runs into.
                   Child(l, "Spot 2")["position"] = {2, 0, 8};
               },
               At("Spot 2", "/position"), "spot \"Spot 2\" overlaps that of spot \"Spot 1\""},
        Broken{"SpotAndGateOverlap",
               [](json& l) {
                   Child(l, "Gate 2")["position"] = {2.5, 0, 8};
               },
               At("Gate 2", "/position"), "gate \"Gate 2\" overlaps that of spot \"Spot 1\""},
        Broken{"FinishPlatformNotSet", [](json& l) { l["components"][0].erase("_finalPlatform"); },
               AtRoot("/components/0"), "no finish platform"},
        Broken{"FinishPlatformNull",
               [](json& l) { l["components"][0]["_finalPlatform"] = nullptr; },
               AtRoot("/components/0/_finalPlatform"), "no finish platform"},
        Broken{"FinishPlatformUnresolved",
               [](json& l) {
                   // A reference that leads nowhere is reported at the field, as a null one is;
                   // when the field is missing, the pointer stops at the component.
                   l["components"][0]["_finalPlatform"] = {{"ref", "Nowhere"}};
               },
               AtRoot("/components/0/_finalPlatform"), "no object at \"Nowhere\""},
        Broken{"FinishBeforeTheEnd",
               [](json& l) {
                   Child(l, "FinalPlatform")["position"] = {0, 0, 61};
               },
               At("FinalPlatform", "/position"),
               "finish platform \"FinalPlatform\" stands at z = 61, before the end"},
        Broken{"NoLevelSettings", [](json& l) { l["components"] = json::array(); }, AtRoot(""),
               "no LevelSettings"},
        Broken{"RunTimeState",
               [](json& l) {
                   // Replaces the whole component list with one Iceberg whose field is known but
                   // may not be set in a level file, which is a different fault from an unknown
                   // field.
                   Child(l, "Berg 2")["components"] = {{{"type", "Iceberg"}, {"_isActive", true}}};
               },
               At("Berg 2", "/components/0/_isActive"), "run-time state"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LevelFaults, TrackOfNoLength) {
    json level = ShippedLevel();
    // Contains is used without a count, since objects standing on a track of length 0 may bring
    // faults of their own.
    level["components"][0]["_length"] = 0;
    EXPECT_THAT(FaultsOf(level.dump()),
                Contains(FaultAt("/components/0/_length", "a track must be longer than 0")));
}

TEST(LevelFaults, ShippedLevelsHaveNone) {
    int levels = 0;
    for (const auto& entry : std::filesystem::directory_iterator(ShippedAssets() / "Levels")) {
        // Other files in the folder are no levels and would fail as broken JSON.
        if (entry.path().extension() != ".json") {
            continue;
        }
        ++levels;
        // Starts as false, so the expectation below holds only if the check sets it.
        bool placeable = false;
        EXPECT_THAT(FaultsOf(ShippedText("Levels/" + entry.path().filename().string()), &placeable),
                    SizeIs(0))
            << entry.path();
        EXPECT_TRUE(placeable) << entry.path();
    }
    // Without a least number, a folder with no level files would pass with nothing checked.
    EXPECT_GE(levels, 3);
}

TEST(LevelFaults, BadJsonNamesLineColumnAndPointer) {
    // A comma left out after Spot 1's name.
    std::string text = ShippedLevel().dump(2);
    // Relies on dump(2) writing one space after the colon, and on a further key after the name:
    // keys are dumped in sorted order, and the comma is there only if another follows.
    const std::string name = "\"name\": \"Spot 1\",";
    text.replace(text.find(name), name.size(), "\"name\": \"Spot 1\"");
    std::string where;
    try {
        const json parsed = json::parse(text);
        ADD_FAILURE() << "parsed: " << parsed.size();
    } catch (const json::parse_error& e) {
        const std::string what = e.what();
        const auto at = what.find("line ");
        where = what.substr(at, what.find(':', at) - at);
    }
    // Stops the test if the cut went wrong; an empty `where` would make the last expectation look
    // only for "()".
    ASSERT_THAT(where, HasSubstr("column"));
    const std::vector<LevelFault> faults = FaultsOf(text);
    ASSERT_THAT(faults, SizeIs(1));
    // The pointer comes from an intact copy, because the broken text can no longer be parsed to
    // find Spot 1.
    EXPECT_THAT(faults, Contains(FaultAt(ChildPointer(ShippedLevel(), "Spot 1"),
                                         "syntax error while parsing object")));
    EXPECT_THAT(faults[0].message, HasSubstr("(" + where + ")"));
}

TEST(LevelFaults, ReportsEveryFaultOfAFile) {
    json level = ShippedLevel();
    // Expected pointers are looked up here, as Spot 1 is about to lose its name. The edits replace
    // entries in place, so the indices are the same in both.
    const json shipped = level;
    // Entries taken out of lists must not shift the pointers of the faults after them.
    Child(level, "Spot 1") = 5;
    // Two faults in one list: the second must still be reported at index 1, even though the
    // component before it is unusable.
    Child(level, "Gate 1")["components"] = {{{"type", "Nothing"}},
                                            {{"type", "Multiplier"}, {"_multiplierValue", "x"}}};
    // One letter off the real field, `_animalsCount`.
    Child(level, "Spot 2")["components"][0]["_animalCount"] = 3;
    Child(level, "Gate 2")["position"] = {1.5, 0, 14};  // onto Spot 2
    Child(level, "Berg 1")["template"] = "Prefabs/nothing";
    Child(level, "Berg 3")["position"] = {4, 0, 37};
    // Even with no usable track length, the faults in x and the overlaps must still be found.
    level["components"][0]["_length"] = "long";

    // Starts as true, so the check has to clear it.
    bool placeable = true;
    const std::vector<LevelFault> faults = FaultsOf(level.dump(2), &placeable);
    EXPECT_FALSE(placeable);
    EXPECT_THAT(faults, Contains(FaultAt(ChildPointer(shipped, "Spot 1"), "expected an object")));
    EXPECT_THAT(faults, Contains(FaultAt(ChildPointer(shipped, "Gate 1", "/components/0/type"),
                                         "unknown component type \"Nothing\"")));
    EXPECT_THAT(faults,
                Contains(FaultAt(ChildPointer(shipped, "Gate 1", "/components/1/_multiplierValue"),
                                 "expected a whole number")));
    EXPECT_THAT(faults,
                Contains(FaultAt(ChildPointer(shipped, "Spot 2", "/components/0/_animalCount"),
                                 "unknown field")));
    EXPECT_THAT(faults, Contains(FaultAt(ChildPointer(shipped, "Gate 2", "/position"),
                                         "overlaps that of spot \"Spot 2\"")));
    EXPECT_THAT(faults, Contains(FaultAt(ChildPointer(shipped, "Berg 1", "/template"),
                                         "no resource \"Prefabs/nothing\"")));
    EXPECT_THAT(faults, Contains(FaultAt(ChildPointer(shipped, "Berg 3", "/position"),
                                         "off the track: x = 4")));
    EXPECT_THAT(faults, Contains(FaultAt("/components/0/_length", "expected a number")));
    // One for each broken place, with two in Gate 1; a ninth would be a fault reported twice or
    // caused by another.
    EXPECT_THAT(faults, SizeIs(8));
}

TEST(LevelFaults, CutsWhatAHugeKeyWouldMakeHuge) {
    json level = ShippedLevel();
    const std::string key(100000, 'k');
    // "./" repeated 50000 times is 100000 characters long yet still names the root. In a JSON
    // pointer each '/' of a key is written "~1", so it would grow to 150000 characters if it were
    // not cut.
    std::string here;  // the copy's root, however long the path
    for (int i = 0; i < 50000; ++i) {
        here += "./";
    }
    // Two faults on purpose: the long key is unknown and ends up in a message, while the long path
    // leads to the field "bad" and ends up in a pointer.
    level["children"].push_back(
        {{"template", "Prefabs/iceberg"}, {"overrides", {{here, {{"bad", 1}}}}}, {key, 1}});
    const std::vector<LevelFault> faults = FaultsOf(level.dump());
    EXPECT_THAT(faults, Contains(Field(&LevelFault::message, HasSubstr("unknown key \"kkk"))));
    EXPECT_THAT(faults, Contains(Field(&LevelFault::pointer, HasSubstr("/overrides/.~1.~1"))));
    EXPECT_THAT(faults, SizeIs(2));
    for (const LevelFault& fault : faults) {
        // Cut text may run up to three characters past kMostText; uncut, the key alone would be
        // 100000.
        EXPECT_LE(fault.message.size(), tools::FaultList::kMostText + 3);
        EXPECT_LE(fault.pointer.size(), tools::FaultList::kMostText + 3);
    }
}

TEST(LevelFaults, PutsTheResourceRootsBack) {
    // Values that the check has no reason to set itself, so finding them afterwards shows that
    // they were restored.
    engine::assets::Resources::SetRoots("before", "overlay");
    (void)FaultsOf(ShippedText("Levels/Level_0.json"));
    EXPECT_EQ(engine::assets::Resources::BuiltInRoot(), "before");
    EXPECT_EQ(engine::assets::Resources::OverlayRoot(), "overlay");
    // The roots are shared by the whole process; later tests would otherwise look for resources in
    // "before".
    engine::assets::Resources::SetRoots("assets");
}

// Hostile files: each gives a clear fault, within the caps.
struct Hostile {
    const char* name;
    // A function, so that texts of several megabytes are built only when their test runs.
    std::function<std::string()> text;
    // Unlike the text, this is worked out when the tests are registered.
    std::string pointer;
    const char* says;
    // The game would still place it.
    bool placeable = false;
};

void PrintTo(const Hostile& hostile, std::ostream* out) {
    *out << hostile.name;
}

class HostileLevel : public ::testing::TestWithParam<Hostile> {};

TEST_P(HostileLevel, GivesAClearFault) {
    // Set to true first, so the cases that expect false show that the check wrote its answer.
    bool placeable = true;
    const std::vector<LevelFault> faults = FaultsOf(GetParam().text(), &placeable);
    EXPECT_EQ(placeable, GetParam().placeable);
    // At least one fault, and one more than kMost to leave room for an entry saying that there
    // were too many. ASSERT ends the test here, before a far too long list is searched and
    // printed.
    ASSERT_THAT(faults.size(),
                ::testing::AllOf(::testing::Ge(1u), ::testing::Le(tools::FaultList::kMost + 1)));
    EXPECT_THAT(faults, Contains(FaultAt(GetParam().pointer, GetParam().says)));
}

// Builds the pointer for DeepNesting: each '[' opens the first element of the array around it, so
// 128 levels down reads "/0" 128 times.
std::string Repeated(const std::string& part, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += part;
    }
    return text;
}

// The children are added after the shipped ones, so the pointers of those stay as they were.
std::string WithChildren(int count, const json& child) {
    json level = ShippedLevel();
    for (int i = 0; i < count; ++i) {
        level["children"].push_back(child);
    }
    return level.dump();
}

// Sizes are picked to cross a limit: 9u << 20 is 9 MiB against a limit of 8 MiB, and 100000
// brackets go far beyond a depth of 128.
INSTANTIATE_TEST_SUITE_P(
    Files, HostileLevel,
    ::testing::Values(
        Hostile{"Empty", [] { return std::string(); }, "", "syntax error"},
        Hostile{"NotAnObject", [] { return std::string("[1, 2]"); }, "", "expected a JSON object"},
        Hostile{"AScene", [] { return std::string(R"({"objects": [{"name": "a"}]})"); }, "/objects",
                "not a scene"},
        Hostile{"DeepNesting", [] { return std::string(100000, '['); }, Repeated("/0", 128),
                "nested deeper than 128"},
        Hostile{"Huge", [] { return std::string(9u << 20, ' '); }, "", "larger than 8 MiB"},
        Hostile{"NumberBeyondDouble",
                [] {
                    // Edited as text, because no double can hold 1e400. The first "62" must be the
                    // track's length: children are dumped before components, so a child with 62 in
                    // one of its numbers would be changed instead.
                    std::string text = ShippedLevel().dump();
                    text.replace(text.find("62"), 2, "1e400");
                    return text;
                },
                "/components/0/_length", "number overflow"},
        Hostile{"NumberBeyondFloat",
                [] {
                    json level = ShippedLevel();
                    // Fits a double but not a float, whose largest value is about 3.4e38, so the
                    // parser accepts it and the check has to refuse it.
                    level["components"][0]["_length"] = 1e39;
                    return level.dump();
                },
                "/components/0/_length", "out of range"},
        Hostile{"PlacedAtInfinity",
                [] {
                    json level = ShippedLevel();
                    // The scale itself still fits a float, but multiplying it by Gate 1's x
                    // overflows: -1.5 would give -4.5e38, which becomes -inf. No single value in
                    // the file is out of range, and the game would still place the level.
                    level["scale"] = {3e38, 1, 1};
                    return level.dump();
                },
                ChildPointer(ShippedLevel(), "Gate 1", "/position"),
                "gate \"Gate 1\" has no place on the track: x = -inf", true},
        Hostile{"AFaultInEveryChild",
                [] {
                    // Each child has one unknown key, so there are 500 faults, far more than are
                    // listed.
                    return WithChildren(500, {{"name", "x"}, {"bad", 1}});
                },
                "", "more than 100 faults"},
        Hostile{"TooManyObjects",
                [] {
                    // One above the limit by themselves, before the shipped children are counted.
                    return WithChildren(40001, {{"name", "x"}});
                },
                "", "more than the 40000 a level may have"},
        Hostile{"TooManyColliders",
                [] {
                    // Few enough objects to stay below the 40000, so it is the colliders that are
                    // too many.
                    return WithChildren(
                        10001, {{"components", {{{"type", "SphereCollider"}, {"radius", 0.1}}}}});
                },
                "", "colliders"},
        Hostile{"PlacesALevel",
                [] {
                    // The added child lands at index 23, right after the shipped children; a child
                    // added to or taken from the shipped level changes the pointer expected below.
                    return WithChildren(1, {{"template", "Levels/Level_1"}});
                },
                "/children/23", "LevelSettings below the level's root", true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace floerunner::testing
