/* SPDX-License-Identifier: MIT */
/* Prints a DOL file's entry point and how many text and data sections it
 * has: the C++ consumer's program, in C. */
#include <kestrin/dol.h>

#include <stdio.h>

/* A slot holds a section only when its offset, address and size are all nonzero. */
static int used(uint32_t offs, uint32_t addr, uint32_t size) { return offs != 0 && addr != 0 && size != 0; }

int main(int argc, char **argv)
{
    dol_hdr_t dol_hdr;
    FILE *file = argc == 2 ? fopen(argv[1], "rb") : NULL;
    if (file == NULL || fread(&dol_hdr, sizeof dol_hdr, 1, file) != 1) {
        return 1;
    }
    fclose(file);
    int text = 0;
    int data = 0;
    for (int i = 0; i < dol_text_slots; i++) {
        text += used(dol_hdr.text_offs[i], dol_hdr.text_addr[i], dol_hdr.text_size[i]);
    }
    for (int i = 0; i < dol_data_slots; i++) {
        data += used(dol_hdr.data_offs[i], dol_hdr.data_addr[i], dol_hdr.data_size[i]);
    }
    printf("entry 0x%08lx, %d text, %d data\n", (unsigned long)big_to_host_uint32(dol_hdr.entry_point), text,
           data);
    return 0;
}
