// SPDX-License-Identifier: MIT
// Text bound for a descriptor, gathered in one buffer so that it leaves in
// one write, whatever the C library would do with its own streams. Only text
// longer than the buffer takes more writes.
#ifndef KESTRIN_OUTPUT_HPP
#define KESTRIN_OUTPUT_HPP

#include <array>
#include <cstddef>
#include <cstring>
#include <string_view>

// NOLINTNEXTLINE(cppcoreguidelines-pro-type-member-init): bytes are filled before they are read
struct output {
    int fd = -1;
    bool failed = false; // a write failed: nothing more is written
    std::size_t used = 0;
    // The same size on every host: the report of any header (about 2 KiB at
    // most) with a name of PATH_MAX (4,096) bytes, CR LF line ends included, fits.
    std::array<char, 8192> bytes;
};

// Adds `text`, writing the buffer out whenever it is full; on Windows each
// line end becomes CR LF, as a console program's does.
void put_any(output &out, std::string_view text);

// Adds `text`: put_any, with text that fits copied straight in, here, where
// the compiler sees the length of a literal.
inline void put(output &out, std::string_view text)
{
#ifndef _WIN32
    if (text.size() <= out.bytes.size() - out.used) {
        std::memcpy(out.bytes.data() + out.used, text.data(), text.size());
        out.used += text.size();
        return;
    }
#endif
    put_any(out, text);
}

// Writes out what is gathered. A short write goes on where it stopped; a
// write that fails or takes nothing is an error, after which nothing more is
// written. False if this or any earlier write failed.
bool flush(output &out);

#endif
