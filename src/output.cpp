// SPDX-License-Identifier: MIT
#include "output.hpp"

#include <algorithm>
#include <cerrno>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace {

#ifdef _WIN32
int write_some(int fd, const char *bytes, std::size_t size)
{
    // The count returned is an int, so the request is capped at 1 GiB; flush loops over what
    // remains.
    return _write(fd, bytes, static_cast<unsigned>(std::min<std::size_t>(size, 1U << 30)));
}
#else
ssize_t write_some(int fd, const char *bytes, std::size_t size) { return write(fd, bytes, size); }
#endif

// Writes out only when more bytes need room, so text that exactly fills the buffer waits for a
// later flush.
void put_bytes(output &out, std::string_view text)
{
    while (!text.empty()) {
        if (out.used == out.bytes.size()) {
            flush(out); // a failure stays in out.failed, for the run's end to report
        }
        const std::size_t n = std::min(text.size(), out.bytes.size() - out.used);
        std::copy_n(text.data(), n, out.bytes.data() + out.used);
        out.used += n;
        text.remove_prefix(n);
    }
}

} // namespace

void put_any(output &out, std::string_view text)
{
#ifdef _WIN32
    // "a\nb" is gathered as "a", CR LF, then "b" by the call after the loop.
    for (std::size_t end = text.find('\n'); end != std::string_view::npos; end = text.find('\n')) {
        put_bytes(out, text.substr(0, end));
        put_bytes(out, "\r\n");
        text.remove_prefix(end + 1);
    }
#endif
    put_bytes(out, text);
}

bool flush(output &out)
{
    std::size_t done = 0;
    // If 60 of 100 bytes are taken, the next pass offers the other 40. Once failed is set, later
    // calls write nothing and return false.
    while (!out.failed && done < out.used) {
        const auto n = write_some(out.fd, out.bytes.data() + done, out.used - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        // A write that takes nothing would do so again: retried, it would spin for ever.
        out.failed = n <= 0;
        done += out.failed ? 0 : static_cast<std::size_t>(n);
    }
    // Emptied even after a failure, dropping unwritten bytes: put_bytes needs the room to finish
    // its loop.
    out.used = 0;
    return !out.failed;
}
