// Update archives: the maker's detached Ed25519 signature over the archive's bytes,
// and the content of the archive's first entry (a ZIP archive held in memory).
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

using UpdatePublicKey = std::array<unsigned char, kUpdateKeySize>;

// The key the maker's update archives are signed with, built into the launcher.
const UpdatePublicKey& CompiledInUpdateKey();

// True when signature is exactly a detached Ed25519 signature of archive by the
// holder of key's secret. Anything else (wrong length, other bytes) is false.
bool VerifyUpdateSignature(std::string_view archive, std::string_view signature, const UpdatePublicKey& key);

// An update archive, a key file or a ZIP archive that cannot be used.
class UpdateArchiveError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The uncompressed bytes of the first entry of a ZIP archive given as bytes.
// UpdateArchiveError when the archive cannot be read, has no entries, its first entry
// is a folder, is larger than maxSize, or does not decompress to its stated size and
// checksum.
std::string FirstZipEntry(std::string_view zip, std::size_t maxSize = std::size_t{512} << 20);

// The maker's side: the detached signature of archive with the secret seed, and
// the public key that belongs to the seed.
std::string SignUpdate(std::string_view archive, const std::array<unsigned char, kUpdateSeedSize>& seed);
UpdatePublicKey PublicKeyOf(const std::array<unsigned char, kUpdateSeedSize>& seed);

// A new random seed.
std::array<unsigned char, kUpdateSeedSize> NewUpdateSeed();

// Hexadecimal text of bytes (lower case), and its reverse; nothing when the text is
// not exactly size bytes in hexadecimal (surrounding white space is allowed).
std::string ToHex(const unsigned char* bytes, std::size_t size);
template <std::size_t N>
std::optional<std::array<unsigned char, N>> FromHex(std::string_view text);

}  // namespace zeznik::launcher
