// Invariant checks of the engine. They are compiled into debug builds only;
// in a release build the condition is not even evaluated.
#pragma once

#include <cstdio>
#include <cstdlib>

namespace modProg {

#ifdef NDEBUG
// Under NDEBUG the if constexpr in TREVANTA_CHECK discards the whole test, so a condition with
// side effects loses them in release builds.
inline constexpr bool kEngineChecks = false;
#else
inline constexpr bool kEngineChecks = true;
#endif

// Prints the broken invariant with its file and line, flushing stderr before abort, which need not
// flush stdio streams.
[[noreturn]] inline void CheckFailed(const char* what, const char* file, int line)
{
    std::fprintf(stderr, "trevanta engine invariant broken: %s (%s:%d)\n", what, file, line);
    std::fflush(stderr);
    std::abort();
}

} // namespace modProg

// The do/while(false) wrapper makes the macro a single statement that takes a trailing semicolon
// and nests safely under an unbraced if.
#define TREVANTA_CHECK(cond, what)                                                                                     \
    do {                                                                                                               \
        if constexpr (::modProg::kEngineChecks) {                                                                      \
            if (!(cond)) {                                                                                             \
                ::modProg::CheckFailed(what, __FILE__, __LINE__);                                                      \
            }                                                                                                          \
        }                                                                                                              \
    } while (false)
