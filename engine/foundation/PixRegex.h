// A compiled regular expression with the flags of its text form: "g" every
// match, "i" caseless, "m" multi-line anchors, "s" dot matches line breaks;
// patterns and subjects are UTF-8 and match by code point. `replace` puts the
// replacement (taken literally) in place of the first match, or of every
// match under "g"; empty matches are replaced too.
#pragma once
#include <memory>
#include <string>

class PixRegex {
public:
    using Ptr = std::shared_ptr<PixRegex>;

    // Throws PixError naming the pattern when it does not compile.
    PixRegex(std::string pattern, std::string flags = "");
    ~PixRegex();
    PixRegex(const PixRegex&) = delete;
    PixRegex& operator=(const PixRegex&) = delete;

    const std::string& pattern() const { return pattern_; }
    const std::string& flags() const { return flags_; }
    bool global() const { return global_; }

    bool match(const std::string& subject) const;
    std::string replace(const std::string& subject, const std::string& by) const;

private:
    std::string pattern_, flags_;
    bool global_ = false;
    void* code_ = nullptr;  // the compiled pcre2 code
};
