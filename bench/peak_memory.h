#pragma once

// This process's resident memory, from /proc (Linux, like the benches that
// measure memory).

#include <fstream>
#include <string>

namespace quorvel::bench {

// The peak resident size is reset, so what is read later is the peak since.
inline void reset_peak_memory() { std::ofstream("/proc/self/clear_refs") << "5"; }

// A field of /proc/self/status in MB; -1 when it is not there.
inline double status_mb(const char* field) {
    std::ifstream status("/proc/self/status");
    const std::string prefix = std::string(field) + ":";
    for (std::string line; std::getline(status, line);) {
        if (line.rfind(prefix, 0) == 0) return std::stod(line.substr(prefix.size())) / 1024.0;
    }
    return -1;
}

inline double peak_memory_mb() { return status_mb("VmHWM"); }
inline double resident_mb() { return status_mb("VmRSS"); }

}  // namespace quorvel::bench
