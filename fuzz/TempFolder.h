// A folder of the fuzz process in the temporary folder, removed when the process ends.
#pragma once

#include <filesystem>
#include <random>
#include <string>
#include <system_error>

namespace zeznik::fuzz {

class ProcessFolder {
public:
    explicit ProcessFolder(const std::string& prefix) {
        std::random_device random;
        path_ = std::filesystem::temp_directory_path() / (prefix + std::to_string(random()));
        std::filesystem::create_directories(path_);
    }
    ProcessFolder(const ProcessFolder&) = delete;
    ProcessFolder& operator=(const ProcessFolder&) = delete;
    ~ProcessFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace zeznik::fuzz
