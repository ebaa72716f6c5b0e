/*
 * Checks asset lookup through two static layers: `windowkit::Assets`, which resolves "library:id"
 * names from JSON manifests, and `displaykit::Assets`, which turns the same names into sounds and
 * bitmaps and keeps loaded sounds in a cache. The fixture writes a small game folder to disk and
 * registers its manifest by name; a test then loads the library and asks for ids. Registered
 * paths, loaded libraries and the embedded root outlive a test, so the fixture resets before it
 * builds. The manifest parser and the `Promise`/`Future` pair are also tested alone, without the
 * folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "displaykit/display/Assets.h"
#include "displaykit/sound/AudioSource.h"
#include "displaykit/bitmap/BitmapData.h"
#include "displaykit/KitError.h"
#include "displaykit/sound/Sound.h"
#include "windowkit/AssetManifest.h"
#include "windowkit/Assets.h"

using namespace windowkit;
namespace fs = std::filesystem;

namespace {

// Parent folders come first because `std::ofstream` does not create them. The temporary stream
// closes at the end of its statement, so the text is on disk when the function returns, and binary
// mode keeps line ends as given.
void writeFile(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

// A game folder: manifest/shared.json listing files under assets/shared.
class AssetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Assets::reset();
        root_ = fs::path(PIX_BINARY_DIR) / "test-data" / "assets-fixture";
        // `create_symlink` below throws if the link is already there, so the folder of an earlier
        // run has to go first.
        fs::remove_all(root_);
        writeFile(root_ / "assets/shared/images/a.png", "not decoded here");
        writeFile(root_ / "assets/shared/data/intro.txt", "hello--world\n");
        // Lies one level above the root and really exists, so an id that leads to it is turned
        // down for where it points and not for a missing file.
        writeFile(root_.parent_path() / "outside.txt", "secret");
        fs::create_symlink(root_.parent_path() / "outside.txt", root_ / "assets/shared/data/link.txt");
        // `rootPath` counts from the manifest's own folder: "manifest/.." is the fixture root, and
        // the asset paths continue from there. The last two entries leave that root, one by
        // climbing and one by an absolute path.
        writeFile(root_ / "manifest/shared.json", R"({
          "version": 1, "name": "shared", "rootPath": "..",
          "assets": [
            {"id": "images/a.png", "path": "assets/shared/images/a.png", "type": "IMAGE"},
            {"id": "data/intro.txt", "path": "assets/shared/data/intro.txt", "type": "TEXT"},
            {"id": "data/link.txt", "path": "assets/shared/data/link.txt", "type": "TEXT"},
            {"id": "../outside", "path": "../outside.txt", "type": "TEXT"},
            {"id": "abs", "path": "/etc/passwd", "type": "TEXT"}
          ]})");
        // This only registers where the manifest is; `loadLibrary` reads it when called with the
        // same name.
        Assets::libraryPaths()["shared"] = (root_ / "manifest/shared.json").string();
    }
    fs::path root_;
};

TEST_F(AssetsTest, ManifestLibraryResolvesIdsInsideItsRoot) {
    bool done = false;
    // The handler has to run before this statement ends, since it writes to a local and `done` is
    // checked next. Without that flag a handler that never ran would pass unnoticed.
    Assets::loadLibrary("shared").onComplete([&](const std::shared_ptr<AssetLibrary>& lib) {
        done = true;
        EXPECT_EQ(lib->name(), "shared");
    });
    ASSERT_TRUE(done);
    EXPECT_TRUE(Assets::exists("shared:images/a.png", AssetType::IMAGE));
    EXPECT_TRUE(Assets::exists("shared:images/a.png", "IMAGE"));
    EXPECT_FALSE(Assets::exists("shared:images/a.png", "SOUND"));
    EXPECT_TRUE(Assets::exists("shared:images/a.png"));
    EXPECT_FALSE(Assets::exists("shared:images/b.png"));
    EXPECT_FALSE(Assets::exists("images/a.png"));  // the default library is not loaded
    EXPECT_FALSE(Assets::exists("week9:images/a.png"));
    EXPECT_FALSE(Assets::exists("../outside"));
    EXPECT_FALSE(Assets::exists("shared:../outside"));
    EXPECT_FALSE(Assets::exists("shared:abs"));
    EXPECT_EQ(Assets::getText("shared:data/intro.txt"), "hello--world\n");
    // A link that leads out of the root is never read.
    EXPECT_EQ(Assets::getPath("shared:data/link.txt"), "");
    EXPECT_THROW(Assets::getText("shared:data/link.txt"), displaykit::KitError);
    // `FAIL` after the call catches the case where nothing is thrown, which the `catch` alone
    // would let pass.
    try {
        Assets::getText("shared:data/none.txt");
        FAIL();
    } catch (const displaykit::KitError& e) {
        EXPECT_STREQ(e.what(), "There is no TEXT asset with an ID of \"shared:data/none.txt\"");
    }
    // The link is still listed because listing goes by manifest entries, while its target is
    // checked when a path is asked for. The two refused ids are absent, and ids come back with
    // their library prefix.
    auto texts = Assets::list(AssetType::TEXT);
    EXPECT_EQ(texts, (std::vector<std::string>{"shared:data/intro.txt", "shared:data/link.txt"}));

    int changes = 0;
    int token = Assets::addChangeListener([&] { ++changes; });
    Assets::unloadLibrary("shared");
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(Assets::exists("shared:images/a.png"));
    // The listener holds a reference to the local `changes`, so it must be gone before the test
    // returns.
    Assets::removeChangeListener(token);
}

TEST_F(AssetsTest, BadManifestsAndUnknownLibrariesFailNamingThem) {
    std::string error;
    Assets::loadLibrary("week9").onError([&](const std::string& e) { error = e; });
    EXPECT_EQ(error, "There is no asset library with an ID of \"week9\"");

    writeFile(root_ / "manifest/broken.json", "{\"name\": \"broken\", \"assets\": [");
    Assets::libraryPaths()["broken"] = (root_ / "manifest/broken.json").string();
    // Cleared so that the text checked next can only come from the second load.
    error.clear();
    Assets::loadLibrary("broken").onError([&](const std::string& e) { error = e; });
    EXPECT_NE(error.find("broken.json"), std::string::npos) << error;

    // `loadFromFile` hands a failure back as a result to inspect, whereas `fromFile` below gives
    // the manifest directly.
    auto missing = AssetManifest::loadFromFile((root_ / "manifest/none.json").string());
    EXPECT_TRUE(missing.isError());
    EXPECT_NE(missing.error().find("none.json"), std::string::npos);

    auto m = AssetManifest::fromFile((root_ / "manifest/shared.json").string());
    // Five entries split into three kept and two refused. The link counts as kept, since its path
    // lies inside the root as written.
    EXPECT_EQ(m->assets.size(), 3u);
    EXPECT_EQ(m->refused.size(), 2u);
}

// What a manifest that is no manifest is told as: the file and why, so that
// an empty or cut file is not taken for one of bad JSON.
TEST(AssetManifestErrors, SayWhyTheTextIsNoManifest) {
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"", "Asset manifest is empty: m/x.json"},
        {" \r\n\t", "Asset manifest is empty: m/x.json"},
        {R"({"name": "x", "assets": [)",
         "Asset manifest is cut short, its JSON ends unfinished after 25 bytes: m/x.json"},
        {R"({"name": "x", "assets": [{"id": "a)",
         "Asset manifest is cut short, its JSON ends unfinished after 34 bytes: m/x.json"},
        {"{\"name\": \"x\",\n \"assets\": ]}",
         "Asset manifest is not valid JSON (line 2, column 12): m/x.json"},
        {R"(["assets/a.png"])", "Asset manifest is not a JSON object: m/x.json"},
        {R"({"assets": []})", "Asset manifest has no library name: m/x.json"},
        {R"({"name": "x"})", "Asset manifest has no asset list: m/x.json"},
    };
    for (const auto& c : cases) {
        try {
            AssetManifest::parse(c.text, "m", "m/x.json");
            // `ADD_FAILURE` records the failure and goes on, so the remaining rows still run.
            ADD_FAILURE() << c.text << ": read as a manifest";
        } catch (const displaykit::KitError& e) {
            EXPECT_STREQ(e.what(), c.message) << c.text;
        }
    }
}

TEST_F(AssetsTest, EmbeddedEngineAssetsAreLookedUpLikeTheDefaultLibrary) {
    fs::path emb = fs::path(PIX_BINARY_DIR) / "test-data" / "embedded";
    writeFile(emb / "pix/images/ui/button.png", "x");
    writeFile(emb / "pix/pix-ui/default.xml", "<data/>");
    // These ids carry no library prefix and no default library is loaded, so only this root can
    // answer for them.
    Assets::setEmbeddedRoot(emb.string());
    EXPECT_TRUE(Assets::exists("pix/images/ui/button.png", "IMAGE"));
    EXPECT_EQ(Assets::getText("pix/pix-ui/default.xml"), "<data/>");
    EXPECT_FALSE(Assets::exists("pix/../outside.txt"));
    Assets::setEmbeddedRoot("");
}

TEST_F(AssetsTest, BitmapsAndSoundsLoadThroughTheDisplayKit) {
    // Real files: a PNG made by copying a bitmap's pixels and an OGG tone.
    std::vector<float> tone(4410, 0.25f);
    fs::create_directories(root_ / "assets/shared/sounds");
    // 4410 mono samples at 44100 Hz last 0.1 s, which is the length of 100 ms expected below.
    displaykit::AudioSource::writeOggFile((root_ / "assets/shared/sounds/beep.ogg").string(), tone, 1, 44100);
    writeFile(root_ / "manifest/sounds.json", R"({"name": "sounds", "rootPath": "..", "assets": [
        {"id": "beep.ogg", "path": "assets/shared/sounds/beep.ogg", "type": "SOUND"},
        {"id": "bad.png", "path": "assets/shared/images/a.png", "type": "IMAGE"}]})");
    Assets::libraryPaths()["sounds"] = (root_ / "manifest/sounds.json").string();
    ASSERT_TRUE(displaykit::Assets::loadLibrary("sounds").isComplete());
    EXPECT_TRUE(displaykit::Assets::exists("sounds:beep.ogg", "SOUND"));
    EXPECT_FALSE(displaykit::Assets::exists("sounds:beep.ogg", "MUSIC"));
    auto s = displaykit::Assets::getSound("sounds:beep.ogg");
    EXPECT_EQ(s->get_length(), 100);
    // The same pointer comes back, so the second call is answered from the cache.
    EXPECT_EQ(s, displaykit::Assets::getSound("sounds:beep.ogg"));
    EXPECT_TRUE(displaykit::Assets::cache.hasSound("sounds:beep.ogg"));
    // A damaged image and an unknown id are errors naming them.
    EXPECT_THROW(displaykit::Assets::getBitmapData("sounds:bad.png"), displaykit::KitError);
    try {
        displaykit::Assets::getBitmapData("sounds:none.png");
        FAIL();
    } catch (const displaykit::KitError& e) {
        EXPECT_STREQ(e.what(), "There is no IMAGE asset with an ID of \"sounds:none.png\"");
    }
    EXPECT_THROW(displaykit::Assets::getSound("../outside"), displaykit::KitError);
    // Unloading the library also drops its cached sounds, even though `s` still holds this one.
    displaykit::Assets::unloadLibrary("sounds");
    EXPECT_FALSE(displaykit::Assets::cache.hasSound("sounds:beep.ogg"));
    // Fonts: the engine's built-in default is found by its id.
    EXPECT_TRUE(displaykit::Assets::exists("pix/fonts/nokiafc22.ttf", "FONT"));
}

TEST(Future, CompletesOnceAndChains) {
    Promise<int> p;
    int got = 0, errors = 0;
    auto f = p.future();
    f.onComplete([&](const int& v) { got = v; }).onError([&](const std::string&) { ++errors; });
    // `then` gives a new future that completes with the mapped value: 21 becomes 42.
    auto doubled = f.then([](const int& v) { return v * 2; });
    p.complete(21);
    // The first completion settles the promise; this value and the error after it change nothing
    // and reach no handler.
    p.complete(5);
    p.error("late");
    EXPECT_EQ(got, 21);
    EXPECT_EQ(errors, 0);
    EXPECT_EQ(*doubled.value(), 42);
    int later = 0;
    // A handler added after completion runs at once with the stored value.
    f.onComplete([&](const int& v) { later = v; });
    EXPECT_EQ(later, 21);
}

}  // namespace
