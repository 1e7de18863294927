// zeznik-tool sign and publish: the maker signs the update list and its archives with
// the secret key kept in a file of its own (never in the sources), and builds a whole
// signed update folder from a program folder; the launcher checks the signatures with
// the public key built into it.
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <system_error>

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

#include "apps/zeznik-tool/ToolSupport.h"
#include "engine/Errors.h"
#include "engine/TextFile.h"
#include "launcher/core/LocalVersion.h"
#include "launcher/core/UpdateArchive.h"
#include "launcher/core/UpdateList.h"

namespace zeznik::tool {

namespace {

using launcher::kUpdateSeedSize;
using Seed = std::array<unsigned char, kUpdateSeedSize>;

// The name publish gives the update list inside OUTDIR.
constexpr const char* kListName = "zeznik_update.txt";

// FileError covers any key file that FromHex cannot decode into exactly one seed.
Seed ReadSeed(const std::string& keyFile) {
    const auto seed = launcher::FromHex<kUpdateSeedSize>(ReadNativeFile(keyFile));
    if (!seed) throw FileError("The key file " + keyFile + " holds no secret key (64 hexadecimal digits)");
    return *seed;
}

void PrintPublicKey(const launcher::UpdatePublicKey& key) {
    std::cout << "public key " << launcher::ToHex(key.data(), key.size()) << "\n";
    // After the hex line, the key is printed again as initializer text, eight bytes to a line: a
    // newline follows the bytes at indexes 7, 15, 23 and so on, and a space follows every other
    // byte.
    for (std::size_t i = 0; i < key.size(); ++i) {
        char text[8];
        std::snprintf(text, sizeof text, "0x%02x,", key[i]);
        std::cout << text << ((i % 8 == 7) ? "\n" : " ");
    }
}

// Creates the key file readable by its owner only from the first moment: never
// created open and narrowed afterwards. Fails when the file exists.
void WriteNewSecretFile(const std::string& keyFile, const std::string& text) {
#if defined(_WIN32)
    // The exclusive-create flag makes this fail on an existing file, so an existing key is never
    // overwritten, and the owner-only mode is given at creation.
    const int fd = _open(keyFile.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
#else
    const int fd = ::open(keyFile.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
#endif
    if (fd < 0) throw FileError("Cannot create the key file " + keyFile + " (it must not exist yet)");
    std::size_t done = 0;
    bool ok = true;
    // A write can take fewer bytes than asked, so the loop keeps writing from `done`; a return of
    // zero or less stops it as a failure.
    while (ok && done < text.size()) {
#if defined(_WIN32)
        const int wrote = _write(fd, text.data() + done, static_cast<unsigned>(text.size() - done));
#else
        const ssize_t wrote = ::write(fd, text.data() + done, text.size() - done);
#endif
        ok = wrote > 0;
        if (ok) done += static_cast<std::size_t>(wrote);
    }
#if defined(_WIN32)
    // The flush and the close run even after a failed write, so the descriptor is always released;
    // `ok` stays false once any step has failed.
    ok = _commit(fd) == 0 && ok;
    ok = _close(fd) == 0 && ok;
#else
    ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
#endif
    // On any failure the partial file is removed. Otherwise the next --keygen with the same name
    // would be refused by the exclusive create.
    if (!ok) {
        std::error_code ec;
        std::filesystem::remove(keyFile, ec);
        throw FileError("Cannot write the key file " + keyFile);
    }
}

// The key file holds the seed as hex and a newline; only the public key derived from it is
// printed.
int KeyGen(const std::string& keyFile) {
    const Seed seed = launcher::NewUpdateSeed();
    WriteNewSecretFile(keyFile, launcher::ToHex(seed.data(), seed.size()) + "\n");
    PrintPublicKey(launcher::PublicKeyOf(seed));
    return kExitOk;
}

// The archive of every list line, beside the list: archive file to the listed path
// it is signed for. One archive cannot serve two different paths.
std::map<std::filesystem::path, std::string> ArchivesOf(const std::filesystem::path& listFile,
                                                        const std::string& list) {
    // Keyed by archive path: the same list path named twice collapses into one entry, but two
    // different paths mapping to one archive name throw.
    std::map<std::filesystem::path, std::string> archives;
    for (const launcher::UpdateLine& line : launcher::ParseUpdateList(list)) {
        const std::filesystem::path archive = listFile.parent_path() / NativePath(launcher::ArchiveName(line.path));
        const auto [at, added] = archives.emplace(archive, line.path);
        if (!added && at->second != line.path) {
            throw FileError("The lines " + ConsoleText(at->second) + " and " + ConsoleText(line.path) +
                            " would share the archive " + archive.string());
        }
    }
    return archives;
}

// The list must have a valid serial line; that is checked before the size limit.
std::string ReadSerialList(const std::filesystem::path& listFile) {
    const std::string list = ReadNativeFile(listFile);
    if (!launcher::ListSerial(list)) {
        throw FileError("The list " + listFile.string() + " has no line \"#serial<TAB>N\" (exactly one, N decimal)");
    }
    if (list.size() > launcher::kMaxUpdateListSize) throw FileError("The list is larger than 1 MiB");
    return list;
}

// Signs the list and every archive it names; prints each signature file written.
void SignFolder(const Seed& seed, const std::filesystem::path& listFile) {
    const std::string list = ReadSerialList(listFile);
    const auto archives = ArchivesOf(listFile, list);
    std::vector<std::pair<std::filesystem::path, std::string>> signatures;
    // All archives are read and signed before any .sig file is written, so a missing archive
    // leaves no new signature files behind.
    for (const auto& [archive, path] : archives) {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(archive, ec))
            throw FileError("The archive " + archive.string() + " of " + ConsoleText(path) + " is missing");
        signatures.emplace_back(archive, launcher::SignArchive(path, ReadNativeFile(archive), seed));
    }
    // The list's signature goes last, so it is written after the signatures of all its archives.
    signatures.emplace_back(listFile, launcher::SignList(list, seed));
    for (const auto& [file, signature] : signatures) {
        std::filesystem::path signatureFile = file;
        signatureFile += ".sig";
        WriteNativeFileAtomically(signatureFile, signature);
        std::cout << signatureFile.string() << "\n";
    }
}

int Check(const std::filesystem::path& listFile, const launcher::UpdatePublicKey& key) {
    const std::string list = ReadNativeFile(listFile);
    // A missing .sig file is read as no text instead of raising an error, so the check reports it
    // as a line rather than stopping.
    const auto signatureOf = [](const std::filesystem::path& file) {
        std::filesystem::path signature = file;
        signature += ".sig";
        std::error_code ec;
        return std::filesystem::is_regular_file(signature, ec) ? ReadNativeFile(signature) : std::string();
    };
    // The list counts as good only when both its signature verifies and it holds a serial line.
    bool allGood = launcher::VerifyListSignature(list, signatureOf(listFile), key) && launcher::ListSerial(list);
    std::cout << (allGood ? "good " : "BAD ") << listFile.string() << "\n";
    // Every archive is still checked and printed after a bad one; a single bad line makes the exit
    // status kExitFailed.
    for (const auto& [archive, path] : ArchivesOf(listFile, list)) {
        std::error_code ec;
        const bool good = std::filesystem::is_regular_file(archive, ec) &&
                          launcher::VerifyArchiveSignature(path, ReadNativeFile(archive), signatureOf(archive), key);
        std::cout << (good ? "good " : "BAD ") << archive.string() << "\n";
        allGood &= good;
    }
    return allGood ? kExitOk : kExitFailed;
}

// The serial is parsed by building a one-line list and reusing ListSerial, so it follows the same
// rules as the list's own line; zero is refused.
std::uint64_t ParseSerial(const std::string& text) {
    const auto serial = launcher::ListSerial("#serial\t" + text);
    if (!serial || *serial == 0) throw UsageError("SERIAL must be a number from 1 to 18 digits");
    return *serial;
}

// The Unix permission bits the archive keeps for the file (0 where there are none).
unsigned UnixMode(const std::filesystem::path& file) {
#if defined(_WIN32)
    (void)file;
    return 0;
#else
    // The mask keeps only the owner, group and others read, write and execute bits; any other
    // permission bits are dropped.
    return static_cast<unsigned>(std::filesystem::status(file).permissions() & std::filesystem::perms::mask) & 0777u;
#endif
}

}  // namespace

int SignCommand(const std::vector<std::string>& args) {
    // The forms are told apart by the argument count and the first word: --keygen KEYFILE, --check
    // LIST, --check LIST --key HEX, and otherwise KEYFILE LIST.
    if (args.size() == 2 && args[0] == "--keygen") return KeyGen(args[1]);
    if (args.size() == 2 && args[0] == "--check") return Check(args[1], launcher::CompiledInUpdateKey());
    if (args.size() == 4 && args[0] == "--check" && args[2] == "--key") {
        const auto key = launcher::FromHex<launcher::kUpdateKeySize>(args[3]);
        if (!key) throw UsageError("--key takes the public key in 64 hexadecimal digits");
        return Check(args[1], *key);
    }
    // The plain signing form must be exactly two arguments, and the first must not look like an
    // option.
    if (args.size() != 2 || args[0].starts_with("--")) throw UsageError("sign takes KEYFILE LIST");
    SignFolder(ReadSeed(args[0]), args[1]);
    return kExitOk;
}

int PublishCommand(const std::vector<std::string>& args) {
    if (args.size() < 5) throw UsageError("publish takes KEYFILE PROGRAMFOLDER OUTDIR SERIAL PATH...");
    const Seed seed = ReadSeed(args[0]);
    const std::filesystem::path programFolder = args[1];
    const std::filesystem::path out = args[2];
    const std::uint64_t serial = ParseSerial(args[3]);
    // The output folder is created first, because the archives and the list are written straight
    // into it.
    std::filesystem::create_directories(out);

    // The serial line comes first, and every list line ends with CR LF.
    std::string list = "#serial\t" + std::to_string(serial) + "\r\n";
    for (std::size_t i = 4; i < args.size(); ++i) {
        const std::string listed = EngineText(args[i]);
        // InstallTarget resolves the listed path inside the program folder; when it gives no
        // target, or the target is not a regular file, publishing stops before the list is
        // written.
        const auto source = launcher::InstallTarget(programFolder, listed);
        std::error_code ec;
        if (!source || !std::filesystem::is_regular_file(*source, ec))
            throw FileError("No file " + args[i] + " inside " + programFolder.string());
        // Archives and programs by their version, everything else by its checksum.
        const std::string version = launcher::LocalVersion(*source, "v");
        // For example, a file with a version gets the line "PATH<TAB>v<TAB>VERSION"; any other
        // file gets kind "c" with its checksum from LocalVersion.
        const std::string kind = version.empty() ? "c" : "v";
        const std::string expected = version.empty() ? launcher::LocalVersion(*source, "c") : version;
        const std::string name = source->filename().string();
        // Each archive is named after the listed path and holds one entry under the file's own
        // name, with its Unix permission bits.
        WriteNativeFileAtomically(out / NativePath(launcher::ArchiveName(listed)),
                                  launcher::ZipOneEntry(name, ReadNativeFile(*source), UnixMode(*source)));
        list += listed + "\t" + kind + "\t" + expected + "\r\n";
    }
    const std::filesystem::path listFile = out / kListName;
    WriteNativeFileAtomically(listFile, list);
    // The list is written to disk first, because SignFolder reads it back from the file and signs
    // it together with every archive it names.
    SignFolder(seed, listFile);
    std::cout << listFile.string() << "\n";
    return kExitOk;
}

}  // namespace zeznik::tool
