// Signatures with libsodium, the first entry of a ZIP archive with libzip.
#include "launcher/core/UpdateArchive.h"

#include <sodium.h>
#include <zip.h>

#include <cstdio>
#include <memory>

namespace zeznik::launcher {

namespace {

// The public key of the maker's demonstration update server. Its secret half is
// kept by the maker and is never part of the sources.
constexpr UpdatePublicKey kMakerKey = {
#include "launcher/core/UpdateKey.inc"
};

// Called before every libsodium use; sodium_init may safely run more than once, and a failure
// throws, so no key or signature work runs on an uninitialised library.
void InitSodium() {
    if (sodium_init() < 0) throw UpdateArchiveError("The signature library cannot be initialised");
}

// Deleters for unique_ptr: zip_discard closes the archive without writing anything back, which
// suits an archive opened read-only.
struct ZipCloser {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct ZipFileCloser {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};

// The labels that start the signed texts; changing one invalidates every signature.
constexpr std::string_view kListLabel{"Zeznik2016 update list\0", 23};
// The explicit lengths keep each label's trailing NUL, so the label is cut off from the text after
// it. The two labels differ, so a signature made over a list can never verify as one over an
// archive, or the other way round.
constexpr std::string_view kArchiveLabel{"Zeznik2016 update archive\0", 26};

// Accepts digits in either case. Any other character gives -1, which FromHex treats as a failure.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

const UpdatePublicKey& CompiledInUpdateKey() { return kMakerKey; }

// A signature of the wrong length is refused before libsodium is touched; otherwise it is a
// detached Ed25519 check of the exact bytes against the key.
bool VerifyUpdateSignature(std::string_view bytes, std::string_view signature, const UpdatePublicKey& key) {
    if (signature.size() != kUpdateSignatureSize) return false;
    InitSodium();
    return crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(signature.data()),
                                       reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                                       key.data()) == 0;
}

// The signed text is the label followed by the list's bytes unchanged, so any altered byte of the
// list fails verification.
std::string ListSignedText(std::string_view list) {
    std::string text(kListLabel);
    text.append(list);
    return text;
}

// Signs the label, the listed path, a NUL and a BLAKE2b digest of crypto_generichash_BYTES_MAX
// bytes. Binding the path means a signature for one listed path cannot vouch for the same archive
// under another path.
std::string ArchiveSignedText(std::string_view listedPath, std::string_view archive) {
    // A digest rather than the bytes: an archive may be hundreds of megabytes, and
    // the signed text is built in memory.
    InitSodium();
    unsigned char digest[crypto_generichash_BYTES_MAX];
    crypto_generichash(digest, sizeof digest, reinterpret_cast<const unsigned char*>(archive.data()), archive.size(),
                       nullptr, 0);
    std::string text(kArchiveLabel);
    text.append(listedPath);
    text.push_back('\0');  // a listed path never holds a NUL byte: the line's fields end here
    text.append(reinterpret_cast<const char*>(digest), sizeof digest);
    return text;
}

bool VerifyListSignature(std::string_view list, std::string_view signature, const UpdatePublicKey& key) {
    return VerifyUpdateSignature(ListSignedText(list), signature, key);
}

bool VerifyArchiveSignature(std::string_view listedPath, std::string_view archive, std::string_view signature,
                            const UpdatePublicKey& key) {
    // The NUL marks the end of the path in the signed text, so a path holding one could be read
    // two ways; such a path is refused outright.
    if (listedPath.find('\0') != std::string_view::npos) return false;
    return VerifyUpdateSignature(ArchiveSignedText(listedPath, archive), signature, key);
}

// Throws UpdateArchiveError for every refusal. ZIP_CHECKCONS makes libzip check the archive's
// consistency when it is opened.
ZipEntry FirstZipEntry(std::string_view zip, std::size_t maxSize) {
    zip_error_t error;
    zip_error_init(&error);
    // With freep 0 the buffer stays the caller's: zip must outlive the archive, which is closed
    // when this function returns.
    zip_source_t* source = zip_source_buffer_create(zip.data(), zip.size(), 0, &error);
    if (!source) {
        zip_error_fini(&error);
        throw UpdateArchiveError("The update archive cannot be read");
    }
    std::unique_ptr<zip_t, ZipCloser> archive(zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error));
    zip_error_fini(&error);
    if (!archive) {
        // A failed open leaves the source with us, so it is freed here; after a successful open
        // the archive owns it and zip_discard frees it.
        zip_source_free(source);
        throw UpdateArchiveError("The update archive is no ZIP archive");
    }
    if (zip_get_num_entries(archive.get(), 0) < 1) throw UpdateArchiveError("The update archive is empty");

    zip_stat_t stat;
    zip_stat_init(&stat);
    // The entry's size must be known, because the content buffer is sized from it.
    if (zip_stat_index(archive.get(), 0, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE)) {
        throw UpdateArchiveError("The update archive's first entry cannot be read");
    }
    if ((stat.valid & ZIP_STAT_NAME) && stat.name) {
        const std::string_view name(stat.name);
        if (!name.empty() && (name.back() == '/' || name.back() == '\\')) {
            throw UpdateArchiveError("The update archive's first entry is a folder");
        }
    }
    // The stated size is checked before any allocation, so a header claiming gigabytes is refused
    // without taking the memory.
    if (stat.size > maxSize) throw UpdateArchiveError("The update archive's first entry is too large");

