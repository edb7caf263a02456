// SPDX-License-Identifier: MIT
// The byte-order helpers, each over a table of values and their results.
#include <gtest/gtest.h>

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "byteswap.hpp"

namespace {

// Runs each byte-swapping helper over a table of pairs, then reads stored big-endian words through
// big_to_host_uint32. Every table goes to check, which tries both directions, so one row covers a
// value and its swapped form. The signed 32- and 64-bit helpers are also held to the bit patterns
// of the unsigned ones. Nothing is shared between the tests, so they can run in any order.
template <typename T> struct swap_case {
    T val;
    T swapped;
};

// A failed row is recorded and the loop goes on, so one run shows every row that is wrong, each
// under its own trace.
template <typename T> void check(T (*swap)(T), const std::vector<swap_case<T>> &table)
{
    for (const auto &[val, swapped] : table) {
        // The unary plus promotes a narrow integer to int, so even a character-sized T would be
        // traced as a number.
        SCOPED_TRACE(testing::Message() << "val = " << +val);
        EXPECT_EQ(swap(val), swapped);
        EXPECT_EQ(swap(swapped), val); // twice gives back the argument
    }
}

TEST(byteswap, uint16)
{
    // 0x0000 and 0x7777 read the same either way; 0x8001, with only its two end bits set, becomes
    // 0x0180.
    check<std::uint16_t>(swap_uint16, {
                                          {0x0000, 0x0000},
                                          {0x7777, 0x7777},
                                          {0x1234, 0x3412},
                                          {0x00FF, 0xFF00},
                                          {0x8001, 0x0180},
                                      });
}

// The sign of the result is that of the low byte's top bit, not of `val`.
TEST(byteswap, int16)
{
    // -0x7F01 is the bit pattern 0x80FF; swapped it is 0xFF80, which as a signed value is -0x0080.
    check<std::int16_t>(swap_int16, {
                                        {0, 0},
                                        {-1, -1},
                                        {0x1234, 0x3412},
                                        {0x0080, -0x8000},
                                        {0x00FF, -0x0100},
                                        {-0x8000, 0x0080},
                                        {-0x0100, 0x00FF},
                                        {-0x7F01, -0x0080},
                                    });
}

TEST(byteswap, uint32)
{
    // In 0x12345678 each byte differs, so a byte sent to the wrong place shows.
    check<std::uint32_t>(swap_uint32, {
                                          {0x00000000, 0x00000000},
                                          {0xA5A5A5A5, 0xA5A5A5A5},
                                          {0x12345678, 0x78563412},
                                          {0x000000FF, 0xFF000000},
                                          {0x80000001, 0x01000080},
                                          {0x80003100, 0x00310080},
                                      });
}

// No copy of the sign bit leaks into the result.
TEST(byteswap, int32)
{
    // Hexadecimal literals above 0x7FFFFFFF are unsigned, and braces refuse to narrow them, hence
    // the casts. -0x0000FF01 is the pattern 0xFFFF00FF, which swaps to 0xFF00FFFF.
    check<std::int32_t>(swap_int32, {
                                        {0, 0},
                                        {-1, -1},
                                        {0x12345678, 0x78563412},
                                        {-0x7FFFFFFF - 1, 0x00000080},
                                        {-0x0000FF01, static_cast<std::int32_t>(0xFF00FFFFU)},
                                        {static_cast<std::int32_t>(0x80003100U), 0x00310080},
                                        {0x000000FF, static_cast<std::int32_t>(0xFF000000U)},
                                    });
}

TEST(byteswap, int32_matches_uint32_bits)
{
    // All four patterns have the top bit set, so a right shift that copied the sign would make the
    // two helpers differ.
    for (const std::uint32_t bits : {0x80000000U, 0xFFFFFF00U, 0x8000FF01U, 0xDEADBEEFU}) {
        EXPECT_EQ(static_cast<std::uint32_t>(swap_int32(static_cast<std::int32_t>(bits))), swap_uint32(bits));
    }
}

TEST(byteswap, uint64)
{
    check<std::uint64_t>(swap_uint64, {
                                          {0x0000000000000000, 0x0000000000000000},
                                          {0x3C3C3C3C3C3C3C3C, 0x3C3C3C3C3C3C3C3C},
                                          {0x0123456789ABCDEF, 0xEFCDAB8967452301},
                                          {0x00000000000000FF, 0xFF00000000000000},
                                          {0x8000000000000001, 0x0100000000000080},
                                      });
}

TEST(byteswap, int64)
{
    // -2 is seven bytes of 0xFF and a last one of 0xFE; the swap moves that 0xFE to the top.
    check<std::int64_t>(swap_int64, {
                                        {0, 0},
                                        {-1, -1},
                                        {0x0123456789ABCDEF, static_cast<std::int64_t>(0xEFCDAB8967452301U)},
                                        {INT64_MIN, 0x0000000000000080},
                                        {0x00000000000000FF, static_cast<std::int64_t>(0xFF00000000000000U)},
                                        {-2, static_cast<std::int64_t>(0xFEFFFFFFFFFFFFFFU)},
                                    });
    // Each of these has its top bit set too, so each is negative once cast to the signed type.
    for (const std::uint64_t bits : {0x8000000000000000U, 0xFFFFFFFF00000000U, 0xDEADBEEF01234567U}) {
        EXPECT_EQ(static_cast<std::uint64_t>(swap_int64(static_cast<std::int64_t>(bits))), swap_uint64(bits));
    }
}

// A word as a DOL file stores it, most significant byte first, read into
// memory as the header record is: its value on this host, little- or
// big-endian, from any offset in a buffer (an unaligned one too).
TEST(big_to_host, stored_words_read_as_their_values)
{
    static_assert(host_is_big_endian == (std::endian::native == std::endian::big));
    const unsigned char stored[] = {0x00, 0x12, 0x34, 0x56, 0x78, 0x80, 0x00, 0x31, 0x00, 0xFF};
    // Offsets count from the start of `stored`: 5 picks 80 00 31 00, and 6 is the last at which
    // four bytes still fit in the ten.
    const std::vector<std::pair<std::size_t, std::uint32_t>> table = {
        {1, 0x12345678}, {2, 0x34567880}, {4, 0x78800031}, {5, 0x80003100}, {6, 0x003100FF}};
    for (const auto &[at, value] : table) {
        SCOPED_TRACE(testing::Message() << "at byte " << at);
        std::uint32_t word = 0;
        // Copied rather than read through a cast pointer, which would be undefined at an unaligned
        // offset. On a little-endian host the bytes 12 34 56 78 load as 0x78563412 before the
        // helper turns them round.
        std::memcpy(&word, &stored[at], sizeof word);
        EXPECT_EQ(big_to_host_uint32(word), value);
    }
}

} // namespace
