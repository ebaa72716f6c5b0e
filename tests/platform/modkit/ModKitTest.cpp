/*
 * Checks which files of a mod folder take the place of a game's assets, and what is told on stderr
 * about the entries that do not. A test starts from a fresh game folder with its library loaded,
 * lays out files or links below mods_, mounts them and then mostly reads through Assets::getText,
 * so the lookup is covered from end to end. ModKit and Assets are used through static calls and
 * keep their state between them, so the fixture resets both before and after each test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "displaykit/display/Assets.h"
#include "modkit/ModKit.h"
#include "windowkit/Assets.h"

using modkit::ModKit;
using windowkit::Assets;
namespace fs = std::filesystem;

namespace {

// Makes the missing parent folders first, since opening a stream does not create them. The stream
// is a temporary that closes at the end of its statement, so the file is complete when the
// function returns.
void writeFile(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

// A game folder with a default library listing two text files, and a mods
// folder beside it with the overlay "introMod".
class ModKitTest : public ::testing::Test {
protected:
    // The manifest and its files must be on disk before loadLibrary reads them, and remove_all
    // clears what an earlier run left behind. mods_ is only named here, not created:
    // MissingFoldersChangeNothing relies on its absence, and the other tests make it themselves.
    void SetUp() override {
        Assets::reset();
        ModKit::reset();
        root_ = fs::path(PIX_BINARY_DIR) / "test-data" / "modkit-fixture";
        fs::remove_all(root_);
        writeFile(root_ / "game/assets/data/introText.txt", "own--lines");
        writeFile(root_ / "game/assets/data/other.txt", "other");
        // With the root path "..", an id is looked up one level above the manifest's folder:
        // assets/data/introText.txt leads from game/manifest to game/assets/data/introText.txt.
        writeFile(root_ / "game/manifest/default.json", R"({
          "version": 1, "name": "default", "rootPath": "..",
          "assets": [
            {"id": "assets/data/introText.txt", "type": "TEXT"},
            {"id": "assets/data/other.txt", "type": "TEXT"}
          ]})");
        Assets::libraryPaths()["default"] = (root_ / "game/manifest/default.json").string();
        Assets::loadLibrary("default");
        mods_ = root_ / "mods";
    }
    void TearDown() override {
        ModKit::reset();
        Assets::reset();
    }
    // Returns the names that were really mounted, so an empty result means that each folder asked
    // for was absent or refused. A later call replaces the earlier list instead of adding to it.
    std::vector<std::string> mount(std::vector<std::string> dirs = {"introMod"}) {
        return ModKit::init({mods_.string(), std::move(dirs)});
    }
    fs::path root_, mods_;
};

TEST_F(ModKitTest, AFileOfTheModFolderShadowsTheAssetOfTheSameId) {
    // The path below the mod folder is the asset id, so this file stands for
    // assets/data/introText.txt.
    writeFile(mods_ / "introMod/assets/data/introText.txt", "mod--lines");
    EXPECT_EQ(mount(), std::vector<std::string>{"introMod"});
    EXPECT_EQ(Assets::getText("assets/data/introText.txt"), "mod--lines");
    // Ids the folder does not hold keep their own file.
    EXPECT_EQ(Assets::getText("assets/data/other.txt"), "other");
    // Unmounting brings the library's own file back.
    ModKit::init({mods_.string(), {}});
    EXPECT_EQ(Assets::getText("assets/data/introText.txt"), "own--lines");
}

TEST_F(ModKitTest, MissingFoldersChangeNothing) {
    // Neither the mods folder nor the mod folder exists.
    EXPECT_TRUE(mount().empty());
    EXPECT_EQ(Assets::getText("assets/data/introText.txt"), "own--lines");
    // Now the mods folder exists, but it holds only a folder that was not asked for. Being there
    // is not enough to be mounted.
    fs::create_directories(mods_ / "otherMod");
    EXPECT_TRUE(mount().empty());
    EXPECT_EQ(Assets::getText("assets/data/introText.txt"), "own--lines");
    EXPECT_TRUE(ModKit::mounted().empty());
}

TEST_F(ModKitTest, OverlaysDataOnlyAndNeverAddsAssets) {
    writeFile(mods_ / "introMod/assets/data/new.txt", "added");
    // If this manifest took the place of the game's, its empty list would drop introText.txt. The
    // checks at the end show that the asset is still there with its own text.
    writeFile(mods_ / "introMod/manifest/default.json", R"({"version": 1, "name": "default", "assets": []})");
    fs::create_directories(mods_ / "introMod/assets/data/other.txt");  // a folder, not a file
    mount();
    EXPECT_FALSE(Assets::exists("assets/data/new.txt"));
    EXPECT_THROW(Assets::getText("assets/data/new.txt"), std::exception);
    EXPECT_EQ(Assets::getText("assets/data/other.txt"), "other");
    EXPECT_TRUE(Assets::exists("assets/data/introText.txt"));
    EXPECT_EQ(Assets::getText("assets/data/introText.txt"), "own--lines");
}

TEST_F(ModKitTest, NeverReachesOutsideTheModFolder) {
    // The three files carry different texts, so a wrong read would show which place it came from.
    writeFile(root_ / "secret.txt", "secret");
    writeFile(mods_ / "secret.txt", "beside the mod");
    writeFile(mods_ / "introMod/inner.txt", "inside");
    // A link leaving the folder is refused; one that stays inside is followed.
    fs::create_directories(mods_ / "introMod/assets/data");
    fs::create_symlink(root_ / "secret.txt", mods_ / "introMod/assets/data/introText.txt");
    fs::create_symlink(mods_ / "introMod/inner.txt", mods_ / "introMod/assets/data/other.txt");
    mount();
    EXPECT_EQ(Assets::getText("assets/data/introText.txt"), "own--lines");
    // The link's target lies outside assets but still inside introMod, so the limit is the mod
    // folder and not its assets folder.
    EXPECT_EQ(Assets::getText("assets/data/other.txt"), "inside");
    // Ids that climb out or are absolute never reach a file.
    for (std::string id : std::vector<std::string>{"../secret.txt", "assets/../../secret.txt",
                                                   (root_ / "secret.txt").string(), ""})
        EXPECT_EQ(ModKit::shadowOf(id), "") << id;
    // The library lists no inner.txt, yet a path comes back: shadowOf goes by the files of the mod
    // folder alone. It also shows that the empty answers above are refusals and not the answer to
    // everything.
    EXPECT_NE(ModKit::shadowOf("inner.txt"), "");
}

TEST_F(ModKitTest, ModFolderNamesStayInsideTheModsRoot) {
    writeFile(root_ / "elsewhere/assets/data/introText.txt", "elsewhere");
    fs::create_directories(mods_);
    fs::create_directory_symlink(root_ / "elsewhere", mods_ / "introMod");
    // The refused names lead to real files: ".." finds this one, while the link, "../elsewhere"
    // and the absolute name find the one in elsewhere. A name let through by mistake would
    // therefore change the text read below.
    writeFile(root_ / "assets/data/introText.txt", "above");
    // A linked folder leading out, a climbing name and an absolute name are all refused.
    EXPECT_TRUE(mount({"introMod", "..", "../elsewhere", (root_ / "elsewhere").string(), "."}).empty());
    EXPECT_EQ(Assets::getText("assets/data/introText.txt"), "own--lines");
}

// What a first mod gets wrong changes nothing, and is named once, one line a
// folder, then where the game reads mods; what the game reads is not named.
TEST_F(ModKitTest, EachEntryTheGameDoesNotReadIsNamedOnceWithWhereTheGameReadsMods) {
    // One layout of the mods folder and what may be told about it. The size of lines is checked as
    // well as its contents, so an empty list means that nothing at all may be printed.
    struct Case {
        const char* name;
        std::vector<std::string> files;                          // below the mods folder
        std::vector<std::pair<std::string, std::string>> links;  // below it, to a path below root_
        std::vector<std::string> lines;                          // each a part of one line told
        std::vector<std::string> beside = {};                    // files beside the mods folder
    };
    // Expected once, after the entries that are not read. The two cases with refused links do not
    // list it, so there it must not appear.
    const std::string where =
        "ModKit: the game reads mods only from " + mods_.string() + "/introMod/assets/...";
    const std::string at = mods_.string() + "/";
    const std::string nothing = " (the game has no asset of that path)";
    // A folder this big must still give a single line. Names come in text order, not by number:
    // 0.txt, 1.txt, 10.txt, and the other 19997 are only counted.
    std::vector<std::string> many;
    for (int i = 0; i < 20000; ++i) many.push_back("introMod/assets/data/" + std::to_string(i) + ".txt");
    // A line for several entries gives the full count and spells out three of them. Of five files,
    // INTROTEXT.txt comes first as a near miss, then a.txt and b.txt, and c.txt and d.txt become
    // "2 more".
    const Case cases[] = {
        {"read", {"introMod/assets/data/introText.txt", "introMod/.hidden", ".DS_Store"}, {}, {}},
        {"another mod folder",
         {"MyMod/assets/data/introText.txt"},
         {},
         {"\"" + at + "MyMod\" is not read\n", where}},
        {"a mod folder's case",
         {"IntroMod/assets/data/introText.txt"},
         {},
         {"\"" + at + "IntroMod\" is not read: it differs only by case from \"" + at + "introMod\"\n",
          where}},
        {"the mods folder's case",
         {},
         {},
         {"ModKit: \"" + root_.string() + "/Mods\" is not read: it differs only by case from \"" +
              mods_.string() + "\"\n",
          where},
         {"Mods/introMod/assets/data/introText.txt"}},
        {"no assets level",
         {"introMod/data/introText.txt"},
         {},
         {"\"" + at + "introMod/data\" is not read: it belongs at \"" + at + "introMod/assets/data\"\n",
          where}},
        {"a folder's case",
         {"introMod/Assets/data/introText.txt"},
         {},
         {"\"" + at + "introMod/Assets\" is not read: it differs only by case from \"" + at +
              "introMod/assets\"",
          where}},
        {"a file's case",
         {"introMod/assets/data/IntroText.TXT", "introMod/assets/data/other.txt"},
         {},
         {"\"" + at + "introMod/assets/data/IntroText.TXT\" is not read: it differs only by case from \"" +
              at + "introMod/assets/data/introText.txt\"\n",
          where}},
        {"no such asset",
         {"introMod/assets/data/new.txt", "introMod/manifest/default.json", "readme.txt"},
         {},
         {"\"" + at + "introMod/assets/data/new.txt\" is not read: the game has no asset of that path\n",
          "\"" + at + "introMod/manifest\" is not read: the game has no asset below that folder\n",
          "\"" + at + "readme.txt\" is not read\n", where}},
        // One line a folder: the count, and first what is a case or a folder away from an asset.
        {"a folder of several",
         {"introMod/assets/data/b.txt", "introMod/assets/data/a.txt", "introMod/assets/data/c.txt",
          "introMod/assets/data/INTROTEXT.txt", "introMod/assets/data/d.txt"},
         {},
         {"ModKit: 5 entries of \"" + at +
              "introMod/assets/data\" are not read: \"INTROTEXT.txt\" (it differs only by "
              "case from \"" +
              at + "introMod/assets/data/introText.txt\"), \"a.txt\"" + nothing + ", \"b.txt\"" + nothing +
              " and 2 more\n",
          where}},
        {"a big folder",
         many,
         {},
         {"ModKit: 20000 entries of \"" + at + "introMod/assets/data\" are not read: \"0.txt\"" + nothing +
              ", \"1.txt\"" + nothing + ", \"10.txt\"" + nothing + " and 19997 more\n",
          where}},
        // Bytes that are not UTF-8, and control characters, are shown escaped.
        {"names not UTF-8",
         {"introMod/assets/data/caf\xE9.txt", "introMod/assets/line\nbreak", "Caf\xC3\xA9\xFFMod/a.txt"},
         {},
         {"ModKit: \"" + at +
              "introMod/assets/data/caf\\xE9.txt\" is not read: the game has no asset of that path\n",
          "ModKit: \"" + at +
              "introMod/assets/line\\x0Abreak\" is not read: the game has no asset of that path\n",
          "ModKit: \"" + at + "Caf\xC3\xA9\\xFFMod\" is not read\n", where}},
        // A link that stays inside is read, and so is the file it leads to.
        {"links",
         {"introMod/real.txt"},
         {{"introMod/assets/data/introText.txt", "mods/introMod/real.txt"},
          {"introMod/assets/data/other.txt", "secret.txt"},
          {"introMod/assets/data/gone.txt", "nothing/there.txt"}},
         {"refused mod file \"" + at + "introMod/assets/data/other.txt\": it is a link leading outside \"" +
              at + "introMod\"",
          "refused mod file \"" + at + "introMod/assets/data/gone.txt\": it is a link that leads nowhere"}},
        {"linked mod folders",
         {},
         {{"introMod", "elsewhere"}, {"oldMod", "nothing"}},
         {"refused mod folder \"" + at + "introMod\": it is a link leading outside \"" + mods_.string() +
              "\"",
          "refused mod folder \"" + at + "oldMod\": it is a link that leads nowhere"}},
    };
    // These are link targets outside the mods folder. The loop removes only mods and Mods, so one
    // copy serves all cases. The folder "nothing" is never made, which leaves the links to it
    // leading nowhere.
    writeFile(root_ / "secret.txt", "secret");
    writeFile(root_ / "elsewhere/assets/data/introText.txt", "elsewhere");
    for (const Case& c : cases) {
        // A case must not see the files of the one before it. The reset lets a line already told,
        // such as the closing one, be told again in the next case.
        fs::remove_all(mods_);
        fs::remove_all(root_ / "Mods");
        ModKit::reset();
        for (const std::string& file : c.files) writeFile(mods_ / file, "mod");
        for (const std::string& file : c.beside) writeFile(root_ / file, "mod");
        // Targets are given below root_, so a link that stays inside the mod names its target as
        // mods/introMod/real.txt. A link can be made before, or without, its target.
        for (const auto& [link, target] : c.links) {
            fs::create_directories((mods_ / link).parent_path());
            fs::create_symlink(root_ / target, mods_ / link);
        }
        testing::internal::CaptureStderr();
        // Both mounts fall in one capture and the lines are counted over the two, so a second
        // mount that repeated anything would fail the count.
        mount();
        mount();  // the title is made again on every visit
        const std::string told = testing::internal::GetCapturedStderr();
        size_t lines = 0;
        // Counts the prefix that starts each told line. The search goes on one character after the
        // last hit, otherwise it would find the same one forever.
        for (size_t at = told.find("ModKit: "); at != std::string::npos; at = told.find("ModKit: ", at + 1))
            ++lines;
        // The exact count catches a line too many, which the search for parts below would miss.
        // Output is cut to 2000 characters, so a failure in the big case stays readable.
        EXPECT_EQ(lines, c.lines.size()) << c.name << "\n" << told.substr(0, 2000);
        for (const std::string& line : c.lines)
            EXPECT_NE(told.find(line), std::string::npos) << c.name << "\n"
                                                          << line << "\n"
                                                          << told.substr(0, 2000);
    }
    fs::remove_all(mods_);
    EXPECT_EQ(Assets::getText("assets/data/introText.txt"), "own--lines");
}

TEST_F(ModKitTest, TheFirstListedFolderWinsAndCachedAssetsAreReadAgain) {
    // Both folders hold introText.txt but only b holds other.txt. One mount thus shows that the
    // earlier folder wins and that an id it lacks is still found in the next.
    writeFile(mods_ / "a/assets/data/introText.txt", "from a");
    writeFile(mods_ / "b/assets/data/introText.txt", "from b");
    writeFile(mods_ / "b/assets/data/other.txt", "other from b");
    EXPECT_EQ(mount({"a", "b"}), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(Assets::getText("assets/data/introText.txt"), "from a");
    EXPECT_EQ(Assets::getText("assets/data/other.txt"), "other from b");

    // What the display kit cached under a shadowed id is dropped on every init.
    displaykit::Assets::cache.sounds["assets/data/other.txt"] = nullptr;
    // A null sound is enough, because hasSound goes by the key: this entry is still reported after
    // the mount.
    displaykit::Assets::cache.sounds["assets/data/unrelated.ogg"] = nullptr;
    // Folder a has no other.txt; it was b that shadowed that id until now. Ids that lose their
    // shadow must be dropped too, or the mod's sound would outlive the mod.
    mount({"a"});
    EXPECT_FALSE(displaykit::Assets::cache.hasSound("assets/data/other.txt"));
    EXPECT_TRUE(displaykit::Assets::cache.hasSound("assets/data/unrelated.ogg"));
    // Takes out the entry put in by hand, so that no later test in this process finds it.
    displaykit::Assets::cache.clear();
}

}  // namespace
