/* SPDX-License-Identifier: MIT */
/* The installed record and byte-order helpers as a consumer sees them, the
 * same source built as C and as C++: each field's offset and size as the
 * README gives them, checked as this compiles, and each helper's result,
 * checked as it runs. */
#include <kestrin/dol.h>

#include <stdio.h>
#include <string.h>

/* Compiles only where `ok` holds. */
#define CHECK(what, ok) typedef char what[(ok) ? 1 : -1]
#define FIELD_SIZE(name) sizeof(((dol_hdr_t *)0)->name)
/* A word at `offset`; `count` words at `offset`. */
#define WORD(name, offset) CHECK(name##_is_a_word, offsetof(dol_hdr_t, name) == (offset) && FIELD_SIZE(name) == 4)
#define WORDS(name, offset, count)                                                                                   \
    CHECK(name##_are_words, offsetof(dol_hdr_t, name) == (offset) && FIELD_SIZE(name) == 4 * (count) &&             \
                                FIELD_SIZE(name[0]) == 4)

CHECK(header_is_256_bytes, sizeof(dol_hdr_t) == 256);
CHECK(slot_counts, dol_text_slots == 7 && dol_data_slots == 11 && dol_padding_words == 7);
WORDS(text_offs, 0x00, 7);
WORDS(data_offs, 0x1C, 11);
WORDS(text_addr, 0x48, 7);
WORDS(data_addr, 0x64, 11);
WORDS(text_size, 0x90, 7);
WORDS(data_size, 0xAC, 11);
WORD(bss_addr, 0xD8);
WORD(bss_size, 0xDC);
WORD(entry_point, 0xE0);
WORDS(padding, 0xE4, 7);

static int failed = 0;

static void expect(const char *helper, int ok)
{
    printf("%s: %s\n", ok ? "ok" : "FAIL", helper);
    failed |= !ok;
}

int main(void)
{
    /* A word as a header stores it, most significant byte first. */
    const unsigned char stored[4] = {0x12, 0x34, 0x56, 0x78};
    uint32_t word;
    memcpy(&word, stored, sizeof word);
    expect("big_to_host_uint32", big_to_host_uint32(word) == 0x12345678U);
    expect("swap_uint16", swap_uint16(0xA1B2U) == 0xB2A1U);
    expect("swap_uint32", swap_uint32(0xA1B2C3D4U) == 0xD4C3B2A1U);
    expect("swap_uint64", swap_uint64(UINT64_C(0xA1B2C3D4E5F60718)) == UINT64_C(0x1807F6E5D4C3B2A1));
    /* The signed ones reverse the two's complement bit pattern, sign bit and all. */
    expect("swap_int16", swap_int16((int16_t)0x80FF) == (int16_t)0xFF80);
    expect("swap_int32", swap_int32((int32_t)0x800000FFU) == (int32_t)0xFF000080U);
    expect("swap_int64",
           swap_int64((int64_t)UINT64_C(0x80000000000000FF)) == (int64_t)UINT64_C(0xFF00000000000080));
    return failed;
}
