// SPDX-License-Identifier: MIT
#include "core/cp1252.h"

#include <array>

namespace core {
namespace {

// 0x80-0x9F, where Windows-1252 differs from Latin-1.
constexpr std::array<char32_t, 32> kHigh{
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD,  // 88-8F
    0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178,  // 98-9F
};

// Writes one code point as one to three UTF-8 bytes. For example, U+00E9 takes the two-byte
// branch: 0xE9 >> 6 = 3 gives 0xC3, then 0xE9 & 0x3F = 0x29 gives 0xA9.
void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {  // every code point of the table lies below U+10000
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

}  // namespace

// Bytes outside 0x80-0x9F map to the code point of the same value, as in Latin-1. Bytes in that
// range take their code point from the table, where unassigned positions hold U+FFFD.
char32_t cp1252CodePoint(unsigned char byte) {
    if (byte >= 0x80 && byte <= 0x9F) return kHigh[byte - 0x80u];
    return byte;
}

std::string cp1252ToUtf8(std::string_view text) {
    std::string out;
    // Reserves a quarter more than the input length for multi-byte output. Text with many high
    // bytes still grows past this.
    out.reserve(text.size() + text.size() / 4);
    // The cast to unsigned char keeps bytes at 0x80 and above from turning negative where char is
    // signed.
    for (char c : text) appendUtf8(out, cp1252CodePoint(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace core
