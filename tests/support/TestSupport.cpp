// Temporary folders, archives and program runs for the tests.
#include "tests/support/TestSupport.h"

#include <algorithm>
#include <cstdlib>
#include <random>
#include <stdexcept>
#include <system_error>

#include "engine/Biblioteka.h"
#include "engine/PackArchive.h"
#include "engine/TextFile.h"

#if !defined(_WIN32)
#include <grp.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#endif

namespace zeznik::test {

// Returns the folder compiled in through ZEZNIK_TESTS_FOLDER; nothing about it is checked on disk.
std::filesystem::path TestsFolder() { return std::filesystem::path(ZEZNIK_TESTS_FOLDER); }

TempFolder::TempFolder() {
    std::random_device random;
    const std::filesystem::path base = std::filesystem::temp_directory_path();
    // Each try names a folder after a fresh random number. create_directory returns false without
    // throwing when the name is already taken, so a clash just moves on to the next number. After
    // 100 clashes or failures the constructor throws.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::filesystem::path candidate = base / ("zeznik-test-" + std::to_string(random()));
        std::error_code ec;
        if (std::filesystem::create_directory(candidate, ec)) {
            path_ = candidate;
            return;
        }
    }
    throw std::runtime_error("cannot create a temporary folder under " + base.string());
}

