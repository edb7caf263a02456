/* SPDX-License-Identifier: MIT */
/* The bulk job, measured interleaved: for each file in LIST, each PROGRAM
 * in turn is started on it with posix_spawn and waited for, its standard
 * output going to /dev/null; so every program meets the same machine, file
 * by file. Prints one line a round: each program's total wall time in
 * nanoseconds, in the order given.
 * Usage: spawn ROUNDS LIST PROGRAM... */
#define _POSIX_C_SOURCE 200809L
#include <fcntl.h>
#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>

extern char **environ;

static long long now_ns(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000000000LL + t.tv_nsec;
}

int main(int argc, char **argv)
{
    enum { max_programs = 16, max_files = 100000 };
    if (argc < 4 || argc - 3 > max_programs) {
        fputs("usage: spawn ROUNDS LIST PROGRAM...\n", stderr);
        return 2;
    }
    int rounds = atoi(argv[1]), programs = argc - 3;
    static char *files[max_files];
    static char line[4096];
    int count = 0;
    FILE *list = fopen(argv[2], "r");
    while (list && count < max_files && fgets(line, sizeof line, list)) {
        line[strcspn(line, "\n")] = '\0';
        files[count++] = strdup(line);
    }
    if (!list || count == 0) {
        fprintf(stderr, "spawn: no files in %s\n", argv[2]);
        return 2;
    }
    fclose(list);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);

    for (int round = 0; round < rounds; round++) {
        long long total[max_programs] = {0};
        for (int f = 0; f < count; f++) {
            for (int p = 0; p < programs; p++) {
                char *child_argv[] = {argv[3 + p], files[f], NULL};
                pid_t pid;
                int status;
                long long start = now_ns();
                if (posix_spawn(&pid, argv[3 + p], &quiet, NULL, child_argv, environ) != 0 ||
                    waitpid(pid, &status, 0) != pid) {
                    fprintf(stderr, "spawn: cannot run %s\n", argv[3 + p]);
                    return 1;
                }
                total[p] += now_ns() - start;
            }
        }
        for (int p = 0; p < programs; p++) {
            printf(p == 0 ? "%lld" : " %lld", total[p]);
        }
        putchar('\n');
    }
    return 0;
}
