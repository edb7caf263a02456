// SPDX-License-Identifier: MIT
// run_tool for Windows: CreateProcessW with the standard handles given.
#include <windows.h>

#include <stdexcept>

#include "run_tool.hpp"

namespace {

// UTF-8 to UTF-16, letting a surrogate stand alone (WTF-8), so that a test
// can give a name that is not valid UTF-16.
std::wstring widen(const std::string &utf8)
{
    std::wstring wide;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        // The lead byte alone gives the number of continuation bytes. ED A0 80 has a lead below
        // 0xF0, so extra is 2, the mask is 0x0F, and the bits join to 0xD800, a lone surrogate
        // kept as one unit.
        const int extra = lead < 0x80 ? 0 : lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : 3;
        char32_t c = extra == 0 ? lead : lead & (0x3FU >> extra);
        for (int k = 1; k <= extra; k++) {
            // at() throws std::out_of_range when the string ends inside a sequence.
            c = (c << 6) | (static_cast<unsigned char>(utf8.at(i + k)) & 0x3FU);
        }
        i += 1 + extra;
        if (c >= 0x10000) {
            // Beyond 16 bits a surrogate pair is needed: 0x1F600 leaves 0xF600, whose top bits
            // give 0xD83D and low ten bits 0xDE00.
            c -= 0x10000;
            wide.push_back(static_cast<wchar_t>(0xD800 + (c >> 10)));
            wide.push_back(static_cast<wchar_t>(0xDC00 + (c & 0x3FF)));
        } else {
            wide.push_back(static_cast<wchar_t>(c));
        }
    }
    return wide;
}

// One argument as the C runtime splits a command line: quoted, with the
// backslashes before a quote doubled.
std::wstring quoted(const std::wstring &arg)
{
    std::wstring out = L"\"";
    std::size_t backslashes = 0;
    for (const wchar_t c : arg) {
        if (c == L'\\') {
            backslashes++;
            continue;
        }
        // Backslashes are held back until the next character shows their meaning: one before a
        // quote becomes three, two for itself and one to escape the quote, while one before a
        // letter stays single.
        out.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
        backslashes = 0;
        out.push_back(c);
    }
    // The closing quote follows, so trailing backslashes are doubled too, or the last would escape
    // it.
    out.append(2 * backslashes, L'\\');
    return out + L"\"";
}

// Opens a file with a handle that a child process can inherit. The caller closes it; a failed open
// throws, so INVALID_HANDLE_VALUE never comes back.
HANDLE inheritable(const std::filesystem::path &path, DWORD access, DWORD disposition)
{
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    const HANDLE handle = CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                                      disposition, 0, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        throw std::runtime_error("cannot open " + path.string());
    }
    return handle;
}

} // namespace

std::string tool_path() { return KESTRIN_TOOL; }

std::filesystem::path native_name(const std::string &name) { return widen(name); }

std::string why_tool_cannot_start_with(const std::optional<std::string> &argv0)
{
    // An empty string passes, since it still makes one quoted argument; only std::nullopt is
    // refused.
    return argv0 ? "" : "Windows starts no program with an empty argument vector";
}

std::string missing_wrapper() { return ""; }

tool_result run_tool(const tool_run &run)
{
    if (const std::string why = why_tool_cannot_start_with(run.argv0); !why.empty()) {
        throw std::invalid_argument(why);
    }
    if (!run.wrapper.empty()) {
        throw std::invalid_argument("the tool is started through no wrapper on Windows");
    }
    std::wstring command_line = quoted(widen(run.argv0.value_or("")));
    for (const std::string &arg : run.args) {
        command_line += L" " + quoted(widen(arg));
    }

    // CreateProcessW wants a full path for the working directory.
    const auto dir = std::filesystem::absolute(run.dir);
    const auto out_path = dir / "stdout";
    const auto err_path = dir / "stderr";
    // A closed descriptor is a null handle, which the C runtime takes as none.
    const HANDLE in = run.stdin_closed ? nullptr : inheritable(L"NUL", GENERIC_READ, OPEN_EXISTING);
    HANDLE out = nullptr;
    switch (run.out) {
    case tool_stdout::captured:
        out = inheritable(out_path, GENERIC_WRITE, CREATE_ALWAYS);
        break;
    case tool_stdout::full: {
        // Windows has no device that refuses writes; a pipe whose reader is
        // gone refuses them all.
        HANDLE reader = nullptr;
        SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
        if (!CreatePipe(&reader, &out, &inherit, 0)) {
            throw std::runtime_error("CreatePipe failed");
        }
        // This end is inheritable as well, so it must be closed before the process starts, or the
        // tool itself would hold a reader.
        CloseHandle(reader);
        break;
    }
    case tool_stdout::closed:
        break;
    case tool_stdout::file:
        // TRUNCATE_EXISTING creates nothing: the test must have made out_file first.
        out = inheritable(run.out_file, GENERIC_WRITE, TRUNCATE_EXISTING);
        break;
    case tool_stdout::given:
    case tool_stdout::gone:
        throw std::invalid_argument("a descriptor cannot be handed to a Windows process");
    }
    if (!run.given_fds.empty()) {
        throw std::invalid_argument("a descriptor cannot be handed to a Windows process");
    }
    const HANDLE err = inheritable(err_path, GENERIC_WRITE, CREATE_ALWAYS);

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = in;
    startup.hStdOutput = out;
    startup.hStdError = err;
    PROCESS_INFORMATION process{};
    const std::wstring program = std::filesystem::path{widen(tool_path())}.make_preferred().wstring();
    // The program is named apart from the command line, so argv[0] can be any text. CreateProcessW
    // may write to the command line, hence the mutable buffer, and TRUE lets the tool inherit the
    // standard handles.
    const BOOL started = CreateProcessW(program.c_str(), command_line.data(), nullptr, nullptr, TRUE, 0,
                                        nullptr, dir.c_str(), &startup, &process);
    // The tool has its own copies by now; these are closed whether or not it started.
    for (const HANDLE handle : {in, out, err}) {
        if (handle != nullptr) {
            CloseHandle(handle);
        }
    }
    if (!started) {
        throw std::runtime_error("CreateProcessW failed");
    }
    if (run.while_running) {
        // Runs on this thread, so the wait begins only after it returns.
        run.while_running(static_cast<long>(process.dwProcessId));
    }
    // Before the process ends, its exit code would read as STILL_ACTIVE and its output files could
    // be incomplete.
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 0;
    GetExitCodeProcess(process.hProcess, &status);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);

    tool_result result;
    // A code above INT_MAX turns negative: 0xC0000005 becomes -1073741819.
    result.status = static_cast<int>(status);
    result.out = run.out == tool_stdout::captured ? slurp(out_path) : "";
    result.err = slurp(err_path);
    return result;
}
