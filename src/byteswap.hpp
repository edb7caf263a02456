// SPDX-License-Identifier: MIT
// Byte-order reversal for 16-, 32- and 64-bit integers, and the host value of
// a big-endian word.
//
// Each swap_ helper reverses the bytes of its argument unconditionally,
// whatever the host's byte order: the least significant byte becomes the most
// significant. The signed helpers give the same bit pattern as the unsigned
// ones.
#ifndef KESTRIN_BYTESWAP_HPP
#define KESTRIN_BYTESWAP_HPP

#include <cstdint>

[[nodiscard]] constexpr std::uint16_t swap_uint16(std::uint16_t val)
{
    return static_cast<std::uint16_t>((val << 8) | (val >> 8));
}

[[nodiscard]] constexpr std::uint32_t swap_uint32(std::uint32_t val)
{
    val = ((val << 8) & 0xFF00FF00U) | ((val >> 8) & 0x00FF00FFU);
    return (val << 16) | (val >> 16);
}

[[nodiscard]] constexpr std::uint64_t swap_uint64(std::uint64_t val)
{
    val = ((val << 8) & 0xFF00FF00FF00FF00ULL) | ((val >> 8) & 0x00FF00FF00FF00FFULL);
    val = ((val << 16) & 0xFFFF0000FFFF0000ULL) | ((val >> 16) & 0x0000FFFF0000FFFFULL);
    return (val << 32) | (val >> 32);
}

// Signed values are reversed as their two's complement bit patterns, so no
// copy of the sign bit can enter the result.
[[nodiscard]] constexpr std::int16_t swap_int16(std::int16_t val)
{
    return static_cast<std::int16_t>(swap_uint16(static_cast<std::uint16_t>(val)));
}

[[nodiscard]] constexpr std::int32_t swap_int32(std::int32_t val)
{
    return static_cast<std::int32_t>(swap_uint32(static_cast<std::uint32_t>(val)));
}

[[nodiscard]] constexpr std::int64_t swap_int64(std::int64_t val)
{
    return static_cast<std::int64_t>(swap_uint64(static_cast<std::uint64_t>(val)));
}

// Whether this host stores a word's most significant byte first. GCC and
// Clang say so in __BYTE_ORDER__; MSVC builds for little-endian hosts only.
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
inline constexpr bool host_is_big_endian = true;
#else
inline constexpr bool host_is_big_endian = false;
#endif

// The value on this host of a word stored big-endian, as every word of a
// dol_hdr_t is: big_to_host_uint32(dol_hdr.entry_point) is the entry point.
[[nodiscard]] constexpr std::uint32_t big_to_host_uint32(std::uint32_t val)
{
    if constexpr (host_is_big_endian) {
        return val;
    } else {
        return swap_uint32(val);
    }
}

static_assert(swap_uint16(0x1234U) == 0x3412U);
static_assert(swap_uint32(0x12345678U) == 0x78563412U);
static_assert(swap_uint64(0x0123456789ABCDEFULL) == 0xEFCDAB8967452301ULL);

#endif
