#pragma once

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/support/TempDir.h"

namespace floerunner::testing {

/// Every line of a JSON lines file, parsed.
inline std::vector<nlohmann::json> ReadJsonLines(const std::filesystem::path& file) {
    std::vector<nlohmann::json> lines;
    std::istringstream text(TempDir::Read(file));
    std::string line;
    while (std::getline(text, line)) {
        lines.push_back(nlohmann::json::parse(line));
    }
    return lines;
}

/// A logged line without its "frame" (the frame it was sent in), which must be a whole number.
inline nlohmann::json WithoutFrame(nlohmann::json line) {
    EXPECT_TRUE(line.contains("frame") && line["frame"].is_number_integer()) << line;
    line.erase("frame");
    return line;
}

}  // namespace floerunner::testing
