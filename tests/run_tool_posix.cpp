// SPDX-License-Identifier: MIT
// run_tool for POSIX hosts: fork, set up the descriptors, exec.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <stdexcept>

#include "run_tool.hpp"

namespace {

std::vector<std::string> split(const std::string &list, char sep)
{
    std::vector<std::string> words;
    std::stringstream in{list};
    for (std::string word; std::getline(in, word, sep);) {
        if (!word.empty()) {
            words.push_back(word);
        }
    }
    return words;
}

// What the tool is started through, if anything: any wrapper named by
// KESTRIN_TOOL_WRAPPER (words separated by ';'), such as valgrind, then the
// emulator of a build for another machine (CMake's list of words).
std::vector<std::string> launcher()
{
    std::vector<std::string> words = split(KESTRIN_LAUNCHER, ';');
    if (const char *wrapper = std::getenv("KESTRIN_TOOL_WRAPPER")) {
        const auto more = split(wrapper, ';');
        words.insert(words.begin(), more.begin(), more.end());
    }
    return words;
}

// The emulator's option that sets the tool's argv[0], if it has one.
const std::string argv0_option = KESTRIN_LAUNCHER_ARGV0_OPTION;

// In the child: point descriptor `fd` at `path`, or die.
void redirect(int fd, const char *path, int flags)
{
    const int opened = open(path, flags, 0644);
    if (opened < 0 || dup2(opened, fd) < 0) {
        _exit(127);
    }
    if (opened != fd) {
        close(opened);
    }
}

} // namespace

std::string tool_path() { return KESTRIN_TOOL; }

std::filesystem::path native_name(const std::string &name) { return name; }

std::string why_tool_cannot_start_with(const std::optional<std::string> &argv0)
{
    if (launcher().empty() || argv0 == tool_path() ||
        (argv0 && std::getenv("KESTRIN_TOOL_WRAPPER") == nullptr && !argv0_option.empty())) {
        return "";
    }
    return "the tool runs under an emulator or wrapper that sets its argv[0] itself";
}

// Whether `text` is valid UTF-8: shortest forms, no surrogate, none past U+10FFFF.
bool valid_utf8(const std::string &text)
{
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t size = lead < 0x80         ? 1
                                 : (lead >> 5) == 6  ? 2
                                 : (lead >> 4) == 14 ? 3
                                 : (lead >> 3) == 30 ? 4
                                                     : 0;
        if (size == 0 || i + size > text.size()) {
            return false;
        }
        std::uint32_t code = size == 1 ? lead : lead & (0x7FU >> size);
        for (std::size_t k = 1; k < size; k++) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next >> 6) != 2) {
                return false;
            }
            code = code << 6 | (next & 0x3FU);
        }
        const std::uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < least[size] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            return false;
        }
        i += size;
    }
    return true;
}

std::string why_launcher_cannot_pass(const std::vector<std::string> &args, tool_stdout out)
{
    if (!KESTRIN_LAUNCHER_IS_NODE) {
        return "";
    }
    if (out == tool_stdout::closed) {
        return "Node opens the null device for a standard output that is closed, so the tool's is never "
               "closed";
    }
    for (const std::string &arg : args) {
        if (!valid_utf8(arg)) {
            return "Node takes arguments as UTF-8 text, so a name that is no valid UTF-8 reaches the tool "
                   "changed";
        }
    }
    return "";
}

std::string missing_wrapper()
{
    const char *wrapper = std::getenv("KESTRIN_TOOL_WRAPPER");
    const std::vector<std::string> words = split(wrapper != nullptr ? wrapper : "", ';');
    if (words.empty()) {
        return "";
    }
    const std::string &program = words.front();
    if (program.find('/') != std::string::npos) {
        return access(program.c_str(), X_OK) == 0 ? "" : program;
    }
    const char *path = std::getenv("PATH");
    for (const std::string &dir : split(path != nullptr ? path : "", ':')) {
        if (access((dir + "/" + program).c_str(), X_OK) == 0) {
            return "";
        }
    }
    return program;
}

tool_result run_tool(const tool_run &run)
{
    if (const std::string why = why_tool_cannot_start_with(run.argv0); !why.empty()) {
        throw std::invalid_argument(why);
    }
    // Through a launcher, argv[0] is set by the launcher's own option.
    std::vector<std::string> words = run.wrapper;
    const auto more = launcher();
    words.insert(words.end(), more.begin(), more.end());
    const bool launched = !words.empty();
    if (!launched && run.argv0) {
        words.push_back(*run.argv0);
    }
    if (launched && run.argv0 != tool_path()) {
        words.insert(words.end(), {argv0_option, run.argv0.value_or("")});
    }
    if (launched) {
        words.push_back(tool_path());
    }
    words.insert(words.end(), run.args.begin(), run.args.end());
    std::vector<char *> argv;
    for (auto &word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);

    const auto out_path = run.dir / "stdout";
    const auto err_path = run.dir / "stderr";
    const std::string program = launched ? words.front() : tool_path();

    const pid_t pid = fork();
    if (pid < 0) {
        throw std::runtime_error("fork failed");
    }
    if (pid == 0) {
        if (chdir(run.dir.c_str()) != 0) {
            _exit(127);
        }
        if (run.stdin_closed) {
            close(0);
        } else {
            redirect(0, "/dev/null", O_RDONLY);
        }
        redirect(2, err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC);
        switch (run.out) {
        case tool_stdout::captured:
            redirect(1, out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC);
            break;
        case tool_stdout::full:
            redirect(1, "/dev/full", O_WRONLY);
            break;
        case tool_stdout::closed:
            close(1);
            break;
        case tool_stdout::file:
            redirect(1, run.out_file.c_str(), O_WRONLY | O_TRUNC);
            break;
        case tool_stdout::given:
            if (dup2(run.out_fd, 1) < 0) {
                _exit(127);
            }
            break;
        }
        execvp(program.c_str(), argv.data());
        _exit(127);
    }
    if (run.while_running) {
        run.while_running();
    }
    int wstatus = 0;
    if (waitpid(pid, &wstatus, 0) != pid) {
        throw std::runtime_error("waitpid failed");
    }

    tool_result result;
    result.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
    result.out = run.out == tool_stdout::captured ? slurp(out_path) : "";
    result.err = slurp(err_path);
    return result;
}
