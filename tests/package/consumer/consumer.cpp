// SPDX-License-Identifier: MIT
// Prints a DOL file's entry point and how many text and data sections it has.
#include <kestrin/byteswap.hpp>
#include <kestrin/dol.hpp>

#include <bit>
#include <cstdint>
#include <cstdio>

// Loads one whole header record from the file given as the sole argument, leaving its words as
// stored; value_of turns one into a number for printing.
static std::uint32_t value_of(std::uint32_t word)
{
    return std::endian::native == std::endian::little ? swap_uint32(word) : word;
}

int main(int argc, char **argv)
{
    dol_hdr_t dol_hdr{};
    std::FILE *file = argc == 2 ? std::fopen(argv[1], "rb") : nullptr;
    // A file shorter than the record reads as 0 items, so it ends with status 1.
    if (file == nullptr || std::fread(&dol_hdr, sizeof dol_hdr, 1, file) != 1) {
        return 1;
    }
    std::fclose(file);
    int text = 0;
    int data = 0;
    for (int i = 0; i < dol_text_slots; i++) {
        // Zero is the same in both byte orders, so no swap is needed.
        text += dol_hdr.text_size[i] != 0;
    }
    for (int i = 0; i < dol_data_slots; i++) {
        data += dol_hdr.data_size[i] != 0;
    }
    std::printf("entry 0x%08x, %d text, %d data\n", static_cast<unsigned>(value_of(dol_hdr.entry_point)),
                text, data);
    return 0;
}
