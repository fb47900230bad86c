#pragma once

#include <filesystem>

namespace floerunner::tools {

/// A fresh folder under the system's temporary folder, removed with everything in it when the
/// ScratchFolder goes away.
class ScratchFolder {
public:
    /// Makes the folder; throws std::filesystem::filesystem_error when it cannot.
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path;
};

}  // namespace floerunner::tools
