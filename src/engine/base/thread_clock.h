#pragma once

#include <ctime>

namespace gm {

/// The CPU time that the calling thread has used: for measuring, never for game rules.
inline double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

}  // namespace gm
