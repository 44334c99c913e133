/*
 * Draws tickets and seeds from OpenSSL's random generator and computes the SHA-256 digests.
 * Tickets and digests leave through the same hex writer, so their text form is always lowercase. A
 * failure in OpenSSL is thrown, never returned as a value.
 */
#include "Secrets.hpp"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <array>
#include <stdexcept>

namespace {

std::string Hex(const unsigned char* bytes, std::size_t size) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(size * 2);
    for (std::size_t i = 0; i < size; ++i) {
        // High half first: the byte 0xA7 gives 'a', then '7'.
        text.push_back(kDigits[bytes[i] >> 4]);
        text.push_back(kDigits[bytes[i] & 15]);
    }
    return text;
}

template <std::size_t N>
std::array<unsigned char, N> RandomBytes() {
    std::array<unsigned char, N> bytes{};
    // Anything but 1 means the bytes are not random. Without the throw, the zeroed array would go
    // out as a ticket or a seed.
    if (RAND_bytes(bytes.data(), static_cast<int>(N)) != 1)
        throw std::runtime_error("the system's random generator failed");
    return bytes;
}

std::string Sha256Of(const void* data, std::size_t size) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(data, size, digest, &length, EVP_sha256(), nullptr) != 1)
        throw std::runtime_error("SHA-256 failed");
    return Hex(digest, length);
}

}  // namespace

std::string NewTicketId() {
    const auto bytes = RandomBytes<16>();
    return Hex(bytes.data(), bytes.size());
}

// Within the 30 bits the game draws its own runs' seeds from, so that a ranked run's seed is
// one the game itself could have drawn.
std::uint32_t NewRunSeed() {
    const auto bytes = RandomBytes<4>();
    // Each byte is widened to 32 unsigned bits before it is shifted, so the top one cannot land in
    // the sign bit of an int.
    const std::uint32_t bits = std::uint32_t{bytes[0]} | std::uint32_t{bytes[1]} << 8 |
                               std::uint32_t{bytes[2]} << 16 | std::uint32_t{bytes[3]} << 24;
    return bits & 0x3FFFFFFFu;
}

std::string Sha256Hex(std::string_view bytes) {
    return Sha256Of(bytes.data(), bytes.size());
}

std::string Sha256Hex(const std::vector<unsigned char>& bytes) {
    return Sha256Of(bytes.data(), bytes.size());
}

bool SameDigest(const std::string& a, const std::string& b) {
    // The sizes must match first: CRYPTO_memcmp reads a.size() bytes from both strings and would
    // run past the end of a shorter b.
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}
