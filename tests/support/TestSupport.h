// Shared test support: temporary program folders, archives built through the engine,
// and running a program with its output captured.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/SplitLib.h"

namespace zeznik::test {

// The source tree's tests/ folder, where fixtures and test data live. Compiled into one
// file so that the paths of the other test sources do not depend on where the tree is.
std::filesystem::path TestsFolder();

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
    // The names of everything directly in the folder (or a folder below it), sorted.
    std::vector<std::string> FileNames(const std::filesystem::path& relative = {}) const;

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

// Every plain line scrambled with the program's key, each ended by CR LF: the
// body of declaration and calculation sheets files.
std::string ScrambledLines(const StringArray& plainLines);

// The text of a scrambled script file: the marker line, then ScrambledLines.
std::string ScrambledFile(const StringArray& plainLines);

// A declaration file: the header line as written, then the plain lines (the step
// count, then names and values) scrambled.
std::string DeclarationText(std::string_view header, const StringArray& plainLines);

// What a finished program left behind.
struct ProgramRun {
    int status = -1;  // exit status; -1 when the program did not end normally
    std::string out;
    std::string err;
};

// Runs the program with the arguments (passed through unchanged) and the given
// standard input, waiting for it to end.
ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& args, std::string_view input = {});

#if !defined(_WIN32)
// Runs the body in a forked child whose files may grow to at most maxFileBytes
// (writes past it fail with EFBIG instead of killing the child), and returns the
// body's result as the child's exit status; 125 when the body threw, -1 when the
// child did not end normally. For checking what a failed write leaves behind,
// which file permissions cannot force when the tests run as root.
int RunWithFileSizeLimit(std::uint64_t maxFileBytes, const std::function<int()>& body);

// Runs the body in a forked child as an ordinary user ("nobody" when the tests run
// as root, who may write anywhere) and returns its result as RunWithFileSizeLimit
// does; 126 when the child could not change its user.
int RunAsOrdinaryUser(const std::function<int()>& body);
#endif

}  // namespace zeznik::test
