// SPDX-License-Identifier: MIT
// run_tool for POSIX hosts: fork, set up the descriptors, exec.
#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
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
    const std::string tool = run.tool.empty() ? tool_path() : run.tool.string();
    if (launched) {
        words.push_back(tool);
    }
    words.insert(words.end(), run.args.begin(), run.args.end());
    std::vector<char *> argv;
    for (auto &word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);

    const auto out_path = run.dir / "stdout";
    const auto err_path = run.dir / "stderr";
    const std::string program = launched ? words.front() : tool;

    // The pipes of a standard input given as bytes, and of a reader that has gone.
    std::array<int, 2> in{-1, -1};
    std::array<int, 2> gone{-1, -1};
    if (run.stdin_bytes) {
        // At most a pipe's buffer, so written whole before the run.
        if (pipe(in.data()) != 0 || write(in[1], run.stdin_bytes->data(), run.stdin_bytes->size()) !=
                                        static_cast<ssize_t>(run.stdin_bytes->size())) {
            throw std::runtime_error("cannot fill standard input's pipe");
        }
        close(in[1]);
    }
    if (run.out == tool_stdout::gone) {
        if (pipe(gone.data()) != 0) {
            throw std::runtime_error("pipe failed");
        }
        close(gone[0]);
    }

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
        } else if (run.stdin_bytes || run.in_fd >= 0) {
            if (dup2(run.stdin_bytes ? in[0] : run.in_fd, 0) < 0) {
                _exit(127);
            }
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
        case tool_stdout::gone:
            if (dup2(gone[1], 1) < 0) {
                _exit(127);
            }
            break;
        }
        for (const auto &[number, fd] : run.given_fds) {
            if (dup2(fd, number) < 0) {
                _exit(127);
            }
        }
        // As a shell starts it, whatever the test runner ignores.
        signal(SIGPIPE, SIG_DFL);
        // nobody, whom Linux and the BSDs give the ID 65534.
        constexpr uid_t nobody = 65534;
        if (run.unprivileged && geteuid() == 0 &&
            (setgroups(0, nullptr) != 0 || setgid(nobody) != 0 || setuid(nobody) != 0)) {
            _exit(127);
        }
        execvp(program.c_str(), argv.data());
        _exit(127);
    }
    for (const int fd : {in[0], gone[1]}) {
        if (fd >= 0) {
            close(fd);
        }
    }
    if (run.while_running) {
        run.while_running(pid);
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
