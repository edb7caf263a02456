// SPDX-License-Identifier: MIT
// The header report: what the tool prints for a DOL file's header.
#ifndef KESTRIN_REPORT_HPP
#define KESTRIN_REPORT_HPP

#include <cstddef>

#include "dol.hpp"
#include "output.hpp"

// The record for a file whose first `size` bytes are `bytes`. A file shorter
// than a header leaves the rest of the record zero; bytes past it are ignored.
[[nodiscard]] dol_hdr_t header_from_bytes(const unsigned char *bytes, std::size_t size);

// Adds the report of `dol_hdr`, read from the file named `filename`, to `out`.
void put_report(output &out, const char *filename, const dol_hdr_t &dol_hdr);

#endif
