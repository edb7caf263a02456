// SPDX-License-Identifier: MIT
// kestrin: prints the header of a DOL executable.
#include <array>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <span>

#include <fcntl.h>
#ifdef _WIN32
#include <algorithm>
#include <cstdint>
#include <io.h>
#include <iterator>
#include <string>
#include <vector>
#include <windows.h>
#else
#include <unistd.h>
#endif

#include "dol.hpp"
#include "output.hpp"
#include "report.hpp"

namespace {

#ifdef _WIN32
// Windows hands the command line over as UTF-16. The file is opened by its
// name exactly as given; names are printed in UTF-8, where one that is not
// valid UTF-16 (a lone surrogate, which NTFS allows) shows U+FFFD.
using native_char = wchar_t;

std::string to_utf8(const wchar_t *wide)
{
    const int size = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
    std::string utf8(size > 0 ? static_cast<std::size_t>(size) : 1U, '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide, -1, utf8.data(), size, nullptr, nullptr);
    utf8.pop_back(); // the terminating zero, which std::string keeps itself
    return utf8;
}

// A directory opens too, as it does elsewhere, and then fails to read.
int open_read_only(const wchar_t *path)
{
    const HANDLE file =
        CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return -1;
    }
    // The bytes as they are, never text.
    const int fd = _open_osfhandle(reinterpret_cast<std::intptr_t>(file), _O_RDONLY | _O_BINARY);
    if (fd < 0) {
        CloseHandle(file);
    }
    return fd;
}

int read_some(int fd, unsigned char *buf, std::size_t size)
{
    return _read(fd, buf, static_cast<unsigned>(size));
}

int close_file(int fd) { return _close(fd); }
#else
using native_char = char;

// Files of 2 GiB and more open on 32-bit hosts too.
static_assert(sizeof(off_t) >= 8, "file offsets are 32-bit: build with _FILE_OFFSET_BITS=64");

int open_read_only(const char *path) { return open(path, O_RDONLY); }

ssize_t read_some(int fd, unsigned char *buf, std::size_t size) { return read(fd, buf, size); }

int close_file(int fd) { return close(fd); }
#endif

// Ends the run, once what is gathered in `out` is written. A report that
// could not be written is a failure, whatever came before it; on NFS, FUSE or
// a full quota the error may come only when the file is closed, so standard
// output is closed here and checked too.
[[noreturn]] void finish(output &out, int status)
{
    const bool written = flush(out);
    if (close_file(out.fd) != 0 || !written) {
        std::fputs("Write error: standard output\n", stderr);
        status = 1;
    }
    std::exit(status);
}

// Ends the run with a one-line message that names `name`.
[[noreturn]] void fail(output &out, const char *before, const char *name, const char *after)
{
    put(out, before);
    put(out, name);
    put(out, after);
    finish(out, 1);
}

// Reads the header from the start of the file, until it is whole or the file
// ends: a pipe may hand the bytes over in pieces. Nothing if a read fails.
std::optional<dol_hdr_t> read_header(int dol_fd)
{
    std::array<unsigned char, sizeof(dol_hdr_t)> buf{};
    std::size_t got = 0;
    while (got < buf.size()) {
        const auto n = read_some(dol_fd, &buf[got], buf.size() - got);
        if (n == 0) {
            break;
        }
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return std::nullopt;
        }
        got += static_cast<std::size_t>(n);
    }
    return header_from_bytes(buf.data(), got);
}

// `args` are the arguments as printed; `native` the same as the system gave
// them, by which the file is opened.
[[noreturn]] void run(std::span<char *> args, std::span<native_char *> native)
{
    output out;
    out.fd = 1;
    put(out, "Kestrin v. " KESTRIN_VERSION " by Brimwick\n\n");

    if (args.size() != 2) {
        // An empty argument vector reaches us as none at all or as one empty string.
        const char *name = !args.empty() && args[0][0] != '\0' ? args[0] : "kestrin";
        fail(out, "Usage: ", name, " [filename]\n");
    }
    const char *path = args[1];

    const int dol_fd = open_read_only(native[1]);
    if (dol_fd < 0) {
        fail(out, "File not found: ", path, "\n");
    }
    const std::optional<dol_hdr_t> dol_hdr = read_header(dol_fd);
    close_file(dol_fd); // read only: its close can lose nothing
    if (!dol_hdr) {
        fail(out, "Read error: ", path, "\n");
    }

    put_report(out, path, *dol_hdr);
    finish(out, 0);
}

} // namespace

#ifdef _WIN32
// cppcheck-suppress unusedFunction ; the C runtime's entry point on Windows
int wmain(int argc, wchar_t **wargv)
{
    // A console shows the UTF-8 report as such only while its code page is
    // UTF-8; it gets its own back when the tool exits.
    static const UINT console_code_page = GetConsoleOutputCP();
    if (console_code_page != 0 && SetConsoleOutputCP(CP_UTF8) != 0) {
        std::atexit([] { SetConsoleOutputCP(console_code_page); });
    }

    // The report's line ends are CR LF already; the bytes go out as they are.
    // Where there is no standard output, the first write says so.
    _setmode(1, _O_BINARY);

    const std::span<wchar_t *> wide{wargv, static_cast<std::size_t>(argc)};
    std::vector<std::string> utf8;
    std::transform(wide.begin(), wide.end(), std::back_inserter(utf8), to_utf8);
    std::vector<char *> argv;
    std::transform(utf8.begin(), utf8.end(), std::back_inserter(argv),
                   [](std::string &arg) { return arg.data(); });
    run(argv, wide);
}
#else
int main(int argc, char **argv)
{
    const std::span<char *> args{argv, static_cast<std::size_t>(argc)};
    run(args, args);
}
#endif