TempFolder::~TempFolder() {
    // The error_code overload keeps remove_all from throwing out of the destructor. A folder that
    // cannot be removed is left behind without notice.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

// EngineName's form of the folder with '/' appended, so a file name can be joined to it directly,
// as DanePath does.
std::string TempFolder::EnginePath() const { return EngineName(path_) + "/"; }

std::filesystem::path TempFolder::Write(const std::filesystem::path& relative, std::string_view bytes) const {
    const std::filesystem::path path = path_ / relative;
    // Parent folders are made first. This overload of create_directories throws when one cannot be
    // made.
    std::filesystem::create_directories(path.parent_path());
    WriteWholeFile(path, bytes);
    // The full path is returned so a test can hand it to the program it runs.
    return path;
}

std::string TempFolder::Read(const std::filesystem::path& relative) const { return ReadNativeFile(path_ / relative); }

std::vector<std::string> TempFolder::FileNames(const std::filesystem::path& relative) const {
    std::vector<std::string> names;
    // directory_iterator throws when the folder does not exist. It lists only direct entries, and
    // in no set order, hence the sort.
    for (const auto& entry : std::filesystem::directory_iterator(path_ / relative))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The base constructor has already made the folder, so Path() is valid here. This create_directory
// overload throws on failure.
ProgramFolder::ProgramFolder() { std::filesystem::create_directory(Path() / "Dane"); }

std::filesystem::path ProgramFolder::WriteScript(const std::string& fileName, std::string_view bytes) const {
    return Write(std::filesystem::path("Dane") / fileName, bytes);
}

std::string ProgramFolder::WriteScriptsPak(const PackFiles& entries, std::int32_t version) const {
    // The pack bytes are returned as well as written, so a test can compare them with what the
    // engine reads back.
    std::string pack = BuildPack(version, entries);
    Write("scripts.pak", pack);
    return pack;
}

std::string ProgramFolder::DanePath(std::string_view fileName) const {
    // The engine path is always joined with '/', whatever the platform separator.
    return EnginePath() + "Dane/" + std::string(fileName);
}

std::string ScrambledLines(const StringArray& plainLines) {
    std::string text;
    // Each line is scrambled on its own, and CR LF is added after it unscrambled. An empty array
    // gives an empty string.
    for (const std::string& line : plainLines) {
        text.append(ScrambleText(kScramblerKey, line));
        text.append("\r\n");
    }
    return text;
}

std::string ScrambledFile(const StringArray& plainLines) {
    // The marker line stays plain; only the lines after it are scrambled.
    return std::string(kScrambleMarker) + "\r\n" + ScrambledLines(plainLines);
}

std::string DeclarationText(std::string_view header, const StringArray& plainLines) {
    // An empty header still takes a line of its own, so the text then begins with CR LF.
    return std::string(header) + "\r\n" + ScrambledLines(plainLines);
}

namespace {

// One argument quoted for the shell: inside single quotes everything is literal.
std::string ShellQuote(std::string_view arg) {
    std::string quoted = "'";
    for (const char c : arg) {
        if (c == '\'') {
            // A quote cannot appear inside single quotes, so it closes the quoted run, adds an
            // escaped quote and opens a new run. For example, it's becomes 'it'\''s'.
            quoted.append("'\\''");
        } else {
            quoted.push_back(c);
        }
    }
    quoted.push_back('\'');
    return quoted;
}

}  // namespace

ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& args, std::string_view input) {
    // The three streams go through files in a private temporary folder. That folder is removed
    // when io goes out of scope, after the files have been read below.
    const TempFolder io;
    const std::filesystem::path in = io.Write("stdin", input);
    const std::filesystem::path out = io.Path() / "stdout";
    const std::filesystem::path err = io.Path() / "stderr";
    std::string command = ShellQuote(program);
    for (const std::string& arg : args)
        command += " " + ShellQuote(arg);
    // The redirections come after every argument, so the program reads the written stdin file and
    // its two outputs land in separate files.
    command += " <" + ShellQuote(in.string()) + " >" + ShellQuote(out.string()) + " 2>" + ShellQuote(err.string());

    const int raw = std::system(command.c_str());
    ProgramRun run;
#if defined(_WIN32)
    run.status = raw;
#else
    // On POSIX std::system returns a wait status: a normal exit is unpacked to its code, and a
    // death by signal becomes -1.
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
#endif
    run.out = ReadNativeFile(out);
    run.err = ReadNativeFile(err);
    return run;
}

#if !defined(_WIN32)
namespace {

// The child's side of a forked run: the body's result as the exit status. The child
// leaves through _exit so that nothing of the parent's test framework runs twice.
[[noreturn]] void RunBodyAndExit(const std::function<int()>& body) {
    // 125 stays the status when body throws.
    int result = 125;
    try {
        result = body();
    } catch (...) {
        result = 125;
    }
    ::_exit(result);
}

int WaitForChild(pid_t child) {
    int raw = 0;
    // Returns -1 when waitpid fails or the child did not exit normally. WEXITSTATUS keeps only the
    // low eight bits of the body's result, so 256 would read as 0.
    if (::waitpid(child, &raw, 0) != child) return -1;
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

}  // namespace

int RunWithFileSizeLimit(std::uint64_t maxFileBytes, const std::function<int()>& body) {
    // A failed fork throws in the parent. The child branch never returns, since both
    // RunBodyAndExit and _exit end the child.
    const pid_t child = ::fork();
    if (child < 0) throw std::runtime_error("fork failed");
    if (child == 0) {
        // SIGXFSZ is ignored before the limit is set, so a write past the limit returns an error
        // instead of ending the child.
        std::signal(SIGXFSZ, SIG_IGN);
        // Soft and hard limits are both set, so the body cannot raise its own limit again. The
        // limit holds only in the child.
        const rlimit limit{static_cast<rlim_t>(maxFileBytes), static_cast<rlim_t>(maxFileBytes)};
        // 126 tells the parent that the limit could not be set, apart from 125 for a body that
        // threw.
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(126);
        RunBodyAndExit(body);
    }
    return WaitForChild(child);
}

int RunAsOrdinaryUser(const std::function<int()>& body) {
    const pid_t child = ::fork();
    if (child < 0) throw std::runtime_error("fork failed");
    if (child == 0) {
        // Only root changes user. Any other user already runs as an ordinary one, and the body
        // runs unchanged.
        if (::geteuid() == 0) {
            constexpr uid_t kNobody = 65534;
            // Groups and the group id are dropped before the user id, because after setuid the
            // process may no longer change them. Any failure exits with 126 without running the
            // body.
            if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) ::_exit(126);
        }
        RunBodyAndExit(body);
    }
    return WaitForChild(child);
}
#endif

}  // namespace zeznik::test
