#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace floerunner::testing {

/// A fresh, uniquely named folder under the system temp folder for one test; removed with
/// everything in it when the TempDir goes away.
class TempDir {
public:
    /// Creates the folder, named after the running test.
    TempDir();
    /// Removes the folder and its content.
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    /// The folder.
    const std::filesystem::path& Path() const;
    /// Writes `bytes` to the file `name` (may hold folders) inside the folder, replacing it;
    /// returns its path.
    std::filesystem::path Write(const std::string& name, std::string_view bytes) const;
    /// The whole content of `file`, or "<unreadable>" when it cannot be opened.
    static std::string Read(const std::filesystem::path& file);

private:
    std::filesystem::path _path;
};

}  // namespace floerunner::testing
