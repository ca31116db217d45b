// The resident memory a program reaches, for bench.py: runs the command given
// as a child and prints the child's peak resident set in KiB. A small static
// program, so that what the child held before it started the command (its
// copy of this one) is small too; a child of the Python script would start
// with the script's whole memory counted.
//   resident PROGRAM [ARGS...]

#include <cstdio>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    const pid_t child = fork();
    if (child < 0)
        return 2;
    if (child == 0) {
        execv(argv[1], argv + 1);
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child)
        return 2;
    std::printf("%ld\n", usage.ru_maxrss);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 2;
}
