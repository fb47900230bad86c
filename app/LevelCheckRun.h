#pragma once

#include <iosfwd>

#include "app/CommandLine.h"

namespace floerunner {

/// `--check-level FILE`: the level check of tools/level_check on the file, its report written
/// as plain lines. The exit code: 0 when the level has no fault and the bot wins it, 1 when the
/// bot cannot win it, 2 when it has faults.
class LevelCheckRun {
public:
    explicit LevelCheckRun(Options options);

    int Run(std::ostream& out);

private:
    Options _options;
};

}  // namespace floerunner
