// A property check for the fuzz harnesses: a broken promise aborts, so that
// libFuzzer (or the seed replayer) reports the input as a crash.
#pragma once

#include <cstdio>
#include <cstdlib>

namespace zeznik::fuzz {

inline void Check(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

}  // namespace zeznik::fuzz
