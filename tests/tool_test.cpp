// SPDX-License-Identifier: MIT
// The tool as a user runs it: each case gives the command line and the files
// it names, and the standard output, standard error and exit status expected,
// all compared byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#ifndef _WIN32
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "dol.hpp"
#include "run_tool.hpp"

namespace fs = std::filesystem;

namespace {

const std::string banner = "Kestrin v. " KESTRIN_VERSION " by Brimwick\n\n";

// Each skip's reason, its first line, printed as a label of the test, which
// ctest's summary lists with the number of tests that gave it.
class skip_labels : public testing::EmptyTestEventListener {
  public:
    void OnTestPartResult(const testing::TestPartResult &result) override
    {
        if (result.skipped()) {
            const std::string why = result.message();
            std::printf("<CTestLabel>skipped: %s</CTestLabel>\n", why.substr(0, why.find('\n')).c_str());
        }
    }
};
const bool skips_labelled = (testing::UnitTest::GetInstance()->listeners().Append(new skip_labels), true);

// A test that runs the tool, through KESTRIN_TOOL_WRAPPER where it is set:
// a wrapper that is not installed would fail every run as if the tool were
// broken, so the test skips, naming it.
template <class Base> class runs_tool : public Base {
  protected:
    void SetUp() override
    {
        if (const std::string program = missing_wrapper(); !program.empty()) {
            GTEST_SKIP() << "KESTRIN_TOOL_WRAPPER runs the tool through " << program
                         << ", which is not installed (Debian: apt-get install " << program << ")";
        }
    }
};

// A file beginning with a header whose words are `words` (given as values),
// stored big-endian as a DOL file stores them. `size` cuts the file short or
// continues it with bytes that are not zero.
std::string header_file(const dol_hdr_t &words, std::size_t size = sizeof(dol_hdr_t))
{
    std::array<std::uint32_t, sizeof(dol_hdr_t) / 4> all{};
    std::memcpy(all.data(), &words, sizeof words);
    std::string bytes;
    for (const std::uint32_t word : all) {
        for (int shift = 24; shift >= 0; shift -= 8) {
            bytes.push_back(static_cast<char>((word >> shift) & 0xFF));
        }
    }
    bytes.resize(size, '\xA5');
    return bytes;
}

// The expected standard output of a report: the banner and the file name,
// then the report's body as kept in a file of tests/golden.
std::string report(const std::string &path, const char *body)
{
    return banner + "Filename: " + path + "\n" + slurp(fs::path{KESTRIN_GOLDEN_DIR} / body);
}

// What a console program prints for `text` on this platform: on Windows,
// every line end is CR LF; every other byte is the same.
std::string platform_text(const std::string &text)
{
#ifdef _WIN32
    std::string crlf;
    for (const char c : text) {
        crlf += c == '\n' ? "\r\n" : std::string(1, c);
    }
    return crlf;
#else
    return text;
#endif
}

std::string usage(const std::string &argv0) { return banner + "Usage: " + argv0 + " [filename]\n"; }

// Used and unused slots of both kinds: a slot is used only when all three of
// its words are nonzero (text 1 to 3 and data 1 to 3 each lack one). The used
// slots' words differ, but for text 5's largest values, so a word from the
// wrong array or slot shows; words of one nonzero byte at either end show a
// word printed in the wrong byte order; 0x0D 0x0A and 0x1A bytes show a file
// read as text rather than as bytes.
constexpr dol_hdr_t slots_header = {
    .text_offs = {0x00000D0A, 0x00001B40, 0x00001B60, 0x00000000, 0, 0xFFFFFFFF, 0x00000001},
    .data_offs = {0x00001B80, 0x00002F80, 0x00003000, 0x00000000, 0, 0, 0, 0, 0, 0x12345678, 0x00002000},
    .text_addr = {0x80003100, 0x80004B40, 0x00000000, 0x80004B60, 0, 0xFFFFFFFF, 0x00000001},
    .data_addr = {0x80004B80, 0x80005F80, 0x00000000, 0x80006000, 0, 0, 0, 0, 0, 0x9ABCDEF0, 0x80005000},
    .text_size = {0x00001A40, 0x00000000, 0x00000020, 0x00000020, 0, 0xFFFFFFFF, 0x00000001},
    .data_size = {0x00000400, 0x00000000, 0x00000040, 0x00000040, 0, 0, 0, 0, 0, 0x01000000, 0x00000080},
    .bss_addr = 0x80006100,
    .bss_size = 0x0012341A,
    .entry_point = 0x80003154,
    .padding = {0x01234567, 0x89ABCDEF, 0xDEADBEEF, 0x00000001, 0x10000000, 0xFEDCBA98, 0x7F7F7F80},
};

// Every slot used, each word telling its kind, array and slot: a loop that
// stops early, or mixes the text and data arrays, shows.
constexpr dol_hdr_t every_slot_header = {
    .text_offs = {0x100, 0x101, 0x102, 0x103, 0x104, 0x105, 0x106},
    .data_offs = {0x200, 0x201, 0x202, 0x203, 0x204, 0x205, 0x206, 0x207, 0x208, 0x209, 0x20A},
    .text_addr = {0x80000100, 0x80000101, 0x80000102, 0x80000103, 0x80000104, 0x80000105, 0x80000106},
    .data_addr = {0x90000200, 0x90000201, 0x90000202, 0x90000203, 0x90000204, 0x90000205, 0x90000206,
                  0x90000207, 0x90000208, 0x90000209, 0x9000020A},
    .text_size = {16, 17, 18, 19, 20, 21, 22},
    .data_size = {32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42},
    .bss_addr = 0x90001000,
    .bss_size = 0x1000,
    .entry_point = 0x80000100,
    .padding = {},
};

// A header none of whose bytes is zero, each telling its place (byte i is
// i % 255 + 1): every slot is used, and a byte lost, moved or left in the
// file's order shows in the report.
std::string every_byte_nonzero()
{
    std::string bytes;
    for (int i = 0; i < 256; i++) {
        bytes.push_back(static_cast<char>(i % 255 + 1));
    }
    return bytes;
}

// A link's contents are its target; an absolute link's, its target in the test's folder.
enum class kind { file, directory, fifo, link, absolute_link };

struct fixture {
    std::string name{};
    std::string contents{};
    kind what = kind::file;
    std::uintmax_t sparse_size = 0;      // if set, a file this long: its contents, then a hole
    fs::perms mode = fs::perms::unknown; // if set, its permissions, once every fixture is made
};

constexpr std::uintmax_t over_4gib = (std::uintmax_t{1} << 32) + 256;
#ifndef _WIN32
constexpr fs::perms search_only = fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;

std::string repeated(const std::string &text, std::size_t times)
{
    std::string all;
    for (std::size_t i = 0; i < times; i++) {
        all += text;
    }
    return all;
}
#endif

struct tool_case {
    const char *name = "";
    std::vector<std::string> args{};
    std::vector<fixture> files{};
    std::string out{};
    std::string err{};
    int status = 0;
    std::optional<std::string> argv0 = tool_path();
    tool_stdout stdout_to = tool_stdout::captured;
    bool stdin_closed = false;
    std::optional<std::string> stdin_bytes = std::nullopt;
    bool unprivileged = false;
};

// Names a case in test listings, in place of its bytes.
void PrintTo(const tool_case &c, std::ostream *out) { *out << c.name; }

const std::string not_written = "Write error: standard output\n";

// One case a line or two, so the table reads as a table.
// clang-format off
const std::vector<tool_case> cases = {
    {.name = "all_zero_header", .args = {"zero.dol"}, .files = {{"zero.dol", header_file({})}},
     .out = report("zero.dol", "zero.txt")},
    {.name = "slot_rules", .args = {"slots.dol"}, .files = {{"slots.dol", header_file(slots_header)}},
     .out = report("slots.dol", "slots.txt")},
    {.name = "every_slot_used", .args = {"full.dol"}, .files = {{"full.dol", header_file(every_slot_header)}},
     .out = report("full.dol", "every_slot.txt")},
    {.name = "every_byte_nonzero", .args = {"bytes.dol"}, .files = {{"bytes.dol", every_byte_nonzero()}},
     .out = report("bytes.dol", "every_byte.txt")},
    // Cut after the first half of entry_point: what is there counts, the rest reads as zero.
    {.name = "short_file", .args = {"short.dol"}, .files = {{"short.dol", header_file(slots_header, 0xE2)}},
     .out = report("short.dol", "short.txt")},
    {.name = "empty_file", .args = {"empty.dol"}, .files = {{"empty.dol", ""}},
     .out = report("empty.dol", "zero.txt")},
    {.name = "longer_than_header", .args = {"slots.dol"},
     .files = {{"slots.dol", header_file(slots_header, 4096)}}, .out = report("slots.dol", "slots.txt")},
    {.name = "option_like_name_is_a_file", .args = {"-h"}, .files = {{"-h", header_file({})}},
     .out = report("-h", "zero.txt")},
    {.name = "shipped_sample", .args = {"sample.dol"},
     .files = {{"sample.dol", slurp(fs::path{KESTRIN_EXAMPLES_DIR} / "sample.dol")}},
     .out = report("sample.dol", "sample.txt")},
    {.name = "missing_file", .args = {"missing.dol"}, .out = banner + "File not found: missing.dol\n", .status = 1},
    {.name = "no_argument", .out = usage(tool_path()), .status = 1},
    {.name = "two_arguments", .args = {"zero.dol", "zero.dol"}, .files = {{"zero.dol", header_file({})}},
     .out = usage(tool_path()), .status = 1},
    {.name = "empty_argv0", .out = usage("kestrin"), .status = 1, .argv0 = ""},
    {.name = "name_outside_ascii", .args = {"zoë.dol"}, .files = {{"zoë.dol", header_file({})}},
     .out = report("zoë.dol", "zero.txt")},
    {.name = "name_in_cjk", .args = {"鷹の巣.dol"}, .files = {{"鷹の巣.dol", header_file(slots_header)}},
     .out = report("鷹の巣.dol", "slots.txt")},
    {.name = "missing_name_outside_ascii", .args = {"zoë.dol"}, .out = banner + "File not found: zoë.dol\n",
     .status = 1},
    // A name that is no valid Unicode opens that file, never the one whose name
    // holds U+FFFD in its place. Linux names are bytes, printed as they are.
    // On Windows the name is a lone surrogate, printed as U+FFFD; such a name
    // cannot always be made (wine cannot), so there the file is missing.
#ifdef _WIN32
    {.name = "name_not_unicode", .args = {"lone\xED\xA0\x80.dol"}, .files = {{"lone\uFFFD.dol", header_file({})}},
     .out = banner + "File not found: lone\uFFFD.dol\n", .status = 1},
#else
    {.name = "name_not_unicode", .args = {"lone\xED\xA0\x80.dol"},
     .files = {{"lone\xED\xA0\x80.dol", header_file(slots_header)}, {"lone\uFFFD.dol", header_file({})}},
     .out = report("lone\xED\xA0\x80.dol", "slots.txt")},
#endif
    // Opened and read as any other file, also where off_t is 32 bits.
    {.name = "file_over_4gib", .args = {"big.dol"},
     .files = {{.name = "big.dol", .contents = header_file(slots_header), .sparse_size = over_4gib}},
     .out = report("big.dol", "slots.txt")},
    {.name = "directory", .args = {"sub"}, .files = {{"sub", "", kind::directory}},
     .out = banner + "Read error: sub\n", .status = 1},
    {.name = "stdout_closed", .args = {"zero.dol"}, .files = {{"zero.dol", header_file({})}}, .err = not_written,
     .status = 1, .stdout_to = tool_stdout::closed},
    {.name = "stdout_full", .args = {"zero.dol"}, .files = {{"zero.dol", header_file({})}}, .err = not_written,
     .status = 1, .stdout_to = tool_stdout::full},
    {.name = "stdout_full_after_usage", .err = not_written, .status = 1, .stdout_to = tool_stdout::full},
    // The file then opens as descriptor 0, as good as any other.
    {.name = "stdin_closed", .args = {"slots.dol"}, .files = {{"slots.dol", header_file(slots_header)}},
     .out = report("slots.dol", "slots.txt"), .stdin_closed = true},
    {.name = "empty_argument_vector", .out = usage("kestrin"), .status = 1, .argv0 = std::nullopt},
    {.name = "fifo_fed_in_two_pieces", .args = {"pipe.dol"},
     .files = {{"pipe.dol", header_file(slots_header), kind::fifo}}, .out = report("pipe.dol", "slots.txt")},
#ifndef _WIN32
    // Names as a user types them, each resolved by the system as natively: a
    // link from its own folder, '.', '..' and doubled slashes alike. Each
    // decoy holds another header, which a name resolved otherwise would show.
    {.name = "link_in_a_folder", .args = {"sub/link.dol"},
     .files = {{"sub", "", kind::directory}, {"sub/sub", "", kind::directory}, {"sub/a.dol", header_file(slots_header)},
               {"sub/sub/a.dol", header_file({})}, {"a.dol", header_file({})}, {"sub/link.dol", "a.dol", kind::link}},
     .out = report("sub/link.dol", "slots.txt")},
    {.name = "link_up_a_folder", .args = {"sub/up.dol"},
     .files = {{"sub", "", kind::directory}, {"ff.dol", header_file(slots_header)}, {"sub/ff.dol", header_file({})},
               {"sub/up.dol", "../ff.dol", kind::link}},
     .out = report("sub/up.dol", "slots.txt")},
    {.name = "link_out_and_back", .args = {"sub/back.dol"},
     .files = {{"sub", "", kind::directory}, {"sub/s.dol", header_file(slots_header)},
               {"sub/back.dol", "../sub/s.dol", kind::link}},
     .out = report("sub/back.dol", "slots.txt")},
    {.name = "absolute_link", .args = {"abs.dol"},
     .files = {{"s.dol", header_file(slots_header)}, {"abs.dol", "s.dol", kind::absolute_link}},
     .out = report("abs.dol", "slots.txt")},
    {.name = "dangling_link", .args = {"gone.dol"}, .files = {{"gone.dol", "missing.dol", kind::link}},
     .out = banner + "File not found: gone.dol\n", .status = 1},
    {.name = "dot_slash", .args = {"./sub/s.dol"},
     .files = {{"sub", "", kind::directory}, {"sub/s.dol", header_file(slots_header)}},
     .out = report("./sub/s.dol", "slots.txt")},
    {.name = "dot_dot", .args = {"./../dot_dot/sub/s.dol"},
     .files = {{"sub", "", kind::directory}, {"sub/s.dol", header_file(slots_header)}},
     .out = report("./../dot_dot/sub/s.dol", "slots.txt")},
    {.name = "double_slash", .args = {".//sub//s.dol"},
     .files = {{"sub", "", kind::directory}, {"sub/s.dol", header_file(slots_header)}},
     .out = report(".//sub//s.dol", "slots.txt")},
    {.name = "trailing_slash", .args = {"s.dol/"}, .files = {{"s.dol", header_file(slots_header)}},
     .out = banner + "File not found: s.dol/\n", .status = 1},
    {.name = "folder_with_slash", .args = {"sub/"}, .files = {{"sub", "", kind::directory}},
     .out = banner + "Read error: sub/\n", .status = 1},
    {.name = "name_past_path_max", .args = {"sub/" + repeated("./", 2100) + "s.dol"},
     .files = {{"sub", "", kind::directory}, {"sub/s.dol", header_file(slots_header)}},
     .out = banner + "File not found: sub/" + repeated("./", 2100) + "s.dol\n", .status = 1},
    // A name that is no UTF-8 beside the name that reads it with U+FFFD.
    {.name = "name_not_utf8", .args = {"bad\xFF.dol"},
     .files = {{"bad\xFF.dol", header_file(slots_header)}, {"bad\uFFFD.dol", header_file({})}},
     .out = report("bad\xFF.dol", "slots.txt")},
    {.name = "dev_stdin_from_a_pipe", .args = {"/dev/stdin"}, .out = report("/dev/stdin", "slots.txt"),
     .stdin_bytes = header_file(slots_header)},
    // As a user who is not root: a folder that may be searched but not
    // listed, and one that may not be entered.
    {.name = "folder_searched_not_listed", .args = {"locked/s.dol"},
     .files = {{.name = "locked", .what = kind::directory, .mode = search_only}, {"locked/s.dol", header_file(slots_header)}},
     .out = report("locked/s.dol", "slots.txt"), .unprivileged = true},
    {.name = "folder_not_entered", .args = {"shut/s.dol"},
     .files = {{.name = "shut", .what = kind::directory, .mode = fs::perms::none}, {"shut/s.dol", header_file(slots_header)}},
     .out = banner + "File not found: shut/s.dol\n", .status = 1, .unprivileged = true},
    {.name = "file_not_readable", .args = {"secret.dol"},
     .files = {{.name = "secret.dol", .contents = header_file(slots_header), .mode = fs::perms::none}},
     .out = banner + "File not found: secret.dol\n", .status = 1, .unprivileged = true},
    // SIGPIPE ends the tool, as it ends cat: the shell shows 128 + 13.
    {.name = "reader_gone", .args = {"slots.dol"}, .files = {{"slots.dol", header_file(slots_header)}},
     .status = 128 + SIGPIPE, .stdout_to = tool_stdout::gone},
#endif
    // Each system's null device.
#ifdef _WIN32
    {.name = "nul_device", .args = {"NUL"}, .out = report("NUL", "zero.txt")},
#else
    {.name = "dev_null", .args = {"/dev/null"}, .out = report("/dev/null", "zero.txt")},
#endif
};
// clang-format on

// Compares byte for byte; on a difference, says where the first one is.
testing::AssertionResult same_bytes(const char *expected_expr, const char *actual_expr,
                                    const std::string &expected, const std::string &actual)
{
    if (expected == actual) {
        return testing::AssertionSuccess();
    }
    std::size_t at = 0;
    while (at < expected.size() && at < actual.size() && expected[at] == actual[at]) {
        at++;
    }
    const auto line = 1 + std::count(expected.begin(), expected.begin() + static_cast<long>(at), '\n');
    return testing::AssertionFailure() << actual_expr << " differs from " << expected_expr
                                       << " first at byte " << at << " (line " << line << ")\nexpected:\n"
                                       << testing::PrintToString(expected) << "\nactual:\n"
                                       << testing::PrintToString(actual);
}

void make_fixture(const fs::path &dir, const fixture &file)
{
    const auto path = dir / native_name(file.name);
    switch (file.what) {
    case kind::file:
        std::ofstream{path, std::ios::binary} << file.contents;
        if (file.sparse_size != 0) {
            fs::resize_file(path, file.sparse_size);
        }
        break;
    case kind::directory:
        fs::create_directory(path);
        break;
    case kind::fifo:
#ifndef _WIN32
        ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
#endif
        break;
    case kind::link:
        fs::create_symlink(file.contents, path);
        break;
    case kind::absolute_link:
        fs::create_symlink(fs::absolute(dir / file.contents), path);
        break;
    }
}

// Writes a FIFO's contents in two pieces, the second only once the tool has
// read the first, so that its first read returns only the first piece.
#ifndef _WIN32
// Writes the first half of `contents` into the FIFO at `path`, waits until
// its reader has taken it, calls `between` (if any), then writes the rest.
void feed_in_two_pieces(const fs::path &path, const std::string &contents,
                        const std::function<void()> &between = {})
{
    const int fd = open(path.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    const std::size_t half = contents.size() / 2; // at most PIPE_BUF: written at once
    ASSERT_EQ(write(fd, contents.data(), half), static_cast<ssize_t>(half));
    for (int unread = 1; unread > 0;) {
        ASSERT_EQ(ioctl(fd, FIONREAD, &unread), 0);
        // Wakes when the reader goes away; else looks again, a while later.
        pollfd gone{fd, 0, 0};
        ASSERT_GE(poll(&gone, 1, 1), 0);
        ASSERT_EQ(gone.revents & POLLERR, 0) << "the tool closed the FIFO before reading the first piece";
    }
    if (between) {
        between();
        // A reader that it ended may take no more: no SIGPIPE here.
        const sighandler_t was = signal(SIGPIPE, SIG_IGN);
        (void)!write(fd, contents.data() + half, contents.size() - half);
        signal(SIGPIPE, was);
    } else {
        ASSERT_EQ(write(fd, contents.data() + half, contents.size() - half),
                  static_cast<ssize_t>(contents.size() - half));
    }
    close(fd);
}
#endif

constexpr fs::perms open_to_all = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec;

#ifndef _WIN32
// A folder of the tests' own that other users may enter, in the system's
// temporary folder, with a copy of the tool (and, beside a launcher's tool,
// of the module that it loads): run as nobody, the tool could reach no
// build folder below one closed to other users, such as /root. It goes
// when the tests end.
struct open_folder {
    fs::path path;
    fs::path tool;

    open_folder()
    {
        std::string name = (fs::temp_directory_path() / "kestrin-tests-XXXXXX").string();
        if (mkdtemp(name.data()) == nullptr) {
            throw std::runtime_error("cannot make a folder " + name + ": " + std::strerror(errno));
        }
        path = name;
        fs::permissions(path, open_to_all);
        const fs::path built = tool_path();
        tool = path / built.filename();
        fs::copy_file(built, tool);
        if (KESTRIN_LAUNCHER_IS_NODE) {
            fs::copy_file(built.parent_path() / "kestrin.wasm", path / "kestrin.wasm");
        }
    }
    open_folder(const open_folder &) = delete;
    open_folder &operator=(const open_folder &) = delete;
    ~open_folder()
    {
        std::error_code error;
        fs::remove_all(path, error);
    }
};

const open_folder &tests_open_folder()
{
    static const open_folder folder;
    return folder;
}
#endif

// An empty directory of the test's own, for its files and the tool's output,
// in `base`, removed when the test ends, passed or failed: some fixtures are
// 4 GiB.
struct scratch_dir {
    fs::path path;

    explicit scratch_dir(const std::string &name, const fs::path &base = KESTRIN_TEST_TMP) : path{base / name}
    {
        fs::remove_all(path);
        fs::create_directories(path);
        fs::permissions(path, open_to_all);
    }
    scratch_dir(const scratch_dir &) = delete;
    scratch_dir &operator=(const scratch_dir &) = delete;
    ~scratch_dir()
    {
        std::error_code error;
        fs::remove_all(path, error);
        if (error) {
            ADD_FAILURE() << "cannot remove " << path << ": " << error.message();
        }
    }
};

class tool : public runs_tool<testing::TestWithParam<tool_case>> {};

TEST_P(tool, runs_as_a_user_runs_it)
{
    const tool_case &c = GetParam();
    if (const std::string why = why_tool_cannot_start_with(c.argv0); !why.empty()) {
        GTEST_SKIP() << why;
    }
    if (KESTRIN_LAUNCHER_IS_NODE && c.stdout_to == tool_stdout::closed) {
        GTEST_SKIP()
            << "Node opens the null device in place of a closed standard output, and the launcher cannot "
               "tell it from one opened by the user";
    }
#ifdef _WIN32
    if (std::any_of(c.files.begin(), c.files.end(),
                    [](const fixture &file) { return file.what == kind::fifo; })) {
        GTEST_SKIP() << "Windows has no FIFO";
    }
    const scratch_dir scratch{c.name};
    const fs::path tool = {};
#else
    // As nobody, the tool runs as its copy in the folder open to all, on files there.
    const bool as_nobody = c.unprivileged && geteuid() == 0;
    const scratch_dir scratch =
        as_nobody ? scratch_dir{c.name, tests_open_folder().path} : scratch_dir{c.name};
    const fs::path tool = as_nobody ? tests_open_folder().tool : fs::path{};
#endif
    const fs::path &dir = scratch.path;
    for (const fixture &file : c.files) {
        make_fixture(dir, file);
    }

    for (const fixture &file : c.files) {
        if (file.mode != fs::perms::unknown) {
            fs::permissions(dir / native_name(file.name), file.mode);
        }
    }

    tool_run run{.argv0 = c.argv0,
                 .args = c.args,
                 .dir = dir,
                 .out = c.stdout_to,
                 .stdin_closed = c.stdin_closed,
                 .stdin_bytes = c.stdin_bytes,
                 .unprivileged = c.unprivileged,
                 .tool = tool};
#ifndef _WIN32
    for (const fixture &file : c.files) {
        if (file.what == kind::fifo) {
            run.while_running = [&](long) {
                feed_in_two_pieces(dir / native_name(file.name), file.contents);
            };
        }
    }
#endif
    const tool_result result = run_tool(run);
    // Its own again, so that it can be removed.
    for (const fixture &file : c.files) {
        if (file.mode != fs::perms::unknown) {
            fs::permissions(dir / native_name(file.name), fs::perms::owner_all);
        }
    }

    EXPECT_PRED_FORMAT2(same_bytes, platform_text(c.out), result.out);
    EXPECT_PRED_FORMAT2(same_bytes, platform_text(c.err), result.err);
    EXPECT_EQ(c.status, result.status);
}

INSTANTIATE_TEST_SUITE_P(cases, tool, testing::ValuesIn(cases),
                         [](const testing::TestParamInfo<tool_case> &info) { return info.param.name; });

// Standard output on a file system of faulty files (fixtures/faulty_fs.py),
// mounted for each test: out takes every write and fails every close, as NFS,
// FUSE or a full quota may; none takes nothing of any write; short takes one
// byte of each write, as a pipe, socket or network file system may take less
// than it is given, and keeps what it took.
class faulty_output : public runs_tool<testing::Test> {
  protected:
    void SetUp() override
    {
#ifdef _WIN32
        GTEST_SKIP() << "Windows has no faulty file system here: the fixture is a FUSE file system";
#else
        runs_tool::SetUp();
        if (IsSkipped()) {
            return;
        }
        const std::string python3 = KESTRIN_PYTHON3;
        if (python3.empty() || python3.ends_with("-NOTFOUND")) {
            GTEST_SKIP()
                << "python3 is absent, so the FUSE fixture cannot run (Debian: apt-get install python3 "
                   "python3-pyfuse3 fuse3)";
        }
        // A folder of each test's own: ctest runs them side by side.
        dir = fs::path{KESTRIN_TEST_TMP} / "faulty_output" /
              testing::UnitTest::GetInstance()->current_test_info()->name();
        mount = dir / "mnt";
        // Left over from a run that did not end.
        ASSERT_NO_FATAL_FAILURE(unmount());
        fs::remove_all(dir);
        fs::create_directories(mount);
        make_fixture(dir, {"zero.dol", header_file({})});
        make_fixture(dir, {"sub", "", kind::directory});
        const int status = std::system((quoted(python3) + " " + quoted(KESTRIN_FAULTY_FS) + " " +
                                        quoted(mount) + " >" + quoted(dir / "mount.log") + " 2>&1")
                                           .c_str());
        if (WIFEXITED(status) && WEXITSTATUS(status) == 77) {
            GTEST_SKIP() << "no FUSE file system can be mounted: " << slurp(dir / "mount.log");
        }
        ASSERT_EQ(status, 0) << slurp(dir / "mount.log");
        mounted = true;
#endif
    }

    void TearDown() override
    {
#ifndef _WIN32
        if (mounted) {
            unmount();
        }
#endif
    }

#ifndef _WIN32
    // Whether the mount is there: a file system of its own at `mount`, or
    // one whose server has gone, which answers no stat at all.
    bool mounted_here() const { struct stat at { };
        struct stat above {};
        if (stat(mount.c_str(), &at) != 0) {
            return errno != ENOENT;
        }
        return stat(dir.c_str(), &above) != 0 || at.st_dev != above.st_dev;
    }

    // Unmounts, lazily if need be (fusermount cannot always, say without
    // /etc/mtab), and fails the test, naming it, if the mount stays.
    void unmount() const
    {
        for (const char *command : {"fusermount -u ", "fusermount -u -z ", "umount -l "}) {
            if (!mounted_here()) {
                return;
            }
            const std::string line = command + quoted(mount) + " >>" + quoted(dir / "unmount.log") + " 2>&1";
            // Its status tells less than mounted_here(), which is asked next.
            if (std::system(line.c_str()) == -1) {
                FAIL() << "cannot run " << line;
            }
        }
        if (mounted_here()) {
            FAIL() << mount << " is still mounted, and its server may be running: unmount it by hand "
                   << "(fusermount -u -z or umount -l): " << slurp(dir / "unmount.log");
        }
    }
#endif

    static std::string quoted(const fs::path &path)
    {
        std::string text = "'";
        text += path.string();
        return text += "'";
    }

    // Each path through the tool, with what it prints and its status when
    // the output takes it all.
    struct output_case {
        const char *what;
        std::vector<std::string> args;
        std::string out;
        int status;
    };
    const std::vector<output_case> paths = {
        {"report", {"zero.dol"}, report("zero.dol", "zero.txt"), 0},
        {"usage", {}, usage(tool_path()), 1},
        {"not found", {"missing.dol"}, banner + "File not found: missing.dol\n", 1},
        {"read error", {"sub"}, banner + "Read error: sub\n", 1}};

    tool_result run_into(const char *file, const std::vector<std::string> &args) const
    {
        return run_tool({.argv0 = tool_path(),
                         .args = args,
                         .dir = dir,
                         .out = tool_stdout::file,
                         .out_file = mount / file});
    }

    fs::path dir;
    fs::path mount;
    bool mounted = false;
};

// Whatever the tool printed, the run fails, on every path, and soon: a write
// that takes nothing is not retried.
TEST_F(faulty_output, fails_the_run)
{
#ifndef _WIN32
    // The fixture does what it says: a write to out goes in and its close
    // fails; a write to none takes nothing and its close succeeds.
    for (const auto &[name, written, closed] : {std::tuple{"out", 1, -1}, std::tuple{"none", 0, 0}}) {
        const int fd = open((mount / name).c_str(), O_WRONLY | O_TRUNC);
        ASSERT_GE(fd, 0) << name;
        EXPECT_EQ(write(fd, "x", 1), written) << name;
        EXPECT_EQ(close(fd), closed) << name;
    }
    for (const char *file : {"out", "none"}) {
        for (const output_case &path : paths) {
            SCOPED_TRACE(std::string{file} + ", " + path.what);
            const tool_result result = run_into(file, path.args);
            EXPECT_PRED_FORMAT2(same_bytes, not_written, result.err);
            EXPECT_EQ(1, result.status);
        }
    }
#endif
}

// An output that takes less than it is given, down to one byte a write,
// still gets all of it, in order, and the run ends as it would elsewhere.
TEST_F(faulty_output, short_writes_go_on_where_they_stopped)
{
#ifndef _WIN32
    const int fd = open((mount / "short").c_str(), O_WRONLY | O_TRUNC);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(write(fd, "xy", 2), 1);
    EXPECT_EQ(close(fd), 0);
    EXPECT_EQ(slurp(mount / "short"), "x");
    for (const output_case &path : paths) {
        SCOPED_TRACE(path.what);
        const tool_result result = run_into("short", path.args);
        EXPECT_PRED_FORMAT2(same_bytes, path.out, slurp(mount / "short"));
        EXPECT_PRED_FORMAT2(same_bytes, "", result.err);
        EXPECT_EQ(path.status, result.status);
    }
#endif
}

// A write interrupted by a signal before it took anything (EINTR, which
// strace injects into the tool's first write) is made again: the report
// arrives whole.
class interrupted_output : public runs_tool<testing::Test> {};

TEST_F(interrupted_output, is_written_again)
{
#ifdef _WIN32
    GTEST_SKIP() << "Windows has no strace to interrupt a write";
#else
    if (!std::string{KESTRIN_LAUNCHER}.empty() || std::getenv("KESTRIN_TOOL_WRAPPER") != nullptr) {
        GTEST_SKIP() << "the tool runs under an emulator or wrapper, whose writes strace would interrupt";
    }
    if (std::system("strace -o /dev/null true >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "strace is absent or cannot trace here (Debian: apt-get install strace)";
    }
    const scratch_dir scratch{"interrupted_output"};
    const fs::path &dir = scratch.path;
    make_fixture(dir, {"slots.dol", header_file(slots_header)});
    // LeakSanitizer, where the tool has it, cannot run under ptrace.
    const char *asan = std::getenv("ASAN_OPTIONS");
    const std::string no_leak_check = "ASAN_OPTIONS=" + std::string{asan ? asan : ""} + ":detect_leaks=0";
    const tool_result result =
        run_tool({.argv0 = tool_path(),
                  .args = {"slots.dol"},
                  .dir = dir,
                  .wrapper = {"strace", "-o", (dir / "strace.log").string(), "-E", no_leak_check, "-e",
                              "trace=write", "-e", "inject=write:error=EINTR:when=1"}});
    EXPECT_PRED_FORMAT2(same_bytes, report("slots.dol", "slots.txt"), result.out);
    EXPECT_PRED_FORMAT2(same_bytes, "", result.err);
    EXPECT_EQ(0, result.status);
    const std::string trace = slurp(dir / "strace.log");
    EXPECT_NE(trace.find("= -1 EINTR (Interrupted system call) (INJECTED)"), std::string::npos) << trace;
#endif
}

// Standard output a datagram socket, which keeps each write a datagram of its
// own: the output leaves in one write, however long, but for text longer
// than the tool's buffer, whose datagrams together are that text.
class one_write : public runs_tool<testing::Test> {};

TEST_F(one_write, whole_output)
{
#ifdef _WIN32
    GTEST_SKIP() << "Windows cannot hand a socket to a process as its standard output here";
#else
    const scratch_dir scratch{"one_write"};
    const fs::path &dir = scratch.path;
    make_fixture(dir, {"sample.dol", slurp(fs::path{KESTRIN_EXAMPLES_DIR} / "sample.dol")});
    make_fixture(dir, {"full.dol", header_file(every_slot_header)});
    const std::string long_name(20000, 'n');
    // The longest name that Linux opens: PATH_MAX less its terminating zero.
    std::string longest = "sample.dol";
    while (longest.size() < 4094) {
        longest.insert(0, "./");
    }
    if (longest.size() == 4094) {
        longest.insert(1, "/");
    }

    struct write_case {
        const char *what;
        std::vector<std::string> args;
        std::string out;
        int status;
        bool one_write;
    };
    for (const auto &[what, args, out, status, one_write] :
         std::vector<write_case>{{"sample", {"sample.dol"}, report("sample.dol", "sample.txt"), 0, true},
                                 {"every slot", {"full.dol"}, report("full.dol", "every_slot.txt"), 0, true},
                                 {"usage", {}, usage(tool_path()), 1, true},
                                 {"a name of 4,095 bytes", {longest}, report(longest, "sample.txt"), 0, true},
                                 {"a name longer than the buffer",
                                  {long_name},
                                  banner + "File not found: " + long_name + "\n",
                                  1,
                                  false}}) {
        SCOPED_TRACE(what);
        std::array<int, 2> ends{};
        ASSERT_EQ(socketpair(AF_UNIX, SOCK_DGRAM, 0, ends.data()), 0);
        const tool_result result = run_tool(
            {.argv0 = tool_path(), .args = args, .dir = dir, .out = tool_stdout::given, .out_fd = ends[1]});
        close(ends[1]);
        std::vector<std::string> datagrams;
        std::string buf(65536, '\0');
        for (ssize_t n = 0; (n = recv(ends[0], buf.data(), buf.size(), MSG_DONTWAIT)) >= 0;) {
            datagrams.emplace_back(buf.data(), static_cast<std::size_t>(n));
        }
        close(ends[0]);

        std::string joined;
        for (const std::string &datagram : datagrams) {
            joined += datagram;
        }
        EXPECT_PRED_FORMAT2(same_bytes, out, joined);
        if (one_write) {
            EXPECT_EQ(datagrams.size(), 1U);
        } else {
            EXPECT_GT(datagrams.size(), 1U);
        }
        EXPECT_PRED_FORMAT2(same_bytes, "", result.err);
        EXPECT_EQ(status, result.status);
    }
#endif
}

// The tool leaves the descriptors that it was given as they were: pipes
// that were blocking stay blocking, for every program that shares them;
// and a write that a full pipe cannot take yet waits for its reader, who
// gets the report after what filled the pipe.
class given_descriptors : public runs_tool<testing::Test> {};

TEST_F(given_descriptors, stay_as_they_were)
{
#ifdef _WIN32
    GTEST_SKIP() << "Windows has no descriptor flags to keep";
#else
    const scratch_dir scratch{"given_descriptors"};
    const fs::path &dir = scratch.path;
    make_fixture(dir, {"sample.dol", slurp(fs::path{KESTRIN_EXAMPLES_DIR} / "sample.dol")});
    std::array<int, 2> in{};
    std::array<int, 2> out{};
    ASSERT_EQ(pipe(in.data()), 0);
    ASSERT_EQ(pipe(out.data()), 0);
    // Fill the output pipe, then make it blocking again.
    ASSERT_EQ(fcntl(out[1], F_SETFL, O_NONBLOCK), 0);
    std::string filled;
    const std::string block(4096, 'f');
    for (ssize_t n = 0; (n = write(out[1], block.data(), block.size())) > 0;) {
        filled.append(block, 0, static_cast<std::size_t>(n));
    }
    ASSERT_EQ(fcntl(out[1], F_SETFL, 0), 0);
    // The reader comes later, and reads to the end: to the tool's exit,
    // once the write end here is closed too.
    std::string drained;
    std::thread reader{[&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        std::string buf(65536, '\0');
        for (ssize_t n = 0; (n = read(out[0], buf.data(), buf.size())) > 0;) {
            drained.append(buf, 0, static_cast<std::size_t>(n));
        }
    }};
    const tool_result result = run_tool({.argv0 = tool_path(),
                                         .args = {"sample.dol"},
                                         .dir = dir,
                                         .out = tool_stdout::given,
                                         .out_fd = out[1],
                                         .in_fd = in[0]});
    for (const int fd : {in[0], in[1], out[0], out[1]}) {
        EXPECT_EQ(fcntl(fd, F_GETFL) & O_NONBLOCK, 0) << "descriptor " << fd << " is non-blocking";
    }
    close(out[1]);
    reader.join();
    for (const int fd : {in[0], in[1], out[0]}) {
        close(fd);
    }
    EXPECT_PRED_FORMAT2(same_bytes, filled + report("sample.dol", "sample.txt"), drained);
    EXPECT_PRED_FORMAT2(same_bytes, "", result.err);
    EXPECT_EQ(0, result.status);
#endif
}

// A name for a descriptor that the caller gave, as /dev/fd/N, names what the
// caller gave, at any number, under a launcher too (which must not take it
// for one of its own): the null device, an empty file; either end of a pipe
// whose ends the tool got both, holding a header; a socket, which does not
// open, as natively.
class descriptors_given : public runs_tool<testing::Test> {};

TEST_F(descriptors_given, are_the_callers)
{
#ifdef _WIN32
    GTEST_SKIP() << "Windows has no /dev/fd";
#else
    const scratch_dir scratch{"descriptors_given"};
    const auto run_with = [&](const std::vector<std::pair<int, int>> &given, const std::string &name) {
        return run_tool({.argv0 = tool_path(), .args = {name}, .dir = scratch.path, .given_fds = given});
    };
    // Out of the way of the numbers that the tool gets them as.
    const auto moved_up = [](int fd) {
        const int moved = fcntl(fd, F_DUPFD_CLOEXEC, 100);
        close(fd);
        return moved;
    };
    const int null = moved_up(open("/dev/null", O_RDONLY | O_CLOEXEC));
    ASSERT_GE(null, 0);
    for (int number = 3; number <= 16; number++) {
        const std::string name = "/dev/fd/" + std::to_string(number);
        SCOPED_TRACE("the null device as " + name);
        const tool_result result = run_with({{number, null}}, name);
        EXPECT_PRED_FORMAT2(same_bytes, report(name, "zero.txt"), result.out);
        EXPECT_EQ(0, result.status);
    }
    close(null);

    const std::string header = header_file(slots_header);
    for (const auto &[read_as, write_as, named] :
         std::vector<std::tuple<int, int, int>>{{3, 4, 3}, {3, 4, 4}, {5, 9, 5}, {9, 5, 9}, {12, 13, 12}}) {
        const std::string name = "/dev/fd/" + std::to_string(named);
        SCOPED_TRACE("a pipe given as " + std::to_string(read_as) + " and " + std::to_string(write_as) +
                     ", named " + name);
        std::array<int, 2> ends{};
        ASSERT_EQ(pipe2(ends.data(), O_CLOEXEC), 0);
        ends = {moved_up(ends[0]), moved_up(ends[1])};
        ASSERT_EQ(write(ends[1], header.data(), header.size()), static_cast<ssize_t>(header.size()));
        const tool_result result = run_with({{read_as, ends[0]}, {write_as, ends[1]}}, name);
        close(ends[0]);
        close(ends[1]);
        EXPECT_PRED_FORMAT2(same_bytes, report(name, "slots.txt"), result.out);
        EXPECT_EQ(0, result.status);
    }
    if (geteuid() == 0) {
        // Given to nobody, root's pipe reopens for no one: not found, as natively.
        // The tool runs as its copy in the folder open to all.
        SCOPED_TRACE("root's pipe given to nobody as 3 and 4");
        const scratch_dir open_scratch{"descriptors_given", tests_open_folder().path};
        std::array<int, 2> ends{};
        ASSERT_EQ(pipe2(ends.data(), O_CLOEXEC), 0);
        ends = {moved_up(ends[0]), moved_up(ends[1])};
        ASSERT_EQ(write(ends[1], header.data(), header.size()), static_cast<ssize_t>(header.size()));
        const tool_result result = run_tool({.argv0 = tool_path(),
                                             .args = {"/dev/fd/3"},
                                             .dir = open_scratch.path,
                                             .given_fds = {{3, ends[0]}, {4, ends[1]}},
                                             .unprivileged = true,
                                             .tool = tests_open_folder().tool});
        close(ends[0]);
        close(ends[1]);
        EXPECT_PRED_FORMAT2(same_bytes, banner + "File not found: /dev/fd/3\n", result.out);
        EXPECT_EQ(1, result.status);
    }

    std::array<int, 2> sockets{};
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sockets.data()), 0);
    sockets[1] = moved_up(sockets[1]);
    const tool_result result = run_with({{5, sockets[1]}}, "/dev/fd/5");
    close(sockets[0]);
    close(sockets[1]);
    EXPECT_PRED_FORMAT2(same_bytes, banner + "File not found: /dev/fd/5\n", result.out);
    EXPECT_EQ(1, result.status);
#endif
}

// A name for a descriptor that the caller never gave, as /dev/fd/N, names
// nothing: not found, at once, under a launcher too (whose own descriptors
// such a name must not reach).
class descriptors_not_given : public runs_tool<testing::Test> {};

TEST_F(descriptors_not_given, are_not_found)
{
#ifdef _WIN32
    GTEST_SKIP() << "Windows has no /dev/fd";
#else
    const scratch_dir scratch{"descriptors_not_given"};
    for (int fd = 3; fd <= 40; fd++) {
        const int flags = fcntl(fd, F_GETFD);
        if (flags >= 0 && (flags & FD_CLOEXEC) == 0) {
            continue; // the tool would get it
        }
        const std::string name = "/dev/fd/" + std::to_string(fd);
        SCOPED_TRACE(name);
        const tool_result result = run_tool({.argv0 = tool_path(), .args = {name}, .dir = scratch.path});
        EXPECT_PRED_FORMAT2(same_bytes, banner + "File not found: " + name + "\n", result.out);
        EXPECT_EQ(1, result.status);
    }
#endif
}

// A signal whose default action ends a process ends the tool, which has no
// handler of its own: sent while it waits for the rest of its header from a
// FIFO, SIGUSR1 ends it, with nothing written (under Node, it opens no
// inspector), as SIGTERM does.
class signals : public runs_tool<testing::Test> {};

TEST_F(signals, end_the_tool)
{
#ifdef _WIN32
    GTEST_SKIP() << "Windows has no signals to send";
#else
    const scratch_dir scratch{"signals"};
    const fs::path &dir = scratch.path;
    for (const int number : {SIGUSR1, SIGTERM}) {
        SCOPED_TRACE(strsignal(number));
        fs::remove(dir / "fifo.dol");
        make_fixture(dir, {"fifo.dol", "", kind::fifo});
        tool_run run{.argv0 = tool_path(), .args = {"fifo.dol"}, .dir = dir};
        run.while_running = [&](long pid) {
            feed_in_two_pieces(dir / "fifo.dol", header_file(slots_header),
                               [&] { ASSERT_EQ(kill(static_cast<pid_t>(pid), number), 0); });
        };
        const tool_result result = run_tool(run);
        EXPECT_EQ(128 + number, result.status);
        EXPECT_PRED_FORMAT2(same_bytes, "", result.out);
        EXPECT_PRED_FORMAT2(same_bytes, "", result.err);
    }
#endif
}

// Output to a file past the file size limit: SIGXFSZ ends the tool, as it
// ends any program that does not ignore it.
TEST_F(signals, past_the_file_size_limit)
{
#ifdef _WIN32
    GTEST_SKIP() << "Windows has no file size limit";
#else
    const scratch_dir scratch{"file_size_limit"};
    const fs::path &dir = scratch.path;
    make_fixture(dir, {"slots.dol", header_file(slots_header)});
    make_fixture(dir, {"out", ""});
    const tool_result result = run_tool({.argv0 = tool_path(),
                                         .args = {"slots.dol"},
                                         .dir = dir,
                                         .out = tool_stdout::file,
                                         .out_file = dir / "out",
                                         .wrapper = {"sh", "-c", "ulimit -f 0 && exec \"$@\"", "sh"}});
    EXPECT_EQ(128 + SIGXFSZ, result.status);
    EXPECT_PRED_FORMAT2(same_bytes, "", slurp(dir / "out"));
    EXPECT_PRED_FORMAT2(same_bytes, "", result.err);
#endif
}

// Real executables, kept beside the project rather than in it: three
// homebrew programs and five converter outputs that use up to every slot.
class real_dol : public runs_tool<testing::TestWithParam<const char *>> {};

TEST_P(real_dol, matches_its_expected_report)
{
    const fs::path dol = fs::path{KESTRIN_SAMPLES_DIR} / GetParam();
    if (!fs::exists(dol)) {
        GTEST_SKIP() << "real DOL files are not part of a clone, and KESTRIN_SAMPLES_DIR ("
                     << KESTRIN_SAMPLES_DIR << ") lacks them: set it to the folder that holds them\n"
                     << dol << " is absent";
    }
    const scratch_dir scratch{"real_" + dol.stem().string()};
    const fs::path &dir = scratch.path;
    const std::string golden = "samples/" + dol.stem().string() + ".txt";

    const tool_result result = run_tool({.argv0 = tool_path(), .args = {dol.string()}, .dir = dir});

    EXPECT_PRED_FORMAT2(same_bytes, platform_text(report(dol.string(), golden.c_str())), result.out);
    EXPECT_PRED_FORMAT2(same_bytes, "", result.err);
    EXPECT_EQ(0, result.status);
}

INSTANTIATE_TEST_SUITE_P(samples, real_dol,
                         testing::Values("gcgame_gc_homebrew.dol", "quake_QuakeGX.dol",
                                         "tetris_Wii-Tetris.dol", "converted/a_simple.dol",
                                         "converted/b_scattered.dol", "converted/c_max.dol",
                                         "converted/d_odd.dol", "converted/e_quirks.dol"),
                         [](const testing::TestParamInfo<const char *> &info) {
                             std::string name = fs::path{info.param}.stem().string();
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

} // namespace
