#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "tools/level_check/LevelFault.h"
#include "tools/level_check/LevelReport.h"

namespace floerunner::tools {

/// The loop a level maker runs after every edit (`floerunner --check-level FILE`): every fault
/// of a level file with its JSON pointer, then, when the game can place the level, a play by
/// the bot. See docs/levels.md.
///
/// It sets the resource roots for its time (the built-in assets, and for the play a scratch
/// overlay) and puts them back afterwards, forgetting the loaded templates: call it while no
/// game session is open.
class LevelCheck {
public:
    /// Checks the level file `file` (from any folder; the templates it places come from
    /// `builtInAssets`) and, when the game can place it, plays it with the random numbers seeded
    /// by `seed`, even when it has faults, so that the maker sees both. With `randomRuns` above
    /// 0 it also plays it once without steering and that many times steered at random (the
    /// report's ramp).
    static LevelReport Check(const std::filesystem::path& file,
                             const std::filesystem::path& builtInAssets, std::uint32_t seed,
                             int randomRuns = 0);

    /// The faults of the level text `text` read from `file`, without playing it: JSON syntax
    /// (with line and column), the loader's faults (unknown fields, wrong values, missing
    /// templates), and the level's rules (LevelRules). At most FaultList::kMost, and one note
    /// when more were left out. `placeable`, when given, tells whether the game would place it.
    static std::vector<LevelFault> Faults(std::string_view text, const std::string& file,
                                          const std::filesystem::path& builtInAssets,
                                          bool* placeable = nullptr);

    /// Writes the report as plain lines: each fault as `FILE: POINTER: what is wrong`, then the
    /// play, as `won, 3 stars, 84 penguins at the finish, 152.3 s; hit by: iceberg "Berg 1"`,
    /// then the ramp when there is one: `without steering: won, 1 star, ...` and
    /// `random steering: won 7 of 20`.
    static void Print(const LevelReport& report, std::ostream& out);
};

}  // namespace floerunner::tools
