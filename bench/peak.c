/* SPDX-License-Identifier: MIT */
/* Peak resident memory of one run of PROGRAM ARGS..., in KiB: the child's
 * own VmHWM, read from /proc as it stops on its way out (ptrace's exit
 * event). wait4's rusage will not do: it counts what the spawner had when
 * it forked, and some kernels' counters read 0 for a process of a few pages.
 * Usage: peak PROGRAM [ARGS...] */
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>
int main(int argc, char **argv)
{
    int status;
    char path[64], line[256];
    long peak = -1;
    if (argc < 2) return 1;
    pid_t pid = fork();
    if (pid == 0) {
        int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        ptrace(PTRACE_TRACEME, 0, 0, 0);
        execvp(argv[1], argv + 1);
        _exit(127);
    }
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFSTOPPED(status)) return 1; /* stopped at exec */
    ptrace(PTRACE_SETOPTIONS, pid, 0, PTRACE_O_TRACEEXIT);
    ptrace(PTRACE_CONT, pid, 0, 0);
    while (waitpid(pid, &status, 0) == pid && WIFSTOPPED(status)) {
        if (status >> 8 == (SIGTRAP | (PTRACE_EVENT_EXIT << 8))) {
            snprintf(path, sizeof path, "/proc/%d/status", (int)pid);
            FILE *f = fopen(path, "r");
            while (f && fgets(line, sizeof line, f)) sscanf(line, "VmHWM: %ld", &peak);
            if (f) fclose(f);
            ptrace(PTRACE_CONT, pid, 0, 0);
        } else {
            ptrace(PTRACE_CONT, pid, 0, WSTOPSIG(status));
        }
    }
    printf("%ld\n", peak);
    return peak < 0;
}
