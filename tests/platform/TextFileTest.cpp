/*
 * Checks that text bytes always come out as UTF-8, first on strings in memory and then on files
 * read directly and through an asset library. The JSON library serves as an independent judge of
 * what is valid. The file test also records the notices given for files that had to be converted.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "displaykit/KitError.h"
#include "windowkit/AssetLibrary.h"
#include "windowkit/TextFile.h"

using windowkit::TextFile;
namespace fs = std::filesystem;

namespace {

// Whether the JSON library takes the bytes as a string's UTF-8.
bool jsonTakesAsUtf8(const std::string& bytes) {
    // dump() does the checking: by default it throws type_error on invalid UTF-8, while building
    // the value from the string does not.
    try {
        (void)nlohmann::json(bytes).dump();
        return true;
    } catch (const nlohmann::json::type_error&) {
        return false;
    }
}

}  // namespace

TEST(TextFile, BytesThatAreNotUtf8AreReadAsWindows1252AndUtf8StaysAsItIs) {
    // Conversion works piece by piece, not on the whole string: in "UTF-8 beside a stray byte" the
    // valid C3 A9 is kept and just the lone E9 becomes C3 A9. A broken sequence is converted byte
    // by byte, so the cut E2 82 gives U+00E2 and U+201A.
    const struct {
        const char* name;
        std::string bytes;
        std::string text;
    } cases[] = {
        {"ASCII", "Tutorial\r\nBonus Track\n", "Tutorial\r\nBonus Track\n"},
        {"UTF-8", "Caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8E\xB5 \xEF\xBF\xBF",
         "Caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8E\xB5 \xEF\xBF\xBF"},
        {"NUL and controls", std::string("a\0b\x01\x7F", 5), std::string("a\0b\x01\x7F", 5)},
        {"Latin-1", "Caf\xE9 \xC0 la carte, na\xEFve", "Caf\xC3\xA9 \xC3\x80 la carte, na\xC3\xAFve"},
        {"Windows-1252 high controls", "\x80\x85\x99\x9F", "\xE2\x82\xAC\xE2\x80\xA6\xE2\x84\xA2\xC5\xB8"},
        {"the five undefined bytes", "\x81\x8D\x8F\x90\x9D", "\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D"},
        {"invalid in both", "Song \xFF\xFE\x81", "Song \xC3\xBF\xC3\xBE\xC2\x81"},
        {"UTF-8 beside a stray byte", "\xC3\xA9\xE9!", "\xC3\xA9\xC3\xA9!"},
        {"overlong", "\xC0\xAF\xE0\x80\xAF", "\xC3\x80\xC2\xAF\xC3\xA0\xE2\x82\xAC\xC2\xAF"},
        {"surrogate", "\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xE2\x82\xAC"},
        {"above U+10FFFF", "\xF4\x90\x80\x80", "\xC3\xB4\xC2\x90\xE2\x82\xAC\xE2\x82\xAC"},
        {"cut at the end", "ok\xE2\x82", "ok\xC3\xA2\xE2\x80\x9A"},
        {"cut by a letter", "\xF0\x9F\x41", "\xC3\xB0\xC5\xB8\x41"},
    };
    for (const auto& c : cases) {
        // A row whose bytes equal its text is one that was valid already, so no separate flag is
        // needed.
        const bool valid = c.bytes == c.text;
        EXPECT_EQ(TextFile::isUtf8(c.bytes), valid) << c.name;
        EXPECT_EQ(jsonTakesAsUtf8(c.bytes), valid) << c.name;
        const std::string text = TextFile::toUtf8(c.bytes);
        EXPECT_EQ(text, c.text) << c.name;
        EXPECT_TRUE(TextFile::isUtf8(text)) << c.name;
        EXPECT_TRUE(jsonTakesAsUtf8(text)) << c.name;
    }
}

TEST(TextFile, AFileThatIsNotUtf8IsReadAsTextAndToldOnceByItsPath) {
    // The process id keeps test runs at the same time out of each other's folder, and the removal
    // below clears anything left by an earlier process with that id.
    const fs::path root = fs::path(PIX_BINARY_DIR) / "test-data" / ("textfile-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "data");
    std::ofstream(root / "data/latin.txt", std::ios::binary) << "Caf\xE9\n";
    std::ofstream(root / "data/utf8.txt", std::ios::binary) << "Caf\xC3\xA9\n";
    std::vector<std::string> told;
    TextFile::setNotice([&](const std::string& path) { told.push_back(path); });

    const std::string latin = (root / "data/latin.txt").string();
    EXPECT_EQ(TextFile::read(latin), std::optional<std::string>("Caf\xC3\xA9\n"));
    EXPECT_EQ(TextFile::read((root / "data/utf8.txt").string()), std::optional<std::string>("Caf\xC3\xA9\n"));
    // A missing file gives no value here, whereas the asset library below throws for it.
    EXPECT_EQ(TextFile::read((root / "data/none.txt").string()), std::nullopt);
    // An asset library's text is read the same way, and the file is not told again.
    auto lib = windowkit::AssetLibrary::fromFolder("texts", root.string(), "");
    lib->load();
    EXPECT_EQ(lib->getText("data/latin.txt"), "Caf\xC3\xA9\n");
    EXPECT_THROW(lib->getText("data/none.txt"), displaykit::KitError);
    // The Latin-1 file was read twice, directly and through the library, yet is told once. The
    // valid file and the missing one are not told at all.
    EXPECT_EQ(told, std::vector<std::string>{latin});

    // The notice refers to the local vector, so it is taken away before that vector ends.
    TextFile::setNotice(nullptr);
    fs::remove_all(root);
}
