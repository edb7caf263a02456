// SPDX-License-Identifier: MIT
// The header of a DOL executable: the first 256 bytes of the file.
//
// The record is laid out in memory exactly as the header is in the file, so a
// header is read by copying its bytes straight into the record. Every word
// keeps the file's byte order (big-endian); convert it when it is used.
#ifndef KESTRIN_DOL_HPP
#define KESTRIN_DOL_HPP

#include <cstddef>
#include <cstdint>
#include <type_traits>

inline constexpr int dol_text_slots = 7;    // text (code) section slots
inline constexpr int dol_data_slots = 11;   // data section slots
inline constexpr int dol_padding_words = 7; // closing words, to the end of the header

typedef struct dol_hdr {
    std::uint32_t text_offs[dol_text_slots]; // file offset of each text section
    std::uint32_t data_offs[dol_data_slots]; // file offset of each data section
    std::uint32_t text_addr[dol_text_slots]; // load address of each text section
    std::uint32_t data_addr[dol_data_slots]; // load address of each data section
    std::uint32_t text_size[dol_text_slots]; // byte count of each text section
    std::uint32_t data_size[dol_data_slots]; // byte count of each data section
    std::uint32_t bss_addr;                  // load address of the BSS area
    std::uint32_t bss_size;                  // byte count of the BSS area
    std::uint32_t entry_point;               // address at which execution starts
    std::uint32_t padding[dol_padding_words];
} dol_hdr_t;

static_assert(sizeof(dol_hdr_t) == 0x100);
static_assert(std::is_standard_layout_v<dol_hdr_t>);
static_assert(std::is_trivially_copyable_v<dol_hdr_t>);
static_assert(offsetof(dol_hdr_t, text_offs) == 0x00);
static_assert(offsetof(dol_hdr_t, data_offs) == 0x1C);
static_assert(offsetof(dol_hdr_t, text_addr) == 0x48);
static_assert(offsetof(dol_hdr_t, data_addr) == 0x64);
static_assert(offsetof(dol_hdr_t, text_size) == 0x90);
static_assert(offsetof(dol_hdr_t, data_size) == 0xAC);
static_assert(offsetof(dol_hdr_t, bss_addr) == 0xD8);
static_assert(offsetof(dol_hdr_t, bss_size) == 0xDC);
static_assert(offsetof(dol_hdr_t, entry_point) == 0xE0);
static_assert(offsetof(dol_hdr_t, padding) == 0xE4);

#endif
