#pragma once

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

// A pid no process has: a child that has ended and been waited for.
inline int DeadPid()
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}