    std::unique_ptr<zip_file_t, ZipFileCloser> file(zip_fopen_index(archive.get(), 0, 0));
    if (!file) throw UpdateArchiveError("The update archive's first entry cannot be opened");
    ZipEntry entry;
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    // Unix external attributes hold the file mode in their upper 16 bits; any execute bit (mask
    // 0111) marks the entry as a program. Entries from other systems keep ZipEntry's default.
    if (zip_file_get_external_attributes(archive.get(), 0, 0, &system, &attributes) == 0 && system == ZIP_OPSYS_UNIX) {
        entry.program = ((attributes >> 16) & 0111) != 0;
    }
    std::string& content = entry.content;
    content.assign(static_cast<std::size_t>(stat.size), '\0');
    std::size_t done = 0;
    // zip_fread may return less than asked for, so reading repeats. A zero or negative read before
    // the stated size means the data is short or damaged.
    while (done < content.size()) {
        const zip_int64_t read = zip_fread(file.get(), content.data() + done, content.size() - done);
        if (read <= 0) throw UpdateArchiveError("The update archive's first entry is damaged");
        done += static_cast<std::size_t>(read);
    }
    // Reading one byte more makes libzip check the entry's end and its checksum.
    char extra = 0;
    if (zip_fread(file.get(), &extra, 1) != 0) throw UpdateArchiveError("The update archive's first entry is damaged");
    return entry;
}

// Builds a one-entry archive in memory with the name in UTF-8 and deflate level 9. unixMode 0
// leaves libzip's default attributes.
std::string ZipOneEntry(const std::string& name, std::string_view content, unsigned unixMode) {
    zip_error_t error;
    zip_error_init(&error);
    // libzip writes the archive into a growing buffer source of its own.
    zip_source_t* target = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (!target) {
        zip_error_fini(&error);
        throw UpdateArchiveError("Cannot create an archive in memory");
    }
    // The extra reference keeps target alive after zip_close, so the written bytes can be read
    // back; the matching zip_source_free at the end releases it.
    zip_source_keep(target);
    zip_t* archive = zip_open_from_source(target, ZIP_TRUNCATE, &error);
    zip_error_fini(&error);
    const auto fail = [&](const char* what) {
        if (archive) zip_discard(archive);
        zip_source_free(target);
        throw UpdateArchiveError(what);
    };
    if (!archive) fail("Cannot create an archive in memory");
    // With freep 0, content is not copied and must stay valid until zip_close, which happens
    // within this call.
    zip_source_t* data = zip_source_buffer(archive, content.data(), content.size(), 0);
    if (!data) fail("Cannot add the archive's entry");
    const zip_int64_t index = zip_file_add(archive, name.c_str(), data, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
        // When zip_file_add fails, the archive has not taken the data source, so it is freed here.
        zip_source_free(data);
        fail("Cannot add the archive's entry");
    }
    zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 9);
    if (unixMode != 0) {
        // For unixMode 0755 this gives (0100755) << 16: the regular-file type and the permissions
        // in the upper half, where FirstZipEntry reads them back with >> 16.
        const zip_uint32_t attributes = (0100000u | (unixMode & 07777u)) << 16;  // a regular file
        zip_file_set_external_attributes(archive, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX, attributes);
    }
    if (zip_close(archive) != 0) fail("Cannot write the archive");  // the archive stays open: discarded
    archive = nullptr;
    std::string bytes;
    // Reads back the bytes that zip_close wrote: seek to the end for the size, rewind, then read
    // it all. A short read, or a source that cannot be opened, leaves bytes empty and throws.
    if (zip_source_open(target) == 0) {
        zip_source_seek(target, 0, SEEK_END);
        const zip_int64_t size = zip_source_tell(target);
        zip_source_seek(target, 0, SEEK_SET);
        bytes.assign(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
        const zip_int64_t read = zip_source_read(target, bytes.data(), bytes.size());
        zip_source_close(target);
        if (read != size) bytes.clear();
    }
    zip_source_free(target);
    if (bytes.empty()) throw UpdateArchiveError("Cannot write the archive");
    return bytes;
}

std::string SignList(std::string_view list, const std::array<unsigned char, kUpdateSeedSize>& seed) {
    return SignUpdate(ListSignedText(list), seed);
}

std::string SignArchive(std::string_view listedPath, std::string_view archive,
                        const std::array<unsigned char, kUpdateSeedSize>& seed) {
    // Refuses a path holding NUL for the same reason VerifyArchiveSignature does, so it never
    // signs a text that could not be verified.
    if (listedPath.find('\0') != std::string_view::npos) throw UpdateArchiveError("A listed path holds a NUL byte");
    return SignUpdate(ArchiveSignedText(listedPath, archive), seed);
}

// The key pair is derived from the seed on every call, so the seed alone is the secret. The secret
// key is wiped from the stack once the signature is made.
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

// Gives the public half matching SignUpdate's signatures for the same seed.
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

// Lower-case, two digits per byte, high nibble first: 0x3F gives "3f".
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

// Strips spaces, tabs and line breaks at both ends, then needs exactly 2N digits (64 for N = 32).
// Any other length, or any non-hex character, gives nothing.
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

// The one explicit instantiation here: only the 32-byte form is compiled for callers in other
// files.
template std::optional<std::array<unsigned char, 32>> FromHex<32>(std::string_view text);

}  // namespace zeznik::launcher
