// Force-included into every file of the fuzzing build (scripts/fuzz.sh) and of
// the thread sanitizer build (scripts/test.sh --thread) only.
// The standard library's <source_location> needs a compiler builtin that
// Debian's clang 14 lacks, so there it declares nothing; this gives the same
// class from the compiler's older position builtins, so the trace macro
// compiles unchanged.
#pragma once
#if defined(__clang__) && defined(__cplusplus) && !__has_builtin(__builtin_source_location)
#include <cstdint>
namespace std {
struct source_location {
    static constexpr source_location current(const char* file = __builtin_FILE(),
                                             uint_least32_t line = __builtin_LINE(),
                                             const char* function = __builtin_FUNCTION()) noexcept {
        source_location where;
        where.file_ = file;
        where.line_ = line;
        where.function_ = function;
        return where;
    }
    constexpr const char* file_name() const noexcept { return file_; }
    constexpr uint_least32_t line() const noexcept { return line_; }
    constexpr uint_least32_t column() const noexcept { return 0; }
    constexpr const char* function_name() const noexcept { return function_; }

private:
    const char* file_ = "";
    uint_least32_t line_ = 0;
    const char* function_ = "";
};
}  // namespace std
#endif
