/* SPDX-License-Identifier: MIT */
/* The header of a DOL executable, the first 256 bytes of the file, for C99
 * and later and for C++17 and later alike: the one declaration of the record.
 *
 * The record is laid out in memory exactly as the header is in the file, so
 * a header is read by copying its bytes straight into the record. Every word
 * keeps the file's byte order (big-endian); big_to_host_uint32() gives its
 * value on this host. In C++ the byte-order helpers are byteswap.hpp's,
 * constexpr; in C they are the static inline functions below, by the same
 * names and with the same results. */
#ifndef KESTRIN_DOL_H
#define KESTRIN_DOL_H

#include <stddef.h>
#include <stdint.h>

enum {
    dol_text_slots = 7,   /* text (code) section slots */
    dol_data_slots = 11,  /* data section slots */
    dol_padding_words = 7 /* closing words, to the end of the header */
};

typedef struct dol_hdr {
    uint32_t text_offs[dol_text_slots]; /* file offset of each text section */
    uint32_t data_offs[dol_data_slots]; /* file offset of each data section */
    uint32_t text_addr[dol_text_slots]; /* load address of each text section */
    uint32_t data_addr[dol_data_slots]; /* load address of each data section */
    uint32_t text_size[dol_text_slots]; /* byte count of each text section */
    uint32_t data_size[dol_data_slots]; /* byte count of each data section */
    uint32_t bss_addr;                  /* load address of the BSS area */
    uint32_t bss_size;                  /* byte count of the BSS area */
    uint32_t entry_point;               /* address at which execution starts */
    uint32_t padding[dol_padding_words];
} dol_hdr_t;

/* The layout, proven by the compiler where the language can say it: C++ and
 * C11, whose <assert.h> names _Static_assert static_assert; not C99. */
#if defined(__cplusplus) || (defined(__STDC_VERSION__) && __STDC_VERSION__ >= 201112L)
#ifndef __cplusplus
#include <assert.h>
#endif
static_assert(sizeof(dol_hdr_t) == 0x100, "the header is 256 bytes");
static_assert(offsetof(dol_hdr_t, text_offs) == 0x00, "text_offs at 0x00");
static_assert(offsetof(dol_hdr_t, data_offs) == 0x1C, "data_offs at 0x1C");
static_assert(offsetof(dol_hdr_t, text_addr) == 0x48, "text_addr at 0x48");
static_assert(offsetof(dol_hdr_t, data_addr) == 0x64, "data_addr at 0x64");
static_assert(offsetof(dol_hdr_t, text_size) == 0x90, "text_size at 0x90");
static_assert(offsetof(dol_hdr_t, data_size) == 0xAC, "data_size at 0xAC");
static_assert(offsetof(dol_hdr_t, bss_addr) == 0xD8, "bss_addr at 0xD8");
static_assert(offsetof(dol_hdr_t, bss_size) == 0xDC, "bss_size at 0xDC");
static_assert(offsetof(dol_hdr_t, entry_point) == 0xE0, "entry_point at 0xE0");
static_assert(offsetof(dol_hdr_t, padding) == 0xE4, "padding at 0xE4");
#endif

#ifdef __cplusplus
#include "byteswap.hpp"
#else
/* Each swap_ helper reverses the bytes of its argument unconditionally; the
 * signed ones reverse the two's complement bit pattern. */
static inline uint16_t swap_uint16(uint16_t val)
{
    return (uint16_t)((unsigned)val << 8 | (unsigned)val >> 8);
}

static inline uint32_t swap_uint32(uint32_t val)
{
    val = ((val << 8) & 0xFF00FF00U) | ((val >> 8) & 0x00FF00FFU);
    return (val << 16) | (val >> 16);
}

static inline uint64_t swap_uint64(uint64_t val)
{
    val = ((val << 8) & 0xFF00FF00FF00FF00ULL) | ((val >> 8) & 0x00FF00FF00FF00FFULL);
    val = ((val << 16) & 0xFFFF0000FFFF0000ULL) | ((val >> 16) & 0x0000FFFF0000FFFFULL);
    return (val << 32) | (val >> 32);
}

static inline int16_t swap_int16(int16_t val) { return (int16_t)swap_uint16((uint16_t)val); }

static inline int32_t swap_int32(int32_t val) { return (int32_t)swap_uint32((uint32_t)val); }

static inline int64_t swap_int64(int64_t val) { return (int64_t)swap_uint64((uint64_t)val); }

/* The value on this host of a word stored big-endian, as every word of a
 * dol_hdr_t is. GCC and Clang say the host's byte order in __BYTE_ORDER__;
 * MSVC builds for little-endian hosts only. */
static inline uint32_t big_to_host_uint32(uint32_t val)
{
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    return val;
#else
    return swap_uint32(val);
#endif
}
#endif

#endif
