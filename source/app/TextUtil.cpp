/*
 * Splits and trims text for the game's states, and supplies difficulty names and integer runs.
 * Text assets pass through stringLines, so files and plain strings are split by the same rules.
 */
#include "TextUtil.h"

#include "PixStartup.h"
#include "PlayState.h"
#include "windowkit/Assets.h"

std::vector<std::string> TextUtil::difficultyArray = {"EASY", "NORMAL", "HARD"};

void TextUtil::initStatics() { difficultyArray = {"EASY", "NORMAL", "HARD"}; }
PIX_STARTUP(PixStartup::GAME, 12, "TextUtil", TextUtil::initStatics, nullptr)

namespace {
// Tab, line feed, vertical tab, form feed, carriage return and space.
bool isSpace(char c) { return c == ' ' || (c >= 9 && c <= 13); }
}  // namespace

std::string TextUtil::lowerCase(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

std::string TextUtil::trim(const std::string& text) {
    size_t begin = 0, end = text.size();
    while (begin < end && isSpace(text[begin])) begin++;
    while (end > begin && isSpace(text[end - 1])) end--;
    return text.substr(begin, end - begin);
}

std::vector<std::string> TextUtil::textFileLines(const std::string& path) {
    return stringLines(windowkit::Assets::getText(path));
}

// Empty lines inside the text are kept: "a\n\nb\n" gives "a", "" and "b". Empty text gives one
// empty line, not an empty list, because a line is pushed before the loop tests for the end.
std::vector<std::string> TextUtil::stringLines(const std::string& text) {
    const std::string whole = trim(text);
    std::vector<std::string> lines;
    size_t start = 0;
    while (true) {
        const size_t feed = whole.find('\n', start);
        // Trimming each piece also removes the carriage return left by a CRLF line end.
        lines.push_back(
            trim(whole.substr(start, feed == std::string::npos ? std::string::npos : feed - start)));
        if (feed == std::string::npos) break;
        start = feed + 1;
    }
    return lines;
}

std::optional<std::string> TextUtil::difficultyString() {
    const int difficulty = PlayState::storyDifficulty;
    // The negative test must come before the cast, which would turn -1 into a huge index.
    if (difficulty < 0 || difficulty >= static_cast<int>(difficultyArray.size())) return std::nullopt;
    return difficultyArray[static_cast<size_t>(difficulty)];
}

// The upper bound comes first: numberArray(5, 2) gives 2, 3, 4.
std::vector<int> TextUtil::numberArray(int max, int min) {
    std::vector<int> out;
    for (int i = min; i < max; i++) out.push_back(i);
    return out;
}
