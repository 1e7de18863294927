// Reading and writing field list files.
#include "printing/core/PatternField.h"

#include <algorithm>

namespace zeznik::printing {

namespace {

// Reads a little-endian 32-bit value. Each byte goes through uint8 first so that a byte of 0x80 or
// more is not sign-extended. For example, bytes 10 27 00 00 (hex) give 10000.
std::int32_t ReadInt32(const char* p) {
    const auto b = [p](int i) { return static_cast<std::uint32_t>(static_cast<std::uint8_t>(p[i])); };
    return static_cast<std::int32_t>(b(0) | (b(1) << 8) | (b(2) << 16) | (b(3) << 24));
}

// The inverse of ReadInt32, lowest byte first, so -1 is written as four FF bytes.
void WriteInt32(char* p, std::int32_t value) {
    const auto v = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<char>((v >> (8 * i)) & 0xFFu);
}

}  // namespace

// Each record is kPatternFieldSize bytes. Byte 0 holds the name's length and the name follows from
// byte 1. x, y, fontSize and pitch are at 512, 516, 520 and 524, then style, rightAlign and kind
// are single bytes at 528–530.
std::vector<PatternField> ReadPatternFields(std::string_view bytes) {
    std::vector<PatternField> fields;
    // Integer division drops a trailing partial record, so an input shorter than one record gives
    // an empty list.
    const std::size_t count = bytes.size() / kPatternFieldSize;
    fields.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const char* record = bytes.data() + i * kPatternFieldSize;
        PatternField field;
        const auto length = static_cast<std::uint8_t>(record[0]);
        field.name.assign(record + 1, length);
        field.x = ReadInt32(record + 512);
        field.y = ReadInt32(record + 516);
        field.fontSize = ReadInt32(record + 520);
        field.pitch = ReadInt32(record + 524);
        field.style = static_cast<std::uint8_t>(record[528]);
        field.rightAlign = static_cast<std::uint8_t>(record[529]);
        field.kind = static_cast<std::uint8_t>(record[530]);
        fields.push_back(std::move(field));
    }
    return fields;
}

std::string WritePatternFields(const std::vector<PatternField>& fields) {
    // The buffer is zero-filled, so name bytes past the length and all unused bytes of each record
    // are written as zeros.
    std::string bytes(fields.size() * kPatternFieldSize, '\0');
    for (std::size_t i = 0; i < fields.size(); ++i) {
        char* record = bytes.data() + i * kPatternFieldSize;
        const PatternField& field = fields[i];
        // The length must fit its single byte, so names longer than 255 bytes are cut to their
        // first 255 bytes.
        const std::size_t length = std::min<std::size_t>(field.name.size(), 255);
        record[0] = static_cast<char>(length);
        std::copy_n(field.name.data(), length, record + 1);
        WriteInt32(record + 512, field.x);
        WriteInt32(record + 516, field.y);
        WriteInt32(record + 520, field.fontSize);
        WriteInt32(record + 524, field.pitch);
        record[528] = static_cast<char>(field.style);
        record[529] = static_cast<char>(field.rightAlign);
        record[530] = static_cast<char>(field.kind);
    }
    return bytes;
}

}  // namespace zeznik::printing
