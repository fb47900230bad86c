#pragma once

#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>
#include <system_error>
#include <vector>

namespace floerunner::testing {

/// The indices N of the shipped level files assets/Levels/Level_N.json (the tests run in the
/// source tree), in order. A missing folder lists nothing, so that a count test fails.
inline std::vector<int> ShippedLevels() {
    std::vector<int> levels;
    const std::regex name("Level_([0-9]+)\\.json");
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("assets/Levels", error)) {
        std::smatch match;
        const std::string file = entry.path().filename().string();
        if (std::regex_match(file, match, name)) {
            levels.push_back(std::stoi(match[1].str()));
        }
    }
    std::sort(levels.begin(), levels.end());
    return levels;
}

}  // namespace floerunner::testing
