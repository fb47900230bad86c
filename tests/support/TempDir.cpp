/*
 * Gives a test its own folder on disk, with helpers to fill and read files, and deletes it at the
 * end. The name joins the running test, the process id and a random number, so that parallel runs
 * do not collide.
 */
#include "tests/support/TempDir.h"

#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include <gtest/gtest.h>

namespace floerunner::testing {

TempDir::TempDir() {
    std::string name = "floerunner-platform";
    // Null outside a running test; the name then goes without the test part.
    if (const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info()) {
        name += std::string("-") + test->test_suite_name() + "-" + test->name();
    }
    // Parameterised test names hold '/', which must not become a sub-folder.
    std::replace(name.begin(), name.end(), '/', '_');
    name += '-';
    name += std::to_string(::getpid());
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::filesystem::path candidate =
            std::filesystem::temp_directory_path() / (name + "-" + std::to_string(random()));
        // Returns false if the folder already exists, so only a folder made by this very call is
        // taken, and removed later.
        if (std::filesystem::create_directory(candidate)) {
            _path = candidate;
            return;
        }
    }
    throw std::runtime_error("could not create a temporary folder for " + name);
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error_code overload reports failure without a filesystem exception, which must not leave
    // a destructor.
    std::filesystem::remove_all(_path, ec);
}

const std::filesystem::path& TempDir::Path() const {
    return _path;
}

std::filesystem::path TempDir::Write(const std::string& name, std::string_view bytes) const {
    const std::filesystem::path file = _path / name;
    // `name` may hold folders, and ofstream does not create them.
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        throw std::runtime_error("could not write " + file.string());
    }
    return file;
}

std::string TempDir::Read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in.is_open()) {
        return "<unreadable>";
    }
    std::ostringstream bytes;
    // An empty file sets the failbit of `bytes`, but str() still returns the empty text.
    bytes << in.rdbuf();
    return bytes.str();
}

}  // namespace floerunner::testing
