// The input devices a player's bindings are grouped by: the keyboard, or one
// gamepad by its engine id (-1 stands for every gamepad where an operation
// says so).
#pragma once
#include <string>

class Device {
public:
    enum class Tag { Keys, Gamepad };

    static const Device Keys;
    static constexpr Device Gamepad(int id) { return Device(Tag::Gamepad, id); }

    constexpr Tag tag() const { return tag_; }
    // Keys 0, Gamepad 1.
    constexpr int index() const { return static_cast<int>(tag_); }
    // Gamepad's id; 0 for Keys.
    constexpr int id() const { return id_; }
    constexpr bool isGamepad() const { return tag_ == Tag::Gamepad; }
    // "Keys" or "Gamepad(0)".
    std::string toString() const;

    constexpr bool operator==(const Device& other) const { return tag_ == other.tag_ && id_ == other.id_; }

private:
    constexpr Device(Tag tag, int id) : tag_(tag), id_(tag == Tag::Gamepad ? id : 0) {}
    Tag tag_;
    int id_;
};

inline constexpr Device Device::Keys{Tag::Keys, 0};
