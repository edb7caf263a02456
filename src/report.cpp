// SPDX-License-Identifier: MIT
#include "report.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "byteswap.hpp"

namespace {

// The headers' own test of the host's byte order agrees with the standard's.
static_assert(host_is_big_endian == (std::endian::native == std::endian::big));

// A value in eight lower-case hexadecimal digits, as %08x.
void put_hex(output &out, std::uint32_t value)
{
    std::array<char, 8> digits{};
    for (std::size_t i = 0; i < digits.size(); i++) {
        digits[i] = "0123456789abcdef"[(value >> (28 - 4 * i)) & 0xFU];
    }
    put(out, {digits.data(), digits.size()});
}

// A value in decimal, as %u; `width` pads it on the left with blanks, as %*u.
void put_decimal(output &out, std::uint32_t value, std::size_t width = 0)
{
    std::array<char, 10> digits{};
    const char *end = std::to_chars(digits.begin(), digits.end(), value).ptr;
    const auto size = static_cast<std::size_t>(end - digits.data());
    for (std::size_t pad = size; pad < width; pad++) {
        put(out, " ");
    }
    put(out, {digits.data(), size});
}

// One text or data slot. A slot holds a section only when its offset, address
// and size are all nonzero.
void put_slot(output &out, std::size_t index_width, std::uint32_t i, std::uint32_t offs, std::uint32_t addr,
              std::uint32_t size)
{
    put(out, " section[");
    put_decimal(out, i, index_width);
    put(out, "]\n");
    if (offs == 0 || addr == 0 || size == 0) {
        put(out, "  unused\n");
        return;
    }
    put(out, "  file offset = 0x");
    put_hex(out, big_to_host_uint32(offs));
    put(out, "\n  mem address = 0x");
    put_hex(out, big_to_host_uint32(addr));
    put(out, "\n  size = ");
    put_decimal(out, big_to_host_uint32(size));
    put(out, " bytes\n");
}

} // namespace

dol_hdr_t header_from_bytes(const unsigned char *bytes, std::size_t size)
{
    dol_hdr_t dol_hdr{};
    std::memcpy(&dol_hdr, bytes, std::min(size, sizeof dol_hdr));
    return dol_hdr;
}

void put_report(output &out, const char *filename, const dol_hdr_t &dol_hdr)
{
    put(out, "Filename: ");
    put(out, filename);
    put(out, "\n\n.text\n");
    for (std::uint32_t i = 0; i < dol_text_slots; i++) {
        put_slot(out, 1, i, dol_hdr.text_offs[i], dol_hdr.text_addr[i], dol_hdr.text_size[i]);
    }
    put(out, "\n.data\n");
    for (std::uint32_t i = 0; i < dol_data_slots; i++) {
        put_slot(out, 2, i, dol_hdr.data_offs[i], dol_hdr.data_addr[i], dol_hdr.data_size[i]);
    }

    put(out, "\n.bss\n mem address = 0x");
    put_hex(out, big_to_host_uint32(dol_hdr.bss_addr));
    put(out, "\n size = ");
    put_decimal(out, big_to_host_uint32(dol_hdr.bss_size));
    put(out, " bytes\n\nentry point\n mem address = 0x");
    put_hex(out, big_to_host_uint32(dol_hdr.entry_point));

    // Four words a line, each line led by a blank; the last line keeps its
    // trailing blank and has no line end.
    put(out, "\n\npadding\n");
    for (std::uint32_t i = 0; i < dol_padding_words; i++) {
        if (i % 4 == 0) {
            put(out, " ");
        }
        put_hex(out, big_to_host_uint32(dol_hdr.padding[i]));
        put(out, i % 4 == 3 ? "\n" : " ");
    }
}
