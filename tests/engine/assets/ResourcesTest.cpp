/*
 * Checks which templates Resources lists for a folder when a built-in root and an overlay are
 * merged, using real files in temporary directories. The fixture points the process-wide roots at
 * its own directories before each test and back to "assets" afterwards. A table covers ordinary
 * listings, and separate tests cover malformed paths, symbolic links and the limit on entries.
 * Listing and finding are held to the same rules: what is listed must also be found, and a link
 * that leads out of a root is neither.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "engine/assets/AssetError.h"
#include "engine/assets/Resources.h"
#include "tests/support/TempDir.h"

namespace engine::assets {
namespace {

namespace fs = std::filesystem;
using floerunner::testing::TempDir;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using Paths = std::vector<std::string>;

class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override { Resources::SetRoots(builtIn.Path(), overlay.Path()); }
    // Runs before the fixture's members are destroyed, so the roots stop naming these directories
    // while their owners still exist.
    void TearDown() override { Resources::SetRoots("assets"); }

    // Writes each file (a path inside the root) with a template that loads.
    static void WriteAll(const TempDir& root, const Paths& files) {
        for (const std::string& file : files) {
            root.Write(file, "{}");
        }
    }

    TempDir builtIn;
    TempDir overlay;
    TempDir outside;  // a folder beside the roots that links may lead to
};

struct Listing {
    const char* label;
    Paths builtIn;  // files written in the built-in root
    Paths overlay;  // files written in the overlay
    const char* folder;
    // Expected paths in their exact order, without the ".json" ending.
    Paths listed;
};

// GoogleTest finds this by argument-dependent lookup; without it a failing case would be printed
// as the raw bytes of the struct.
void PrintTo(const Listing& listing, std::ostream* out) {
    *out << listing.label;
}

// WithParamInterface adds only the parameter; TestWithParam would bring in a second
// ::testing::Test base.
class ListTemplatesTest : public ResourcesTest, public ::testing::WithParamInterface<Listing> {};

TEST_P(ListTemplatesTest, ListsTheTemplatesOfBothRoots) {
    WriteAll(builtIn, GetParam().builtIn);
    WriteAll(overlay, GetParam().overlay);
    const Paths listed = Resources::ListTemplates(GetParam().folder);
    // Compares order and length too, so a name present in both roots but listed twice fails here.
    EXPECT_THAT(listed, ElementsAreArray(GetParam().listed));
    for (const std::string& path : listed) {
        EXPECT_FALSE(Resources::Find(path, ".json").empty()) << path << " is listed but not found";
    }
}

// Byte order puts "Level_10" before "Level_2", because '1' sorts before '2'. Entries are dropped
// for a different case of the ending (Upper.JSON), for being a directory (Dir.json) or for having
// nothing before the ending (.json). "..json" is dropped because cutting the ending leaves
// "Levels/.", which is no resource path.
INSTANTIATE_TEST_SUITE_P(
    Cases, ListTemplatesTest,
    ::testing::Values(
        Listing{"MergedOnceInByteOrder",
                {"Levels/Level_2.json", "Levels/Level_0.json", "Levels/Level_10.json"},
                {"Levels/Level_1.json", "Levels/Level_2.json"},
                "Levels",
                {"Levels/Level_0", "Levels/Level_1", "Levels/Level_10", "Levels/Level_2"}},
        Listing{"OnlyTheOverlayHasIt", {}, {"Mods/A.json"}, "Mods", {"Mods/A"}},
        Listing{"MissingFromTheOverlay", {"Levels/Level_0.json"}, {}, "Levels", {"Levels/Level_0"}},
        Listing{"MissingFromBoth", {"Levels/Level_0.json"}, {}, "Prefabs", {}},
        Listing{"OnlyJsonFilesDirectlyInside",
                {"Levels/Level_0.json", "Levels/notes.txt", "Levels/Level_0.json.bak",
                 "Levels/Upper.JSON", "Levels/Old/Level_9.json", "Levels/Dir.json/x.json"},
                {"Levels/readme", "Levels/.json"},
                "Levels",
                {"Levels/Level_0"}},
        Listing{"NamesThatAreNotResourcePaths",
                {"Levels/Good.json", "Levels/..json", "Levels/a:b.json", "Levels/a\\b.json"},
                {},
                "Levels",
                {"Levels/Good"}},
        Listing{"NestedFolder",
                {"Levels/Old/Level_9.json", "Levels/Level_0.json"},
                {},
                "Levels/Old",
                {"Levels/Old/Level_9"}},
        Listing{"AFileIsNoFolder", {"Levels.json"}, {"Levels"}, "Levels", {}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(ResourcesTest, AMalformedFolderPathIsAnErrorNamingIt) {
    // The Levels folder exists, so "./Levels" or "Levels/" is refused for its spelling, not
    // because there is nothing there.
    WriteAll(builtIn, {"Levels/Level_0.json"});
    const std::pair<const char*, const char*> cases[] = {
        {"", "empty resource path"},         {"/Levels", "must be relative"},
        {"Levels\\Old", "must be relative"}, {"C:Levels", "must be relative"},
        {"../Levels", "leaves its root"},    {"Levels/..", "leaves its root"},
        {"./Levels", "leaves its root"},     {"Levels/", "empty parts"},
        {"Levels//Old", "empty parts"},
    };
    for (const auto& [folder, reason] : cases) {
        SCOPED_TRACE(folder);
        try {
            Resources::ListTemplates(folder);
            FAIL() << "listed a malformed folder";
        } catch (const AssetError& e) {
            EXPECT_THAT(e.what(), HasSubstr(folder));
            EXPECT_THAT(e.Reason(), HasSubstr(reason));
        }
    }
}

TEST_F(ResourcesTest, LinksOutOfTheRootAreNotListed) {
    WriteAll(outside, {"Levels/Stolen.json", "Secret.json"});
    WriteAll(builtIn, {"Levels/Level_0.json", "Shared/Real.json"});
    // The overlay's whole folder leads out; the built-in one is still listed.
    fs::create_directory_symlink(outside.Path() / "Levels", overlay.Path() / "Levels");
    // Entries of the built-in folder: one out of the root, one to a file inside it.
    fs::create_symlink(outside.Path() / "Secret.json", builtIn.Path() / "Levels/Secret.json");
    // This link stays inside the root, so it is listed under the link's own name, Alias.
    fs::create_symlink(builtIn.Path() / "Shared/Real.json", builtIn.Path() / "Levels/Alias.json");
    EXPECT_THAT(Resources::ListTemplates("Levels"),
                ElementsAreArray(Paths{"Levels/Alias", "Levels/Level_0"}));
    // A link that leads out shadows the built-in file of its name, as it does for loading.
    WriteAll(builtIn, {"Prefabs/Boat.json", "Prefabs/Ice.json"});
    // A real directory this time, so that only the single entry Boat.json leads out of the
    // overlay.
    fs::create_directories(overlay.Path() / "Prefabs");
    fs::create_symlink(outside.Path() / "Secret.json", overlay.Path() / "Prefabs/Boat.json");
    EXPECT_THAT(Resources::ListTemplates("Prefabs"), ElementsAreArray(Paths{"Prefabs/Ice"}));
    // Find does not fall back to the built-in Boat.json, so listing it would offer a path that
    // cannot be loaded.
    EXPECT_TRUE(Resources::Find("Prefabs/Boat", ".json").empty());
}

TEST_F(ResourcesTest, AFolderOfTooManyEntriesIsAnErrorNamingIt) {
    // Every entry counts, templates or not; up to the limit the folder is listed.
    fs::create_directories(builtIn.Path() / "Crowd");
    // Creates one file fewer than the limit, f0 to f9998 for 10000; Last.json then fills the
    // folder exactly to it.
    for (std::size_t i = 0; i + 1 < Resources::kMaxFolderEntries; ++i) {
        // The temporary stream creates an empty file and closes it at once, so open handles do not
        // pile up.
        std::ofstream(builtIn.Path() / "Crowd" / ("f" + std::to_string(i)));
    }
    builtIn.Write("Crowd/Last.json", "{}");
    EXPECT_THAT(Resources::ListTemplates("Crowd"), ElementsAreArray(Paths{"Crowd/Last"}));
    std::ofstream(builtIn.Path() / "Crowd" / "one-more");
    try {
        Resources::ListTemplates("Crowd");
        FAIL() << "listed a folder beyond the limit";
    } catch (const AssetError& e) {
        EXPECT_THAT(e.what(), HasSubstr("\"Crowd\""));
        // The message spells out the number, so a change of kMaxFolderEntries has to be matched
        // here.
        EXPECT_THAT(e.Reason(), HasSubstr("more than 10000 entries"));
    }
}

}  // namespace
}  // namespace engine::assets
