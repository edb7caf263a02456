// run_tool for POSIX hosts: fork, set up the descriptors, exec.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "run_tool.hpp"

namespace {

// The emulator that runs the tool when it is built for another machine, as
// CMake's list of words; empty for a native build.
std::vector<std::string> launcher()
{
    std::vector<std::string> words;
    std::stringstream list{KESTRIN_LAUNCHER};
    for (std::string word; std::getline(list, word, ';');) {
        if (!word.empty()) {
            words.push_back(word);
        }
    }
    return words;
}

std::string slurp(const std::filesystem::path &path)
{
    std::ifstream in{path, std::ios::binary};
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// In the child: point descriptor `fd` at `path`, or die.
void redirect(int fd, const char *path, int flags)
{
    const int opened = open(path, flags, 0644);
    if (opened < 0 || dup2(opened, fd) < 0) {
        _exit(127);
    }
    close(opened);
}

} // namespace

std::string tool_path() { return KESTRIN_TOOL; }

bool tool_is_emulated() { return !launcher().empty(); }

tool_result run_tool(const tool_run &run)
{
    // Under an emulator, argv[0] is the emulator's to set (qemu's -0).
    std::vector<std::string> words = launcher();
    const bool emulated = !words.empty();
    if (emulated && run.argv0) {
        words.insert(words.end(), {"-0", *run.argv0});
    }
    if (emulated || run.argv0) {
        words.push_back(emulated ? tool_path() : *run.argv0);
    }
    words.insert(words.end(), run.args.begin(), run.args.end());
    std::vector<char *> argv;
    for (auto &word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);

    const auto out_path = run.dir / "stdout";
    const auto err_path = run.dir / "stderr";
    const std::string program = emulated ? launcher().front() : tool_path();

    const pid_t pid = fork();
    if (pid < 0) {
        throw std::runtime_error("fork failed");
    }
    if (pid == 0) {
        if (chdir(run.dir.c_str()) != 0) {
            _exit(127);
        }
        redirect(0, "/dev/null", O_RDONLY);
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
        }
        execv(program.c_str(), argv.data());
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
