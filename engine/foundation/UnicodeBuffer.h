// A string-valued buffer that grows by one character at a time; addChar
// returns a new buffer and leaves the one it was called on unchanged.
#pragma once
#include <optional>
#include <string>

#include "PixUnicodeUtil.h"

class UnicodeBuffer {
public:
    UnicodeBuffer() = default;
    explicit UnicodeBuffer(std::optional<std::string> s) : text_(s ? std::move(*s) : std::string()) {}
    static UnicodeBuffer _new(std::optional<std::string> s = std::nullopt) {
        return UnicodeBuffer(std::move(s));
    }

    // Surrogate codes and codes beyond U+10FFFF become U+FFFD.
    UnicodeBuffer addChar(int code) const {
        UnicodeBuffer b = *this;
        PixUnicodeUtil::append(b.text_, code);
        return b;
    }
    const std::string& toString() const { return text_; }

private:
    std::string text_;
};
