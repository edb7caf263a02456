// SPDX-License-Identifier: MIT
// The header of a DOL executable, for C++: the record that dol.h declares for
// C and C++ alike, its size and field offsets proven there, and the
// byte-order helpers of byteswap.hpp.
#ifndef KESTRIN_DOL_HPP
#define KESTRIN_DOL_HPP

#include <type_traits>

#include "dol.h"

// A header is read by copying its bytes straight into the record.
static_assert(std::is_standard_layout_v<dol_hdr_t>);
static_assert(std::is_trivially_copyable_v<dol_hdr_t>);

#endif
