// A scratch folder for one test, and a scoped change of the current directory.
#pragma once

#include <filesystem>
#include <random>
#include <string>
#include <system_error>

namespace testing_support {

// A new, empty folder under the temporary directory, removed with its contents at destruction.
class ScratchDir {
public:
    ScratchDir() {
        // create_directory answers false for a name that exists: another test's, so draw again.
        std::random_device random;
        const std::filesystem::path temp = std::filesystem::temp_directory_path();
        do
            m_path = temp / ("ondavel-test-" + std::to_string(random()));
        while (!std::filesystem::create_directory(m_path));
    }
    ~ScratchDir() {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

// Makes a folder the current directory until destruction, then returns to the one before.
class InDirectory {
public:
    explicit InDirectory(const std::filesystem::path& dir) : m_previous(std::filesystem::current_path()) {
        std::filesystem::current_path(dir);
    }
    ~InDirectory() {
        std::error_code ec;
        std::filesystem::current_path(m_previous, ec);
    }
    InDirectory(const InDirectory&) = delete;
    InDirectory& operator=(const InDirectory&) = delete;

private:
    std::filesystem::path m_previous;
};

} // namespace testing_support
