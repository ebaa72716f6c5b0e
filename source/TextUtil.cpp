/*
 * Builds half-open integer ranges: numberArray(5, 2) gives 2, 3, 4.
 */
#include "TextUtil.h"

std::vector<int> TextUtil::numberArray(int max, int min) {
    std::vector<int> out;
    for (int i = min; i < max; i++) out.push_back(i);
    return out;
}
