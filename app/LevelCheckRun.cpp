/*
 * Runs the level check on the named file against the built-in assets, with seed 1 unless one is
 * given, and takes the exit code from the printed report.
 */
#include "app/LevelCheckRun.h"

#include <ostream>

#include "app/SessionSetup.h"
#include "tools/level_check/LevelCheck.h"

namespace floerunner {

LevelCheckRun::LevelCheckRun(Options options) : _options(std::move(options)) {}

int LevelCheckRun::Run(std::ostream& out) {
    const tools::LevelReport report =
        tools::LevelCheck::Check(_options.checkLevel, SessionSetup::BuiltInAssets(),
                                 _options.seed.value_or(1), _options.ramp);
    tools::LevelCheck::Print(report, out);
    return report.ExitCode();
}

}  // namespace floerunner
