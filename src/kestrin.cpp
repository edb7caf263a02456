// kestrin: prints the header of a DOL executable.
#include <array>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <span>

#include <fcntl.h>
#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include "dol.hpp"
#include "report.hpp"

namespace {

#ifdef _WIN32
constexpr int read_only = O_RDONLY | O_BINARY; // the bytes as they are, never text
#else
constexpr int read_only = O_RDONLY;
#endif

// Ends the run. A report that could not be written is a failure, whatever
// came before it.
[[noreturn]] void finish(int status)
{
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
        std::fputs("Write error: standard output\n", stderr);
        status = 1;
    }
    std::exit(status);
}

// Reads from the start of the file until `buf` is full or the file ends: a
// pipe may hand the bytes over in pieces. Returns the count read, or -1 if a
// read fails.
long read_fully(int dol_fd, std::array<unsigned char, sizeof(dol_hdr_t)> &buf)
{
    std::size_t got = 0;
    while (got < buf.size()) {
        const auto n = read(dol_fd, &buf[got], static_cast<unsigned>(buf.size() - got));
        if (n == 0) {
            break;
        }
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return -1;
        }
        got += static_cast<std::size_t>(n);
    }
    return static_cast<long>(got);
}

} // namespace

int main(int argc, char **argv)
{
    const std::span<char *> args{argv, static_cast<std::size_t>(argc)};
    std::puts("Kestrin v. 0.01 by Brimwick\n");

    if (args.size() != 2) {
        // An empty argument vector reaches us as none at all or as one empty string.
        const char *name = !args.empty() && args[0][0] != '\0' ? args[0] : "kestrin";
        std::printf("Usage: %s [filename]\n", name);
        finish(1);
    }
    const char *path = args[1];

    const int dol_fd = open(path, read_only);
    if (dol_fd < 0) {
        std::printf("File not found: %s\n", path);
        finish(1);
    }
    std::array<unsigned char, sizeof(dol_hdr_t)> buf{};
    const long got = read_fully(dol_fd, buf);
    close(dol_fd);
    if (got < 0) {
        std::printf("Read error: %s\n", path);
        finish(1);
    }

    write_report(stdout, path, header_from_bytes(buf.data(), static_cast<std::size_t>(got)));
    finish(0);
}
