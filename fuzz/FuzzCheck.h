#pragma once

#include <cstdio>
#include <cstdlib>

// A broken invariant is a finding: abort so that libFuzzer keeps the input as a crash and the
// corpus replay fails.
inline void FuzzCheck(bool holds, const char* invariant) {
    if (!holds) {
        std::fprintf(stderr, "invariant violated: %s\n", invariant);
        std::abort();
    }
}
