// The small list helpers the game's states share.
#pragma once
#include <vector>

class TextUtil {
public:
    TextUtil() = delete;

    // min, min + 1, ..., max - 1; empty when min >= max.
    static std::vector<int> numberArray(int max, int min = 0);
};
