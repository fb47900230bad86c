/*
 * Makes a folder with a random name under the system's temporary directory and removes it with its
 * contents on destruction. The constructor either sets _path or throws.
 */
#include "tools/level_check/ScratchFolder.h"

#include <random>
#include <string>
#include <system_error>

namespace floerunner::tools {

namespace fs = std::filesystem;

ScratchFolder::ScratchFolder() {
    const fs::path base = fs::temp_directory_path();
    std::random_device random;
    // A name that is taken (another check at the same time) is passed over.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path candidate = base / ("floerunner-level-check-" + std::to_string(random()));
        if (fs::create_directory(candidate)) {
            _path = candidate;
            return;
        }
    }
    throw fs::filesystem_error("cannot make a scratch folder", base,
                               std::make_error_code(std::errc::file_exists));
}

ScratchFolder::~ScratchFolder() {
    // The overload with an error code keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    fs::remove_all(_path, ignored);
}

}  // namespace floerunner::tools
