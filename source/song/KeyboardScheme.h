// The fixed keyboard layouts a player's controls can be bound with: Solo, Duo
// (whose argument picks one of its two key sets), None (no key) and Custom, the
// label of a set whose bindings came from more than one scheme.
#pragma once
#include <string>

class KeyboardScheme {
public:
    enum class Tag { Solo, Duo, None, Custom };

    static const KeyboardScheme Solo;
    static const KeyboardScheme None;
    static const KeyboardScheme Custom;
    static constexpr KeyboardScheme Duo(bool first) { return KeyboardScheme(Tag::Duo, first); }

    constexpr Tag tag() const { return tag_; }
    // The position of the value in the enumeration: Solo 0, Duo 1, None 2, Custom 3.
    constexpr int index() const { return static_cast<int>(tag_); }
    // Duo's argument; false for the other values.
    constexpr bool first() const { return first_; }
    // "Solo", "Duo", "None" or "Custom".
    std::string name() const;
    // The name with Duo's argument: "Duo(true)".
    std::string toString() const;

    constexpr bool operator==(const KeyboardScheme& other) const {
        return tag_ == other.tag_ && first_ == other.first_;
    }

private:
    constexpr KeyboardScheme(Tag tag, bool first) : tag_(tag), first_(tag == Tag::Duo && first) {}
    Tag tag_;
    bool first_;
};

inline constexpr KeyboardScheme KeyboardScheme::Solo{Tag::Solo, false};
inline constexpr KeyboardScheme KeyboardScheme::None{Tag::None, false};
inline constexpr KeyboardScheme KeyboardScheme::Custom{Tag::Custom, false};
