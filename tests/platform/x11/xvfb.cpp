/*
 * Runs an X server as a child process and learns its display number through a pipe: the child
 * hands the write end to the server, and the parent reads up to the newline, so "99" becomes the
 * name ":99".
 */
#include "tests/platform/x11/xvfb.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace quorvel::testing {

namespace {

constexpr int READY_TIMEOUT_MS = 10000;
constexpr int DISPLAY_FD = 3;

}  // namespace

Xvfb::Xvfb(const std::string& geometry) {
    int ready[2];
    if (::pipe(ready) != 0) {
        ADD_FAILURE() << "no pipe for Xvfb";
        return;
    }
    pid_ = ::fork();
    if (pid_ == 0) {
        // The server writes its display number to this descriptor once it
        // accepts connections.
        ::dup2(ready[1], DISPLAY_FD);
        const int null = ::open("/dev/null", O_RDWR);
        ::dup2(null, STDOUT_FILENO);
        ::dup2(null, STDERR_FILENO);
        ::execlp("Xvfb", "Xvfb", "-displayfd", "3", "-nolisten", "tcp", "-screen", "0", geometry.c_str(), nullptr);
        ::_exit(127);
    }
    ::close(ready[1]);
    // With the parent's write end closed, a child that dies ends the read early. The timeout
    // applies to each byte, not to the whole number.
    std::string number;
    pollfd wait{ready[0], POLLIN, 0};
    char c = 0;
    while (::poll(&wait, 1, READY_TIMEOUT_MS) > 0 && ::read(ready[0], &c, 1) == 1 && c != '\n') number.push_back(c);
    ::close(ready[0]);
    if (number.empty()) {
        ADD_FAILURE() << "Xvfb did not start; is it installed?";
        kill();
        return;
    }
    name_ = ":" + number;
}

Xvfb::~Xvfb() { kill(); }

void Xvfb::kill() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
    // The destructor then does nothing after an explicit kill(), and a process id used again is
    // not signalled.
    pid_ = -1;
}

}  // namespace quorvel::testing
