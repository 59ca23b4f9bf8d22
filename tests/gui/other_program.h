// other_program.h: an xterm beside the program under test, to hold the keyboard focus in tests
// that check that keys typed into another program do not reach ours.
#pragma once

#include <signal.h>   // kill
#include <sys/wait.h> // waitpid
#include <unistd.h>   // fork, execlp

#include <cstdlib> // std::system
#include <string>

// An xterm titled "other-program" at the right of the screen, ended when it goes out of scope.
struct OtherProgram {
    pid_t Pid = -1;
    OtherProgram() {
        Pid = fork();
        if (Pid == 0) {
            execlp("xterm", "xterm", "-title", "other-program", "-geometry", "30x10+830+0", (char*)nullptr);
            _exit(127);
        }
    }
    ~OtherProgram() {
        if (Pid > 0) {
            kill(Pid, SIGTERM);
            waitpid(Pid, nullptr, 0);
        }
    }
    // Gives the xterm the keyboard focus once its window is on screen; false when it never came.
    // NOTE: the window is named before it is mapped, and an unmapped window cannot take the focus.
    bool Focus() const {
        for (int i = 0; i < 50; i++) {
            if (std::system("xdotool search --sync --onlyvisible --name '^other-program$' windowfocus --sync "
                            "2>/dev/null") == 0)
                return true;
            usleep(100000);
        }
        return false;
    }
};
