// Shared test support: temporary program folders, archives built through the engine,
// and running a program with its output captured.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "SplitLib.h"

namespace zeznik::test {

// A fresh, empty folder under the system's temporary folder, removed with all it
// holds when the object goes. Tests run in parallel, so every instance is unique.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    // The folder as engine text with a trailing '/', the way TParser takes a program folder.
    std::string EnginePath() const;
    // Writes the bytes to a file given relative to the folder, creating missing folders.
    std::filesystem::path Write(const std::filesystem::path& relative, std::string_view bytes) const;
    // The bytes of a file given relative to the folder.
    std::string Read(const std::filesystem::path& relative) const;

private:
    std::filesystem::path path_;
};

using PackFiles = std::vector<std::pair<std::string, std::string>>;

// A program folder with an empty Dane/ in it.
class ProgramFolder : public TempFolder {
public:
    ProgramFolder();
    // Writes Dane/<fileName>.
    std::filesystem::path WriteScript(const std::string& fileName, std::string_view bytes) const;
    // Writes scripts.pak, built by the engine's BuildPack from (entry name, bytes) pairs.
    std::string WriteScriptsPak(const PackFiles& entries, std::int32_t version = 1) const;
    // Engine path of Dane/<fileName> (the name with its extension).
    std::string DanePath(std::string_view fileName) const;
};

// The text of a scrambled script file: the marker line, then every plain line
// scrambled with the program's key, each line ended by CR LF.
std::string ScrambledFile(const StringArray& plainLines);

// What a finished program left behind.
struct ProgramRun {
    int status = -1;  // exit status; -1 when the program did not end normally
    std::string out;
    std::string err;
};

// Runs the program with the arguments (passed through unchanged) and the given
// standard input, waiting for it to end.
ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& args, std::string_view input = {});

}  // namespace zeznik::test
