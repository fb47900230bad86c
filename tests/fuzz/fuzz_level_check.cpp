// Any bytes as the text of a level file, through the level check's static part (the play is
// not fuzzed): it must answer with faults, never crash or throw, and keep its promises: at most
// the listed faults and the note of more, each pointer a JSON pointer or empty, each message
// said, and a level without faults one that the game would place.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "tools/level_check/FaultList.h"
#include "tools/level_check/LevelCheck.h"

namespace {

void Check(bool holds) {
    if (!holds) {
        __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        engine::core::Log::SetEchoToStderr(false);
        return true;
    }();
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    bool placeable = false;
    const std::vector<floerunner::tools::LevelFault> faults = floerunner::tools::LevelCheck::Faults(
        text, "fuzz.json", FLOERUNNER_SOURCE_DIR "/assets", &placeable);
    Check(faults.size() <= floerunner::tools::FaultList::kMost + 1);
    for (const floerunner::tools::LevelFault& fault : faults) {
        Check(fault.pointer.empty() || fault.pointer.front() == '/');
        Check(!fault.message.empty());
    }
    Check(!faults.empty() || placeable);
    return 0;
}
