// SPDX-License-Identifier: MIT
#include "report.hpp"

#include <algorithm>
#include <bit>
#include <cinttypes>
#include <cstdint>
#include <cstring>

#include "byteswap.hpp"

namespace {

// The headers' own test of the host's byte order agrees with the standard's.
static_assert(host_is_big_endian == (std::endian::native == std::endian::big));

// One text or data slot. A slot holds a section only when its offset, address
// and size are all nonzero.
void write_slot(std::FILE *out, int index_width, int i, std::uint32_t offs, std::uint32_t addr,
                std::uint32_t size)
{
    std::fprintf(out, " section[%*d]\n", index_width, i);
    if (offs == 0 || addr == 0 || size == 0) {
        std::fputs("  unused\n", out);
        return;
    }
    std::fprintf(out, "  file offset = 0x%08" PRIx32 "\n", big_to_host_uint32(offs));
    std::fprintf(out, "  mem address = 0x%08" PRIx32 "\n", big_to_host_uint32(addr));
    std::fprintf(out, "  size = %" PRIu32 " bytes\n", big_to_host_uint32(size));
}

} // namespace

dol_hdr_t header_from_bytes(const unsigned char *bytes, std::size_t size)
{
    dol_hdr_t dol_hdr{};
    std::memcpy(&dol_hdr, bytes, std::min(size, sizeof dol_hdr));
    return dol_hdr;
}

void write_report(std::FILE *out, const char *filename, const dol_hdr_t &dol_hdr)
{
    std::fprintf(out, "Filename: %s\n", filename);

    std::fputs("\n.text\n", out);
    for (int i = 0; i < dol_text_slots; i++) {
        write_slot(out, 1, i, dol_hdr.text_offs[i], dol_hdr.text_addr[i], dol_hdr.text_size[i]);
    }
    std::fputs("\n.data\n", out);
    for (int i = 0; i < dol_data_slots; i++) {
        write_slot(out, 2, i, dol_hdr.data_offs[i], dol_hdr.data_addr[i], dol_hdr.data_size[i]);
    }

    std::fputs("\n.bss\n", out);
    std::fprintf(out, " mem address = 0x%08" PRIx32 "\n", big_to_host_uint32(dol_hdr.bss_addr));
    std::fprintf(out, " size = %" PRIu32 " bytes\n", big_to_host_uint32(dol_hdr.bss_size));

    std::fputs("\nentry point\n", out);
    std::fprintf(out, " mem address = 0x%08" PRIx32 "\n", big_to_host_uint32(dol_hdr.entry_point));

    // Four words a line, each line led by a blank; the last line keeps its
    // trailing blank and has no line end.
    std::fputs("\npadding\n", out);
    for (int i = 0; i < dol_padding_words; i++) {
        if (i % 4 == 0) {
            std::fputc(' ', out);
        }
        std::fprintf(out, "%08" PRIx32, big_to_host_uint32(dol_hdr.padding[i]));
        std::fputc(i % 4 == 3 ? '\n' : ' ', out);
    }
}
