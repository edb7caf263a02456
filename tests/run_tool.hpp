// SPDX-License-Identifier: MIT
// Runs the built kestrin as a user would, and collects what it did.
#ifndef KESTRIN_TESTS_RUN_TOOL_HPP
#define KESTRIN_TESTS_RUN_TOOL_HPP

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

enum class tool_stdout {
    captured, // a file, read back after the run
    full,     // refuses every write: /dev/full; on Windows, a pipe with no reader
    closed,   // no standard output at all
    file,     // tool_run::out_file, not read back
    given,    // tool_run::out_fd, an open descriptor (not on Windows)
    gone,     // a pipe whose reader has gone before the run (not on Windows)
};

struct tool_run {
    // argv[0]; std::nullopt starts the tool with an empty argument vector.
    std::optional<std::string> argv0;
    std::vector<std::string> args = {};
    std::filesystem::path dir; // working directory, and where the output is kept
    tool_stdout out = tool_stdout::captured;
    std::filesystem::path out_file = {}; // for tool_stdout::file
    int out_fd = -1;                     // for tool_stdout::given
    bool stdin_closed = false;           // else standard input reads from the null device
    // If set, standard input is a pipe that holds these bytes, then ends (not on Windows).
    std::optional<std::string> stdin_bytes = std::nullopt;
    int in_fd = -1; // if set, standard input is this descriptor (not on Windows)
    // Descriptors handed over as others: each {number, fd} gives the tool
    // this process's `fd`, a number apart from them all, as `number` (not on Windows).
    std::vector<std::pair<int, int>> given_fds = {};
    // Run as a user who is not root: as nobody where the tests run as root (not on Windows).
    bool unprivileged = false;
    // What the tool is started through, such as strace, before any launcher (not on Windows).
    std::vector<std::string> wrapper = {};
    // Called once the tool is running, with its process ID, before waiting for it to end.
    std::function<void(long)> while_running = {};
    // The tool to run, where not tool_path(): a copy of it (not on Windows).
    std::filesystem::path tool = {};
};

struct tool_result {
    std::string out;
    std::string err;
    int status = -1;
};

// The path of the tool under test, as its usage message names it.
std::string tool_path();

// Why the tool cannot be started with this argv[0] here, or "" if it can: an
// emulator or wrapper may set it itself, and Windows has no empty argument
// vector.
std::string why_tool_cannot_start_with(const std::optional<std::string> &argv0);

// The program of KESTRIN_TOOL_WRAPPER if it is not installed here, else "".
std::string missing_wrapper();

// Throws std::invalid_argument for a run that this platform cannot make as
// asked, rather than make another.
tool_result run_tool(const tool_run &run);

// The name of a file as the system spells it, from UTF-8 in which a
// surrogate may stand alone (WTF-8): on Windows, the UTF-16 name, which may
// then be one that is not valid UTF-16; elsewhere, the bytes as they are.
std::filesystem::path native_name(const std::string &name);

// The whole contents of a file, as bytes.
inline std::string slurp(const std::filesystem::path &path)
{
    std::ifstream in{path, std::ios::binary};
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

#endif
