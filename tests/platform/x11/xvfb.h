#pragma once

// A virtual X server for one test, on a display number the server picks
// itself, so tests never meet a developer's own desktop or each other.

#include <string>
#include <sys/types.h>

namespace quorvel::testing {

class Xvfb {
public:
    // A screen of `geometry` ("WIDTHxHEIGHTxDEPTH"). Fails the test
    // (ADD_FAILURE) and leaves name() empty when it cannot start.
    explicit Xvfb(const std::string& geometry = "320x240x24");
    ~Xvfb();
    Xvfb(const Xvfb&) = delete;
    Xvfb& operator=(const Xvfb&) = delete;

    const std::string& name() const { return name_; }
    // Ends the server at once, as a display that goes away does.
    void kill();

private:
    pid_t pid_ = -1;
    std::string name_;
};

}  // namespace quorvel::testing
