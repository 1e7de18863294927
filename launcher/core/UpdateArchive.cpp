// Signatures with libsodium, the first entry of a ZIP archive with libzip.
#include "UpdateArchive.h"

#include <sodium.h>
#include <zip.h>

#include <memory>

namespace zeznik::launcher {

namespace {

// The public key of the maker's demonstration update server. Its secret half is
// kept by the maker and is never part of the sources.
constexpr UpdatePublicKey kMakerKey = {
#include "UpdateKey.inc"
};

void InitSodium() {
    if (sodium_init() < 0) throw UpdateArchiveError("The signature library cannot be initialised");
}

struct ZipCloser {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct ZipFileCloser {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

const UpdatePublicKey& CompiledInUpdateKey() { return kMakerKey; }

bool VerifyUpdateSignature(std::string_view archive, std::string_view signature, const UpdatePublicKey& key) {
    if (signature.size() != kUpdateSignatureSize) return false;
    InitSodium();
    return crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(signature.data()),
                                       reinterpret_cast<const unsigned char*>(archive.data()), archive.size(),
                                       key.data()) == 0;
}

std::string FirstZipEntry(std::string_view zip, std::size_t maxSize) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(zip.data(), zip.size(), 0, &error);
    if (!source) {
        zip_error_fini(&error);
        throw UpdateArchiveError("The update archive cannot be read");
    }
    std::unique_ptr<zip_t, ZipCloser> archive(zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error));
    zip_error_fini(&error);
    if (!archive) {
        zip_source_free(source);
        throw UpdateArchiveError("The update archive is no ZIP archive");
    }
    if (zip_get_num_entries(archive.get(), 0) < 1) throw UpdateArchiveError("The update archive is empty");

    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(archive.get(), 0, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE)) {
        throw UpdateArchiveError("The update archive's first entry cannot be read");
    }
    if ((stat.valid & ZIP_STAT_NAME) && stat.name) {
        const std::string_view name(stat.name);
        if (!name.empty() && (name.back() == '/' || name.back() == '\\')) {
            throw UpdateArchiveError("The update archive's first entry is a folder");
        }
    }
    if (stat.size > maxSize) throw UpdateArchiveError("The update archive's first entry is too large");

    std::unique_ptr<zip_file_t, ZipFileCloser> file(zip_fopen_index(archive.get(), 0, 0));
    if (!file) throw UpdateArchiveError("The update archive's first entry cannot be opened");
    std::string content(static_cast<std::size_t>(stat.size), '\0');
    std::size_t done = 0;
    while (done < content.size()) {
        const zip_int64_t read = zip_fread(file.get(), content.data() + done, content.size() - done);
        if (read <= 0) throw UpdateArchiveError("The update archive's first entry is damaged");
        done += static_cast<std::size_t>(read);
    }
    // Reading one byte more makes libzip check the entry's end and its checksum.
    char extra = 0;
    if (zip_fread(file.get(), &extra, 1) != 0) throw UpdateArchiveError("The update archive's first entry is damaged");
    return content;
}

std::string SignUpdate(std::string_view archive, const std::array<unsigned char, kUpdateSeedSize>& seed) {
    InitSodium();
    unsigned char publicKey[crypto_sign_PUBLICKEYBYTES];
    unsigned char secretKey[crypto_sign_SECRETKEYBYTES];
    crypto_sign_seed_keypair(publicKey, secretKey, seed.data());
    std::string signature(kUpdateSignatureSize, '\0');
    crypto_sign_detached(reinterpret_cast<unsigned char*>(signature.data()), nullptr,
                         reinterpret_cast<const unsigned char*>(archive.data()), archive.size(), secretKey);
    sodium_memzero(secretKey, sizeof secretKey);
    return signature;
}

UpdatePublicKey PublicKeyOf(const std::array<unsigned char, kUpdateSeedSize>& seed) {
    InitSodium();
    UpdatePublicKey key{};
    unsigned char secretKey[crypto_sign_SECRETKEYBYTES];
    crypto_sign_seed_keypair(key.data(), secretKey, seed.data());
    sodium_memzero(secretKey, sizeof secretKey);
    return key;
}

std::array<unsigned char, kUpdateSeedSize> NewUpdateSeed() {
    InitSodium();
    std::array<unsigned char, kUpdateSeedSize> seed{};
    randombytes_buf(seed.data(), seed.size());
    return seed;
}

std::string ToHex(const unsigned char* bytes, std::size_t size) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(2 * size);
    for (std::size_t i = 0; i < size; ++i) {
        text.push_back(kDigits[bytes[i] >> 4]);
        text.push_back(kDigits[bytes[i] & 15]);
    }
    return text;
}

template <std::size_t N>
std::optional<std::array<unsigned char, N>> FromHex(std::string_view text) {
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && space(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && space(text.back()))
        text.remove_suffix(1);
    if (text.size() != 2 * N) return std::nullopt;
    std::array<unsigned char, N> bytes{};
    for (std::size_t i = 0; i < N; ++i) {
        const int high = HexDigit(text[2 * i]);
        const int low = HexDigit(text[2 * i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        bytes[i] = static_cast<unsigned char>(high * 16 + low);
    }
    return bytes;
}

template std::optional<std::array<unsigned char, 32>> FromHex<32>(std::string_view text);

}  // namespace zeznik::launcher
