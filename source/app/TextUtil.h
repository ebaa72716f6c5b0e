// The small text and list helpers the game's states share: text assets and
// strings read as trimmed lines, ASCII lower case and trimming, the name of
// the story difficulty and runs of consecutive integers.
#pragma once
#include <optional>
#include <string>
#include <vector>

class TextUtil {
public:
    TextUtil() = delete;

    // "EASY", "NORMAL", "HARD", indexed by difficulty number.
    static std::vector<std::string> difficultyArray;

    // The lines of the text asset at path, each trimmed; the whole text is
    // trimmed first, so no empty line is kept at either end. The kit's error
    // for a missing asset reaches the caller.
    static std::vector<std::string> textFileLines(const std::string& path);
    // The same for a string.
    static std::vector<std::string> stringLines(const std::string& text);
    // The text with A to Z turned into a to z; every other byte kept.
    static std::string lowerCase(std::string text);
    // The text without the tabs, line ends, vertical tabs, form feeds,
    // carriage returns and spaces at either end.
    static std::string trim(const std::string& text);
    // The name of PlayState::storyDifficulty; none when it is outside difficultyArray.
    static std::optional<std::string> difficultyString();
    // min, min + 1, ..., max - 1; empty when min >= max.
    static std::vector<int> numberArray(int max, int min = 0);

    // Puts the statics at their start-up values.
    static void initStatics();
};
