#pragma once

namespace toolkit {

// Where a call was made, taken as a defaulted argument so that it names the caller.
// The same idea as std::source_location, which clang 14 cannot build with the
// standard library here; these builtins work in both compilers.
struct CallSite {
    const char* file = "";
    int line = 0;
    const char* function = "";

    static constexpr CallSite current(const char* file = __builtin_FILE(), int line = __builtin_LINE(),
                                      const char* function = __builtin_FUNCTION()) {
        return CallSite{file, line, function};
    }
};

}  // namespace toolkit
