/* SPDX-License-Identifier: MIT */
/* The floor for kestrin's cost: the same report from the least a C program
 * can do, formatted by hand into one buffer and written with one write(2).
 * bench/run checks that its output matches kestrin's before comparing them,
 * and gives it the version as a string literal, -DKESTRIN_VERSION. */
#include <fcntl.h>
#include <stdint.h>
#include <string.h>
#include <unistd.h>

static char *put(char *p, const char *s)
{
    size_t n = strlen(s);
    memcpy(p, s, n);
    return p + n;
}

static char *hex(char *p, uint32_t v)
{
    for (int shift = 28; shift >= 0; shift -= 4) {
        *p++ = "0123456789abcdef"[(v >> shift) & 0xF];
    }
    return p;
}

static char *dec(char *p, uint32_t v)
{
    char digits[10];
    int n = 0;
    do {
        digits[n++] = (char)('0' + v % 10);
        v /= 10;
    } while (v != 0);
    while (n > 0) {
        *p++ = digits[--n];
    }
    return p;
}

static const unsigned char *h;

static uint32_t word(int i)
{
    const unsigned char *b = h + 4 * i;
    return (uint32_t)b[0] << 24 | (uint32_t)b[1] << 16 | (uint32_t)b[2] << 8 | b[3];
}

/* `width` 2 puts a blank before a one-digit index. */
static char *slot(char *p, int i, int width, int offs, int addr, int size)
{
    p = put(p, " section[");
    if (width == 2 && i < 10) {
        *p++ = ' ';
    }
    p = dec(p, (uint32_t)i);
    p = put(p, "]\n");
    if (word(offs) == 0 || word(addr) == 0 || word(size) == 0) {
        return put(p, "  unused\n");
    }
    p = hex(put(p, "  file offset = 0x"), word(offs));
    p = hex(put(p, "\n  mem address = 0x"), word(addr));
    p = dec(put(p, "\n  size = "), word(size));
    return put(p, " bytes\n");
}

int main(int argc, char **argv)
{
    static unsigned char header[256];
    static char out[8192];
    if (argc != 2 || strlen(argv[1]) > 1024) {
        return 1;
    }
    int fd = open(argv[1], O_RDONLY);
    if (fd < 0 || read(fd, header, sizeof header) < 0) {
        return 1;
    }
    close(fd);
    h = header;

    char *p = put(out, "Kestrin v. " KESTRIN_VERSION " by Brimwick\n\nFilename: ");
    p = put(put(p, argv[1]), "\n\n.text\n");
    for (int i = 0; i < 7; i++) {
        p = slot(p, i, 1, i, 18 + i, 36 + i);
    }
    p = put(p, "\n.data\n");
    for (int i = 0; i < 11; i++) {
        p = slot(p, i, 2, 7 + i, 25 + i, 43 + i);
    }
    p = hex(put(p, "\n.bss\n mem address = 0x"), word(54));
    p = dec(put(p, "\n size = "), word(55));
    p = hex(put(p, " bytes\n\nentry point\n mem address = 0x"), word(56));
    p = put(p, "\n\npadding\n");
    for (int i = 0; i < 7; i++) {
        if (i % 4 == 0) {
            *p++ = ' ';
        }
        p = hex(p, word(57 + i));
        *p++ = i % 4 == 3 ? '\n' : ' ';
    }
    return write(1, out, (size_t)(p - out)) == p - out ? 0 : 1;
}
