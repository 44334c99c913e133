/*
 * Walks the font's table directory once, refusing at the first value that does not fit and
 * otherwise noting which required tags turn up; what the tables contain is not examined.
 */
#include "assets/FontCheck.hpp"

#include <cstdint>
#include <cstring>

namespace {

constexpr std::size_t kHeaderSize = 12;
constexpr std::size_t kRecordSize = 16;
constexpr std::uint32_t kMaxTables = 256;  // real fonts carry a few dozen

// Bytes are stored high first. Widening each one before its shift keeps a top byte of 0x80 or more
// out of a signed int's sign bit.
std::uint32_t ReadU32(const unsigned char* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
           std::uint32_t{p[3]};
}

std::uint16_t ReadU16(const unsigned char* p) {
    return static_cast<std::uint16_t>((p[0] << 8) | p[1]);
}

bool KnownVersion(std::uint32_t version) {
    return version == 0x00010000u || version == 0x74727565u /* 'true' */ ||
           version == 0x4F54544Fu /* 'OTTO' */;
}

}  // namespace

bool FontFileLooksSound(const unsigned char* data, std::size_t size) {
    if (!data || size < kHeaderSize) return false;
    if (!KnownVersion(ReadU32(data))) return false;
    const std::uint32_t numTables = ReadU16(data + 4);
    if (numTables == 0 || numTables > kMaxTables) return false;
    // The loop below reads records with no bounds check of its own, so the whole directory must
    // fit first: 10 tables need 12 + 10 * 16 = 172 bytes.
    if (kHeaderSize + std::uint64_t{numTables} * kRecordSize > size) return false;

    bool cmap = false, head = false, hhea = false, hmtx = false, maxp = false;
    bool loca = false, glyf = false, cff = false;
    for (std::uint32_t i = 0; i < numTables; ++i) {
        const unsigned char* record = data + kHeaderSize + i * kRecordSize;
        // Held in 64 bits so the sum below cannot wrap: 0xFFFFFFF0 + 0x20 would be 0x10 in 32 bits
        // and pass.
        const std::uint64_t offset = ReadU32(record + 8);
        const std::uint64_t length = ReadU32(record + 12);
        if (offset + length > size) return false;
        const auto is = [record](const char* tag) { return std::memcmp(record, tag, 4) == 0; };
        cmap = cmap || is("cmap");
        head = head || is("head");
        hhea = hhea || is("hhea");
        hmtx = hmtx || is("hmtx");
        maxp = maxp || is("maxp");
        loca = loca || is("loca");
        glyf = glyf || is("glyf");
        cff = cff || is("CFF ");
    }
    return cmap && head && hhea && hmtx && maxp && ((loca && glyf) || cff);
}
