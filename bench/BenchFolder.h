// A program folder for a benchmark: made in the temporary folder with an empty
// Dane/ in it, removed with everything in it when the benchmark ends.
#pragma once

#include <filesystem>
#include <random>
#include <string>
#include <system_error>

namespace zeznik::bench {

class TempProgramFolder {
public:
    explicit TempProgramFolder(const std::string& prefix) {
        std::random_device entropy;
        path_ = std::filesystem::temp_directory_path() / (prefix + std::to_string(entropy()));
        std::filesystem::create_directories(path_ / "Dane");
    }
    TempProgramFolder(const TempProgramFolder&) = delete;
    TempProgramFolder& operator=(const TempProgramFolder&) = delete;
    ~TempProgramFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace zeznik::bench
