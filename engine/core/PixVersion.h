// The engine's version record and its display text ("Gridmotor 4.8.1").
#pragma once
#include <string>

#include "PixReflectable.h"

class PixVersion : public PixReflectable {
    PIX_CLASS(PixVersion)
public:
    // Appended as "@" and its first 7 characters when not empty.
    static std::string sha;

    int major = 0;
    int minor = 0;
    int patch = 0;

    PixVersion() = default;
    void init(int Major = 0, int Minor = 0, int Patch = 0) {
        major = Major;
        minor = Minor;
        patch = Patch;
    }

    std::string toString() const override;
};
