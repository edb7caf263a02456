// SPDX-License-Identifier: MIT
// The installed C++ helpers as a consumer's constant expressions: this
// compiles only where each is constexpr and gives its documented result.
#include <kestrin/byteswap.hpp>
#include <kestrin/dol.hpp>

#include <cstdint>

static_assert(swap_uint16(0xA1B2U) == 0xB2A1U);
static_assert(swap_uint32(0xA1B2C3D4U) == 0xD4C3B2A1U);
static_assert(swap_uint64(0xA1B2C3D4E5F60718ULL) == 0x1807F6E5D4C3B2A1ULL);
static_assert(swap_int16(static_cast<std::int16_t>(0x80FF)) == static_cast<std::int16_t>(0xFF80));
static_assert(swap_int32(static_cast<std::int32_t>(0x800000FFU)) == static_cast<std::int32_t>(0xFF000080U));
static_assert(swap_int64(static_cast<std::int64_t>(0x80000000000000FFULL)) ==
              static_cast<std::int64_t>(0xFF00000000000080ULL));
static_assert(big_to_host_uint32(host_is_big_endian ? 0x12345678U : 0x78563412U) == 0x12345678U);
static_assert(sizeof(dol_hdr_t) == 256);

int main()
{
    return 0;
}
