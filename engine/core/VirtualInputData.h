// The frame list of the engine's built-in virtual-pad picture
// (GraphicVirtualInput), in the sprite-sheet packer's line format: one frame
// per line, its name, "=", then x, y, width and height.
#pragma once

class VirtualInputData {
public:
    VirtualInputData() = delete;

    static constexpr const char* text =
        "base = 266 46 84 84\n"
        "thumb = 266 131 52 52\n"
        "a = 0 0 132 45\n"
        "b = 0 46 132 45\n"
        "c = 0 92 132 45\n"
        "down = 0 138 132 45\n"
        "left = 133 0 132 45\n"
        "right = 133 46 132 45\n"
        "up = 133 92 132 45\n"
        "x = 266 0 132 45\n"
        "y = 133 138 132 45";
};
