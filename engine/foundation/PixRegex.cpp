// Wraps one pcre2 pattern, compiled in the constructor, used by match and replace, and freed in
// the destructor. The compiled code sits behind a void pointer, so users of the header need no
// pcre2 types, and each method casts it back. The letters i, m and s become compile options, while
// g is only remembered for replace. The code unit width must be defined before pcre2.h is
// included.
#define PCRE2_CODE_UNIT_WIDTH 8
#include "PixRegex.h"

#include <pcre2.h>

#include <vector>

#include "PixError.h"

PixRegex::PixRegex(std::string pattern, std::string flags)
    : pattern_(std::move(pattern)), flags_(std::move(flags)) {
    uint32_t options = PCRE2_UTF;
    // Letters other than these four are ignored.
    for (char f : flags_) {
        if (f == 'g') global_ = true;
        if (f == 'i') options |= PCRE2_CASELESS;
        if (f == 'm') options |= PCRE2_MULTILINE;
        if (f == 's') options |= PCRE2_DOTALL;
    }
    int err = 0;
    PCRE2_SIZE errOffset = 0;
    pcre2_code* re = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern_.data()), pattern_.size(), options,
                                   &err, &errOffset, nullptr);
    if (!re) {
        PCRE2_UCHAR buf[256];
        pcre2_get_error_message(err, buf, sizeof buf);
        throw PixError("Invalid regular expression \"" + pattern_ +
                       "\": " + reinterpret_cast<const char*>(buf));
    }
    code_ = re;
}

PixRegex::~PixRegex() { pcre2_code_free(static_cast<pcre2_code*>(code_)); }

bool PixRegex::match(const std::string& subject) const {
    auto* re = static_cast<pcre2_code*>(code_);
    pcre2_match_data* md = pcre2_match_data_create_from_pattern(re, nullptr);
    int rc = pcre2_match(re, reinterpret_cast<PCRE2_SPTR>(subject.data()), subject.size(), 0, 0, md, nullptr);
    pcre2_match_data_free(md);
    // No match and errors, such as a subject that is not valid UTF-8, are both negative and give
    // false.
    return rc >= 0;
}

std::string PixRegex::replace(const std::string& subject, const std::string& by) const {
    auto* re = static_cast<pcre2_code*>(code_);
    uint32_t options = PCRE2_SUBSTITUTE_LITERAL | PCRE2_SUBSTITUTE_OVERFLOW_LENGTH;
    if (global_) options |= PCRE2_SUBSTITUTE_GLOBAL;
    // A first guess; if it is too small, pcre2 reports the size needed and the second attempt uses
    // it. Five matches in "aaaaa" replaced by 10 bytes need 51 with the terminator, but the guess
    // is 5 + 10 + 16 = 31.
    std::vector<PCRE2_UCHAR> out(subject.size() + by.size() + 16);
    for (int attempt = 0; attempt < 2; ++attempt) {
        PCRE2_SIZE length = out.size();
        int rc = pcre2_substitute(re, reinterpret_cast<PCRE2_SPTR>(subject.data()), subject.size(), 0,
                                  options, nullptr, nullptr, reinterpret_cast<PCRE2_SPTR>(by.data()),
                                  by.size(), out.data(), &length);
        if (rc >= 0) return std::string(reinterpret_cast<const char*>(out.data()), length);
        if (rc == PCRE2_ERROR_NOMEMORY) {
            out.resize(length + 1);
            continue;
        }
        // A subject that is not valid UTF-8 cannot be matched: it is left as it is.
        return subject;
    }
    return subject;
}
