#pragma once

#include <filesystem>
#include <random>
#include <string>
#include <system_error>

namespace floerunner::bench {

/// A fresh folder under the system temp folder for one benchmark run (a run's data folder),
/// removed with everything in it afterwards.
class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& name)
        : _path(std::filesystem::temp_directory_path() /
                ("floerunner-" + name + "-" + std::to_string(std::random_device{}()))) {
        std::filesystem::create_directories(_path);
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(_path, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path;
};

}  // namespace floerunner::bench
