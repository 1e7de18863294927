// zeznik-tool sign: the maker signs update archives with the secret key kept in a
// file of its own (never in the sources); the launcher checks the signatures with
// the public key built into it.
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <system_error>

#include "Errors.h"
#include "TextFile.h"
#include "ToolSupport.h"
#include "UpdateArchive.h"

namespace zeznik::tool {

namespace {

using launcher::kUpdateSeedSize;

std::array<unsigned char, kUpdateSeedSize> ReadSeed(const std::string& keyFile) {
    const auto seed = launcher::FromHex<kUpdateSeedSize>(ReadNativeFile(keyFile));
    if (!seed) throw FileError("The key file " + keyFile + " holds no secret key (64 hexadecimal digits)");
    return *seed;
}

void PrintPublicKey(const launcher::UpdatePublicKey& key) {
    std::cout << "public key " << launcher::ToHex(key.data(), key.size()) << "\n";
    for (std::size_t i = 0; i < key.size(); ++i) {
        char text[8];
        std::snprintf(text, sizeof text, "0x%02x,", key[i]);
        std::cout << text << ((i % 8 == 7) ? "\n" : " ");
    }
}

int KeyGen(const std::string& keyFile) {
    std::error_code ec;
    if (std::filesystem::exists(keyFile, ec)) throw FileError("The key file " + keyFile + " exists already");
    const auto seed = launcher::NewUpdateSeed();
    {
        std::ofstream out(keyFile, std::ios::binary | std::ios::trunc);
        if (!out) throw FileError("Cannot create the key file " + keyFile);
        std::filesystem::permissions(keyFile, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                                     ec);
        out << launcher::ToHex(seed.data(), seed.size()) << "\n";
        if (!out.flush()) throw FileError("Cannot write the key file " + keyFile);
    }
    PrintPublicKey(launcher::PublicKeyOf(seed));
    return kExitOk;
}

int Check(const std::vector<std::string>& archives) {
    bool allGood = true;
    for (const std::string& archive : archives) {
        const bool good = launcher::VerifyUpdateSignature(ReadNativeFile(archive), ReadNativeFile(archive + ".sig"),
                                                          launcher::CompiledInUpdateKey());
        std::cout << (good ? "good " : "BAD ") << archive << "\n";
        allGood &= good;
    }
    return allGood ? kExitOk : kExitFailed;
}

}  // namespace

int SignCommand(const std::vector<std::string>& args) {
    if (args.size() == 2 && args[0] == "--keygen") return KeyGen(args[1]);
    if (args.size() >= 2 && args[0] == "--check") return Check({args.begin() + 1, args.end()});
    if (args.size() < 2 || args[0].starts_with("--")) throw UsageError("sign takes KEYFILE ARCHIVE...");
    const auto seed = ReadSeed(args[0]);
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string signature = launcher::SignUpdate(ReadNativeFile(args[i]), seed);
        WriteNativeFileAtomically(args[i] + ".sig", signature);
        std::cout << args[i] << ".sig\n";
    }
    return kExitOk;
}

}  // namespace zeznik::tool
