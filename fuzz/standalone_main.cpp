// Replays inputs through a fuzz harness where libFuzzer is not available (GCC
// builds): every file named on the command line, and every file directly inside a
// folder named there, is fed to LLVMFuzzerTestOneInput once, in name order.
// Exit status 1 when an argument cannot be read or no input was found at all.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

bool CollectInputs(const std::filesystem::path& argument, std::vector<std::filesystem::path>& inputs) {
    std::error_code ec;
    if (std::filesystem::is_directory(argument, ec)) {
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::directory_iterator(argument, ec)) {
            if (entry.is_regular_file(ec)) files.push_back(entry.path());
        }
        if (ec) return false;
        std::sort(files.begin(), files.end());
        inputs.insert(inputs.end(), files.begin(), files.end());
        return true;
    }
    if (!std::filesystem::is_regular_file(argument, ec)) return false;
    inputs.push_back(argument);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::filesystem::path> inputs;
    for (int i = 1; i < argc; ++i) {
        if (!CollectInputs(argv[i], inputs)) {
            std::cerr << "cannot read fuzz input " << argv[i] << '\n';
            return 1;
        }
    }
    if (inputs.empty()) {
        std::cerr << "usage: " << (argc > 0 ? argv[0] : "fuzzer") << " (FILE | FOLDER)...; no inputs found\n";
        return 1;
    }
    for (const auto& path : inputs) {
        std::ifstream in(path, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (!in.good() && !in.eof()) {
            std::cerr << "cannot read fuzz input " << path << '\n';
            return 1;
        }
        // A copy of exactly the input's size, so that an overread is not hidden by the string's terminator.
        const std::vector<std::uint8_t> data(bytes.begin(), bytes.end());
        LLVMFuzzerTestOneInput(data.data(), data.size());
    }
    std::cout << "replayed " << inputs.size() << " inputs\n";
    return 0;
}
