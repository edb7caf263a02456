// SPDX-License-Identifier: MIT
// Prints a DOL file's entry point and how many text and data sections it has.
#include <kestrin/byteswap.hpp>
#include <kestrin/dol.hpp>

#include <cstdint>
#include <cstdio>

// A slot holds a section only when its offset, address and size are all nonzero.
static bool used(std::uint32_t offs, std::uint32_t addr, std::uint32_t size)
{
    return offs != 0 && addr != 0 && size != 0;
}

int main(int argc, char **argv)
{
    dol_hdr_t dol_hdr{};
    std::FILE *file = argc == 2 ? std::fopen(argv[1], "rb") : nullptr;
    if (file == nullptr || std::fread(&dol_hdr, sizeof dol_hdr, 1, file) != 1) {
        return 1;
    }
    std::fclose(file);
    int text = 0;
    int data = 0;
    for (int i = 0; i < dol_text_slots; i++) {
        text += used(dol_hdr.text_offs[i], dol_hdr.text_addr[i], dol_hdr.text_size[i]);
    }
    for (int i = 0; i < dol_data_slots; i++) {
        data += used(dol_hdr.data_offs[i], dol_hdr.data_addr[i], dol_hdr.data_size[i]);
    }
    std::printf("entry 0x%08x, %d text, %d data\n",
                static_cast<unsigned>(big_to_host_uint32(dol_hdr.entry_point)), text, data);
    return 0;
}
