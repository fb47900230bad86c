#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "tools/level_check/LevelFault.h"

namespace floerunner::tools {

/// Faults print as the report writes them, in test failures.
inline void PrintTo(const LevelFault& fault, std::ostream* out) {
    *out << fault.pointer << ": " << fault.message;
}

}  // namespace floerunner::tools

namespace floerunner::testing {

/// The repository's assets folder, the built-in root of every check.
inline std::filesystem::path ShippedAssets() {
    return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path().parent_path() /
           "assets";
}

/// The text of a shipped file under the assets folder.
inline std::string ShippedText(const std::string& name) {
    std::ifstream in(ShippedAssets() / name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

/// A shipped level as JSON, to break a copy of: by default one with spots, gates, icebergs and
/// geysers.
inline nlohmann::json ShippedLevel(const std::string& name = "Levels/Level_10.json") {
    return nlohmann::json::parse(ShippedText(name));
}

/// The index in the level's "children" of the object named `name`; -1 when none is.
inline int ChildNamed(const nlohmann::json& level, const std::string& name) {
    const nlohmann::json& children = level["children"];
    for (std::size_t i = 0; i < children.size(); ++i) {
        if (children[i].is_object() && children[i].value("name", "") == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

/// The pointer of the child named `name`, with `rest` appended ("/position").
inline std::string ChildPointer(const nlohmann::json& level, const std::string& name,
                                const std::string& rest = "") {
    return "/children/" + std::to_string(ChildNamed(level, name)) + rest;
}

}  // namespace floerunner::testing
