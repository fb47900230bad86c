/*
 * Turns a report into an exit code in which faults outrank the play.
 */
#include "tools/level_check/LevelReport.h"

namespace floerunner::tools {

int LevelReport::ExitCode() const {
    if (!faults.empty()) {
        return 2;
    }
    return instantiated && play.ended && play.won ? 0 : 1;
}

}  // namespace floerunner::tools
