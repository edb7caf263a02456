// SPDX-License-Identifier: MIT
// run_tool for Windows: CreateProcessW with the standard handles given.
#include <windows.h>

#include <stdexcept>

#include "run_tool.hpp"

namespace {

std::wstring widen(const std::string &utf8)
{
    const int size = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), size);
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
        out.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
        backslashes = 0;
        out.push_back(c);
    }
    out.append(2 * backslashes, L'\\');
    return out + L"\"";
}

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

bool tool_can_start_with(const std::optional<std::string> &argv0) { return argv0.has_value(); }

tool_result run_tool(const tool_run &run)
{
    std::wstring command_line = quoted(widen(run.argv0.value_or("")));
    for (const std::string &arg : run.args) {
        command_line += L" " + quoted(widen(arg));
    }

    const auto dir = std::filesystem::absolute(run.dir);
    const auto out_path = dir / "stdout";
    const auto err_path = dir / "stderr";
    const HANDLE in = inheritable(L"NUL", GENERIC_READ, OPEN_EXISTING);
    const HANDLE out =
        run.out == tool_stdout::captured ? inheritable(out_path, GENERIC_WRITE, CREATE_ALWAYS) : nullptr;
    const HANDLE err = inheritable(err_path, GENERIC_WRITE, CREATE_ALWAYS);

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = in;
    startup.hStdOutput = out;
    startup.hStdError = err;
    PROCESS_INFORMATION process{};
    const std::wstring program = std::filesystem::path{widen(tool_path())}.make_preferred().wstring();
    const BOOL started = CreateProcessW(program.c_str(), command_line.data(), nullptr, nullptr, TRUE, 0,
                                        nullptr, dir.c_str(), &startup, &process);
    for (const HANDLE handle : {in, out, err}) {
        if (handle != nullptr) {
            CloseHandle(handle);
        }
    }
    if (!started) {
        throw std::runtime_error("CreateProcessW failed");
    }
    if (run.while_running) {
        run.while_running();
    }
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 0;
    GetExitCodeProcess(process.hProcess, &status);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);

    tool_result result;
    result.status = static_cast<int>(status);
    result.out = run.out == tool_stdout::captured ? slurp(out_path) : "";
    result.err = slurp(err_path);
    return result;
}
