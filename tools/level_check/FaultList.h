#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "tools/level_check/LevelFault.h"

namespace floerunner::tools {

/// The faults of one level as they are found, at most kMost, each pointer and message cut to
/// kMostText bytes: a hostile file with a fault in every value, or keys of megabytes, costs a
/// bounded report. Past the cap one last fault says that more were left out.
class FaultList {
public:
    /// Most faults listed.
    static constexpr std::size_t kMost = 100;
    /// Most bytes kept of a pointer or a message.
    static constexpr std::size_t kMostText = 1000;

    /// Adds a fault; false, and nothing added but the note that more were left out, once
    /// kMost are listed.
    bool Add(std::string pointer, std::string message);
    /// kMost faults are listed: looking for more is wasted.
    bool Full() const { return _faults.size() >= kMost; }
    /// Some fault sits at `pointer` or inside the value there.
    bool HasAtOrBelow(const std::string& pointer) const;
    bool Empty() const { return _faults.empty(); }
    /// The faults, the note of left-out ones last.
    std::vector<LevelFault> Take();

private:
    std::vector<LevelFault> _faults;
    bool _leftOut = false;
};

}  // namespace floerunner::tools
