/* SPDX-License-Identifier: MIT */
/* The yardstick for kestrin's cost: the same report from the plainest C
 * program, read in one call and printed with printf. bench/run checks that
 * its output matches kestrin's before comparing the two. */
#include <fcntl.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

static uint32_t be(uint32_t v)
{
    v = ((v << 8) & 0xFF00FF00u) | ((v >> 8) & 0x00FF00FFu);
    return (v << 16) | (v >> 16);
}

static void slot(const char *index, int i, uint32_t offs, uint32_t addr, uint32_t size)
{
    printf(index, i);
    if (offs && addr && size) {
        printf("  file offset = 0x%.8x\n  mem address = 0x%.8x\n  size = %u bytes\n", be(offs), be(addr),
               be(size));
    } else {
        puts("  unused");
    }
}

int main(int argc, char **argv)
{
    uint32_t h[64] = {0};
    puts("Kestrin v. 0.01 by Brimwick\n");
    if (argc != 2) {
        printf("Usage: %s [filename]\n", argv[0]);
        exit(1);
    }
    int fd = open(argv[1], O_RDONLY);
    if (fd < 0) {
        printf("File not found: %s\n", argv[1]);
        exit(1);
    }
    if (read(fd, h, sizeof h) < 0) {
        exit(1);
    }
    printf("Filename: %s\n\n.text\n", argv[1]);
    for (int i = 0; i < 7; i++) {
        slot(" section[%d]\n", i, h[i], h[18 + i], h[36 + i]);
    }
    puts("\n.data");
    for (int i = 0; i < 11; i++) {
        slot(" section[%2d]\n", i, h[7 + i], h[25 + i], h[43 + i]);
    }
    printf("\n.bss\n mem address = 0x%.8x\n size = %u bytes\n", be(h[54]), be(h[55]));
    printf("\nentry point\n mem address = 0x%.8x\n\npadding\n", be(h[56]));
    printf(" %.8x %.8x %.8x %.8x\n %.8x %.8x %.8x ", be(h[57]), be(h[58]), be(h[59]), be(h[60]), be(h[61]),
           be(h[62]), be(h[63]));
    close(fd);
    exit(0);
}
