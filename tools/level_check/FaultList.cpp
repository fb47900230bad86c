/*
 * Collects faults up to a fixed count, shortening their texts on the way in, and hands them over
 * with a closing note if any were refused.
 */
#include "tools/level_check/FaultList.h"

#include "tools/level_check/Shortened.h"

namespace floerunner::tools {

bool FaultList::Add(std::string pointer, std::string message) {
    if (Full()) {
        _leftOut = true;
        return false;
    }
    _faults.push_back(LevelFault{Shortened(pointer, kMostText), Shortened(message, kMostText)});
    return true;
}

bool FaultList::HasAtOrBelow(const std::string& pointer) const {
    for (const LevelFault& fault : _faults) {
        // The character after the match must be a slash: "/children/1" covers
        // "/children/1/position" but not "/children/10".
        if (fault.pointer.compare(0, pointer.size(), pointer) == 0 &&
            (fault.pointer.size() == pointer.size() || fault.pointer[pointer.size()] == '/')) {
            return true;
        }
    }
    return false;
}

std::vector<LevelFault> FaultList::Take() {
    std::vector<LevelFault> faults = std::move(_faults);
    if (_leftOut) {
        faults.push_back(LevelFault{
            "", "more than " + std::to_string(kMost) + " faults; the rest are not listed"});
    }
    // A moved-from vector has no promised content, so it is cleared before the list is used again.
    _faults.clear();
    _leftOut = false;
    return faults;
}

}  // namespace floerunner::tools
