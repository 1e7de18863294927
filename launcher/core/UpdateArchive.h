// Update signatures and archives: the maker's detached Ed25519 signatures over the
// update list and over each archive bound to the list line it is published for, and
// the content of an archive's first entry (a ZIP archive held in memory).
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace zeznik::launcher {

inline constexpr std::size_t kUpdateKeySize = 32;        // Ed25519 public key
inline constexpr std::size_t kUpdateSeedSize = 32;       // Ed25519 secret seed
inline constexpr std::size_t kUpdateSignatureSize = 64;  // detached signature

// The largest update list and update archive the launcher takes in.
inline constexpr std::size_t kMaxUpdateListSize = std::size_t{1} << 20;
inline constexpr std::size_t kMaxUpdateArchiveSize = std::size_t{512} << 20;

using UpdatePublicKey = std::array<unsigned char, kUpdateKeySize>;

// The key the maker's update archives are signed with, built into the launcher.
const UpdatePublicKey& CompiledInUpdateKey();

// True when signature is exactly a detached Ed25519 signature of the bytes by the
// holder of key's secret. Anything else (wrong length, other bytes) is false. The
// update itself checks the two forms below, never bare bytes.
bool VerifyUpdateSignature(std::string_view bytes, std::string_view signature, const UpdatePublicKey& key);

// What the maker signs, so that no signature serves a purpose it was not made for:
// the list's signature covers a label and the list's bytes; an archive's covers
// another label, the listed path (field 0 of its line, byte for byte) and a BLAKE2b
// digest of the archive, so a signed archive installs only under the name it was
// signed for and never passes as a list.
std::string ListSignedText(std::string_view list);
std::string ArchiveSignedText(std::string_view listedPath, std::string_view archive);
bool VerifyListSignature(std::string_view list, std::string_view signature, const UpdatePublicKey& key);
bool VerifyArchiveSignature(std::string_view listedPath, std::string_view archive, std::string_view signature,
                            const UpdatePublicKey& key);

// An update archive, a key file or a ZIP archive that cannot be used.
class UpdateArchiveError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An archive's first entry: its bytes, and whether it is a program. An entry is a
// program when it was stored from a system with permission bits (ZIP "made by" Unix)
// and some execute bit is set; the signature covers these attributes with the rest
// of the archive.
struct ZipEntry {
    std::string content;
    bool program = false;
};

// The first entry of a ZIP archive given as bytes. UpdateArchiveError when the
// archive cannot be read, has no entries, its first entry is a folder, is larger than
// maxSize, or does not decompress to its stated size and checksum.
ZipEntry FirstZipEntry(std::string_view zip, std::size_t maxSize = kMaxUpdateArchiveSize);

// The maker's side: an archive of one deflated entry with the given Unix permission
// bits (0 stores none), as FirstZipEntry reads it back.
std::string ZipOneEntry(const std::string& name, std::string_view content, unsigned unixMode);

// The maker's side: the detached signature of the bytes with the secret seed, and
// the public key that belongs to the seed. SignList and SignArchive sign the texts
// the launcher checks.
std::string SignUpdate(std::string_view bytes, const std::array<unsigned char, kUpdateSeedSize>& seed);
std::string SignList(std::string_view list, const std::array<unsigned char, kUpdateSeedSize>& seed);
std::string SignArchive(std::string_view listedPath, std::string_view archive,
                        const std::array<unsigned char, kUpdateSeedSize>& seed);
UpdatePublicKey PublicKeyOf(const std::array<unsigned char, kUpdateSeedSize>& seed);

// A new random seed.
std::array<unsigned char, kUpdateSeedSize> NewUpdateSeed();

// Hexadecimal text of bytes (lower case), and its reverse; nothing when the text is
// not exactly size bytes in hexadecimal (surrounding white space is allowed).
std::string ToHex(const unsigned char* bytes, std::size_t size);
template <std::size_t N>
std::optional<std::array<unsigned char, N>> FromHex(std::string_view text);

}  // namespace zeznik::launcher
