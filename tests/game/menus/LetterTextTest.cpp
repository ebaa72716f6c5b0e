// Sprite-letter text: glyph choice and placement, the instant and typed
// layouts, the typing timer and its blips, and the menu rows' glide; over a
// small letters atlas whose glyphs differ in size, and over the generated
// atlas when the build has it.
#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <string>
#include <vector>

#include "LetterSprite.h"
#include "LetterText.h"
#include "PixAnimation.h"
#include "PixAnimationController.h"
#include "PixFrame.h"
#include "PixFramesCollection.h"
#include "PixSound.h"
#include "PixTimer.h"
#include "PixTimerManager.h"
#include "PixTypedGroup.h"
#include "SoundFrontEnd.h"
#include "StageTestSupport.h"

namespace {

// The prefix is a frame's name without its number, so "Q capital" covers "Q capital0000" and "Q
// capital0001". Width and height are in pixels.
struct Glyph {
    std::string prefix;
    int width;
    int height;
};

// Every glyph the game's atlas has, each of its own size.
std::vector<Glyph> glyphs() {
    // The sizes run through short cycles, so a wrongly chosen glyph tends to show up as a wrong
    // position: A, B and C bold are 40, 41 and 42 wide, and D is 40 again. The bold glyphs share
    // one height, 60.
    std::vector<Glyph> out;
    for (int i = 0; i < 26; i++) {
        const std::string up(1, static_cast<char>('A' + i)), lo(1, static_cast<char>('a' + i));
        out.push_back({up + " bold", 40 + i % 3, 60});
        out.push_back({up + " capital", 30 + i % 5, 50 + i % 4});
        out.push_back({lo + " lowercase", 20 + i % 4, 30 + i % 7});
    }
    for (char d = '0'; d <= '9'; d++) out.push_back({std::string(1, d), 25 + (d - '0'), 45});
    // These names must match the spelling the sprite looks up; with "apostraphie" changed here,
    // the apostrophe would find no picture.
    out.push_back({"exclamation point", 10, 41});
    out.push_back({"apostraphie", 11, 42});
    out.push_back({"period", 12, 43});
    out.push_back({"question mark", 13, 44});
    return out;
}

const Glyph& glyph(const std::string& prefix) {
    // The table is built once and kept, so the returned reference stays valid for the whole run.
    static const std::vector<Glyph> all = glyphs();
    for (const auto& g : all)
        if (g.prefix == prefix) return g;
    // A misspelt prefix ends the test here instead of yielding a made-up size.
    throw std::runtime_error("no glyph " + prefix);
}

// The atlas is built from glyphs(), and the tests work out expected positions from the same table
// through glyph(), so a changed size reaches both sides. Instant rows are complete once made,
// while typed rows start a timer and grow only as frame() runs updates.
class LetterTextTest : public stagetest::StageTest {
protected:
    void SetUp() override {
        StageTest::SetUp();
        letters();
        for (int i = 1; i <= 4; i++) sound("PAL_" + std::to_string(i), 3000);
        // Loading comes last, after the atlas and the sounds have been added to the tree.
        tree.load();
    }

    // "images/letters.png" with two frames per glyph in cells of 50 x 70.
    void letters() {
        // 92 glyphs of two frames fill 184 cells, twenty to a row, which makes 10 rows and an
        // image of 1000 x 700. The largest glyph sides are 42 and 60, so no glyph reaches into the
        // next cell.
        std::string xml = "<?xml version=\"1.0\"?>\n<TextureAtlas imagePath=\"letters.png\">\n";
        const int columns = 20;
        int n = 0;
        for (const auto& g : glyphs()) {
            // n numbers the cells across all glyphs while f restarts for each: cell 23 is column 3
            // of row 1, at x 150 and y 70.
            for (int f = 0; f < 2; f++, n++) {
                xml += "  <SubTexture name=\"" + frameName(g.prefix, f) + "\" x=\"" +
                       std::to_string((n % columns) * 50) + "\" y=\"" + std::to_string((n / columns) * 70) +
                       "\" width=\"" + std::to_string(g.width) + "\" height=\"" + std::to_string(g.height) +
                       "\"/>\n";
            }
        }
        xml += "</TextureAtlas>\n";
        // Adding columns - 1 rounds the division up, so a last row that is only partly filled
        // still lies inside the image.
        image("letters", columns * 50, (n + columns - 1) / columns * 70);
        tree.add("default", "assets/images/letters.xml", "TEXT", xml);
    }

    static std::vector<std::shared_ptr<LetterSprite>> glyphsOf(const std::shared_ptr<LetterText>& row) {
        std::vector<std::shared_ptr<LetterSprite>> out;
        for (const auto& m : row->get_members())
            if (m) out.push_back(m);
        return out;
    }
    static std::string anim(const std::shared_ptr<LetterSprite>& s) {
        // This is the name the sprite gave its animation, the character itself. It does not tell
        // which picture is used; shown() does that.
        auto a = s->animation->get_curAnim();
        return a ? *a->name : "";
    }
    // The frame the glyph shows.
    static std::string shown(const std::shared_ptr<LetterSprite>& s) {
        auto a = s->animation->get_curAnim();
        if (!a) return "";
        // Two lookups in a row: curFrame picks an entry of the animation's own list, and that
        // entry is the index into the atlas's frames.
        return *s->frames->frames[(*a->frames)[a->curFrame]]->name;
    }
    // The manager is global, so a count of 0 means that no timer from any row is left running.
    static size_t timers() { return PixTimer::globalManager->_timers.size(); }
    // Update steps until the row stops growing; the step (counted from 1) at which each glyph came.
    std::vector<int> typeOut(const std::shared_ptr<LetterText>& row, int steps = 200) {
        // All the steps are run even after the last glyph has come, so the caller has to allow
        // enough for the text. A step that brings two glyphs is recorded twice.
        std::vector<int> at;
        for (int step = 1; step <= steps; step++) {
            frame();
            while (static_cast<int>(glyphsOf(row).size()) > static_cast<int>(at.size())) at.push_back(step);
        }
        return at;
    }
};

}  // namespace

TEST_F(LetterTextTest, SpriteTakesTheLettersAtlasAndGlyphs) {
    auto s = make<LetterSprite>(5, 7);
    ASSERT_NE(s->frames, nullptr);
    EXPECT_TRUE(s->antialiasing);
    EXPECT_EQ(s->row, 0);

    s->createLetter("Q");
    EXPECT_EQ(anim(s), "Q");
    EXPECT_EQ(shown(s), "Q capital0000");
    EXPECT_EQ(s->animation->get_curAnim()->frameRate, 24);
    EXPECT_TRUE(s->animation->get_curAnim()->looped);
    EXPECT_EQ(s->animation->get_curAnim()->frames->size(), 2u);
    EXPECT_EQ(s->get_width(), glyph("Q capital").width);
    // Letters stand on a line at 110: Q capital is 50 high, so y becomes 60 and the starting 7 is
    // dropped.
    EXPECT_EQ(s->y, 110 - glyph("Q capital").height);
    EXPECT_EQ(s->x, 5);

    auto lower = make<LetterSprite>(0, 300);
    lower->row = 2;
    lower->createLetter("q");
    EXPECT_EQ(shown(lower), "q lowercase0000");
    // Each row adds 60. The lowercase q is 32 high, so y is 110 - 32 + 120 = 198, whatever the 300
    // it was made with.
    EXPECT_EQ(lower->y, 110 - glyph("q lowercase").height + 120);

    // Unlike letters, digits and symbols keep the y they were made with, except the period, which
    // goes 50 lower. "#" has no glyph: it shows nothing and stays where it is.
    const struct {
        std::string character;
        std::string frame;
        double y;
    } cases[] = {{"7", "70000", 300},      {"!", "exclamation point0000", 300}, {"'", "apostraphie0000", 300},
                 {".", "period0000", 350}, {"?", "question mark0000", 300},     {"#", "", 300}};
    for (const auto& c : cases) {
        auto g = make<LetterSprite>(0, 300);
        if (c.character == "7")
            g->createNumber(c.character);
        else
            g->createSymbol(c.character);
        EXPECT_EQ(shown(g), c.frame) << c.character;
        if (!c.frame.empty()) {
            EXPECT_EQ(anim(g), c.character);
        }
        EXPECT_EQ(g->y, c.y) << c.character;
    }

    auto bold = make<LetterSprite>(0, 33);
    // The animation keeps the name asked for, "k", though the picture is the capital K. Bold
    // letters are not moved to the line at 110, so y stays 33.
    bold->createBold("k");
    EXPECT_EQ(anim(bold), "k");
    EXPECT_EQ(shown(bold), "K bold0000");
    EXPECT_EQ(bold->y, 33);
    EXPECT_EQ(bold->get_height(), 60);
}

TEST_F(LetterTextTest, InstantBoldWordsLeaveOneGapForSpaces) {
    auto row = make<LetterText>(0, 0, "AB   cd", true);
    const auto g = glyphsOf(row);
    ASSERT_EQ(g.size(), 4u);
    const double a = glyph("A bold").width, b = glyph("B bold").width, c = glyph("C bold").width;
    EXPECT_EQ(g[0]->x, 0);
    EXPECT_EQ(g[1]->x, a);
    // However many spaces stand between the words, the gap is 40. With widths 40, 41 and 42 the
    // four letters land at 0, 40, 121 and 163.
    EXPECT_EQ(g[2]->x, a + b + 40);
    EXPECT_EQ(g[3]->x, a + b + 40 + c);
    for (const auto& s : g) EXPECT_EQ(s->y, 0);  // bold glyphs share their top edge
    EXPECT_EQ(shown(g[2]), "C bold0000");
    EXPECT_EQ(row->lastSprite, g[3]);
    EXPECT_FALSE(row->lastWasSpace);
    EXPECT_EQ(row->text, "AB   cd");
    EXPECT_EQ(row->_finalText, "AB   cd");
    // One entry for each character, the three spaces included: 2 + 3 + 2.
    EXPECT_EQ(row->splitWords.size(), 7u);
    EXPECT_EQ(timers(), 0u);
}

TEST_F(LetterTextTest, InstantPlainRowDropsHyphensDigitsAndSymbols) {
    // Placed away from the origin: the packing works on the row's own layout.
    auto row = make<LetterText>(100, 50, " Silk-Ribbons 4ever!");
    const auto g = glyphsOf(row);
    // In the instant layout only letters become sprites. Spaces and the hyphen leave a gap, while
    // the digit and the exclamation mark leave no trace.
    const std::string expected = "SilkRibbonsever";
    ASSERT_EQ(g.size(), expected.size());
    double x = 40;  // a leading space shifts the first letter
    for (size_t i = 0; i < g.size(); i++) {
        const std::string c(1, expected[i]);
        const std::string prefix = c + (std::isupper(expected[i]) ? " capital" : " lowercase");
        // Index 4 is the R after "Silk-" and index 11 the first letter of "ever"; a gap goes in
        // front of the letter that follows it.
        if (i == 4) x += 40;   // the hyphen
        if (i == 11) x += 40;  // the space; the digit leaves no hole
        EXPECT_EQ(shown(g[i]), prefix + "0000") << i;
        // The S is 33 wide, so the next letter stands at 100 + 40 + 33 = 173.
        EXPECT_EQ(g[i]->x, 100 + x) << i;
        EXPECT_EQ(g[i]->y + g[i]->get_height(), 50 + 110) << i;  // a shared bottom edge
        // Instant letters are packed edge to edge, without the 3 pixels that typed ones get.
        x += glyph(prefix).width;
    }
}

TEST_F(LetterTextTest, EmptyTextMakesNoLettersAndNoTimer) {
    for (bool typed : {false, true}) {
        auto row = make<LetterText>(10, 10, "", false, typed);
        EXPECT_EQ(row->get_length(), 0);
        EXPECT_EQ(timers(), 0u);
        // Neither layout splits an empty text, so not even an empty entry is left behind.
        EXPECT_TRUE(row->splitWords.empty());
    }
    // Called by hand on nothing, the typed layout starts no endless timer.
    auto row = make<LetterText>();
    row->startTypedText();
    EXPECT_EQ(timers(), 0u);
}

TEST_F(LetterTextTest, TypedPlainTextPlacesLinesDigitsAndSymbols) {
    auto row = make<LetterText>(0, 0, "ab 1\nc.#!", false, true);
    // Making the row only starts the timer; the glyphs come with later updates.
    EXPECT_EQ(row->get_length(), 0);
    EXPECT_EQ(timers(), 1u);
    typeOut(row);
    const auto g = glyphsOf(row);
    // Of the nine characters only the space and the line feed give no sprite; "#" gets one even
    // though it has no picture.
    ASSERT_EQ(g.size(), 7u);  // a b 1 c . # !
    const double wa = glyph("a lowercase").width, wb = glyph("b lowercase").width;
    const double wc = glyph("c lowercase").width, wp = glyph("period").width;

    EXPECT_EQ(g[0]->x, 90);
    EXPECT_EQ(g[0]->y, 110 - glyph("a lowercase").height);
    EXPECT_EQ(g[1]->x, 90 + wa + 3);
    // Typed glyphs are 3 apart and a space adds 20. With a 20 and b 21 wide, b stands at 113 and
    // the digit at 90 + 23 + 24 + 20 = 157.
    EXPECT_EQ(g[2]->x, 90 + wa + 3 + wb + 3 + 20);
    EXPECT_EQ(g[2]->y, 55);
    EXPECT_EQ(shown(g[2]), "10000");
    // The next line starts again at 90, 60 lower for plain letters.
    EXPECT_EQ(g[3]->x, 90);
    EXPECT_EQ(g[3]->row, 1);
    // The c is 32 high, so it lands at 110 - 32 + 60 = 138.
    EXPECT_EQ(g[3]->y, 110 - glyph("c lowercase").height + 60);
    EXPECT_EQ(g[4]->x, 90 + wc + 3);
    // Glyphs that are not placed by their bottom edge take y from the line, 55 times its number:
    // 110 on the second line, and 50 more for the period.
    EXPECT_EQ(g[4]->y, 110 + 50);
    EXPECT_EQ(g[5]->x, 90 + wc + 3 + wp + 3);
    EXPECT_EQ(g[5]->y, 110);
    EXPECT_EQ(anim(g[5]), "");  // placed, with no glyph of its own
    EXPECT_EQ(shown(g[6]), "exclamation point0000");
    // The line factor starts at 1 and grows with each line feed.
    EXPECT_EQ(row->yMulti, 2);
}

TEST_F(LetterTextTest, TypedBoldTextStartsNewLinesAtZero) {
    auto row = make<LetterText>(0, 0, "Ab\nc", true, true);
    typeOut(row, 100);
    const auto g = glyphsOf(row);
    ASSERT_EQ(g.size(), 3u);
    // Bold lines begin at 0, where plain ones begin at 90.
    EXPECT_EQ(g[0]->x, 0);
    EXPECT_EQ(g[0]->y, 55);
    EXPECT_EQ(g[1]->x, glyph("A bold").width + 3);
    EXPECT_EQ(g[2]->x, 0);
    // Bold letters keep the line's y, 2 * 55 here, and get no shift for their height.
    EXPECT_EQ(g[2]->y, 110);
    EXPECT_EQ(shown(g[2]), "C bold0000");
}

TEST_F(LetterTextTest, TypedTextTicksOncePerCharacter) {
    // 60 update steps per second: 0.05 s is 3 steps, 0.04 to 0.09 s 3 to 6 (a
    // frame of 17 ms now and then runs two steps).
    const std::string text = "abcdefghijklmnopqrst";
    auto row = make<LetterText>(0, 0, text, false, true);
    const auto at = typeOut(row, 300);
    // Asserted first, so that the loop below really covers the whole text.
    ASSERT_EQ(at.size(), text.size());
    EXPECT_GE(at[0], 3);
    EXPECT_LE(at[0], 4);
    for (size_t i = 1; i < at.size(); i++) {
        EXPECT_GE(at[i] - at[i - 1], 2) << i;
        EXPECT_LE(at[i] - at[i - 1], 6) << i;
    }
    // The timer leaves the manager once the last character has been typed.
    EXPECT_EQ(timers(), 0u);

    // Each character takes a tick, drawable or not.
    auto spaced = make<LetterText>(0, 0, "a \n\n b", false, true);
    const auto spacedAt = typeOut(spaced, 100);
    ASSERT_EQ(spacedAt.size(), 2u);
    // Five ticks lie between the letters: the space, two line feeds, the second space and the b
    // itself, each at least 2 steps long.
    EXPECT_GE(spacedAt[1] - spacedAt[0], 5 * 2);
    EXPECT_EQ(glyphsOf(spaced)[1]->x, 90 + 20);  // after the line feeds: 0, then the space's 20
    // Each line feed counts as a row, even with nothing drawn between the two.
    EXPECT_EQ(glyphsOf(spaced)[1]->row, 2);
}

TEST_F(LetterTextTest, TypingBlipsSometimes) {
    const std::string text(60, 'x');
    auto row = make<LetterText>(0, 0, text, false, true);
    typeOut(row, 600);
    // All the characters must be out before the blips are counted, or the bounds below would not
    // fit.
    ASSERT_EQ(row->get_length(), 60);
    int playing = 0;
    for (const auto& s : PixG::sound->list->members)
        if (s && s->get_playing()) playing++;
    // 40 % of 60 characters: far from none and far from all.
    EXPECT_GT(playing, 5);
    // The blips are random, so the count is only bounded: about 24 are expected, and those that
    // have already finished playing are not counted.
    EXPECT_LT(playing, 45);
}

TEST_F(LetterTextTest, MenuRowsGlideToTheirSlots) {
    auto row = make<LetterText>(0, 0, "ab");
    const double firstX = glyphsOf(row)[0]->x;
    row->update(1 / 60.0);
    EXPECT_EQ(row->x, 0);  // not a menu item

    row->isMenuItem = true;
    row->update(1 / 60.0);
    // One update covers 16 % of the remaining way: from 0 towards 345.6 that is 55.296, and
    // towards 90 it is 14.4.
    EXPECT_DOUBLE_EQ(row->y, 0.16 * 345.6);
    EXPECT_DOUBLE_EQ(row->x, 0.16 * 90);
    // The glyphs move along with the row, by the same distance.
    EXPECT_DOUBLE_EQ(glyphsOf(row)[0]->x, firstX + row->x);
    // Each update leaves 84 % of the distance, so after 400 of them the rest is far below the
    // tolerance.
    for (int i = 0; i < 400; i++) row->update(1 / 60.0);
    EXPECT_NEAR(row->x, 90, 1e-9);
    EXPECT_NEAR(row->y, 345.6, 1e-9);

    // A slot lies at x = 90 + 20 * targetY and y = 345.6 + 156 * targetY, so -1 gives 70 and
    // 189.6, and the 2 used further down gives 130 and 657.6.
    row->targetY = -1;
    for (int i = 0; i < 400; i++) row->update(1 / 60.0);
    EXPECT_NEAR(row->x, 70, 1e-9);
    EXPECT_NEAR(row->y, 189.6, 1e-9);
    // The letter's bottom edge is still 110 below the row's y, so gliding does not disturb the
    // layout inside the row.
    EXPECT_NEAR(glyphsOf(row)[1]->y + glyphsOf(row)[1]->get_height(), 189.6 + 110, 1e-9);

    row->targetY = 2;
    for (int i = 0; i < 400; i++) row->update(1 / 60.0);
    EXPECT_NEAR(row->x, 130, 1e-9);
    EXPECT_NEAR(row->y, 345.6 + 312, 1e-9);
}

// The generated atlas has a glyph for every character the layouts draw.
TEST_F(LetterTextTest, GeneratedAtlasHasEveryGlyph) {
    // A build without generated assets has nothing to check here, so the test is skipped and not
    // failed.
    if (!AssetTree::loadGenerated()) GTEST_SKIP() << "this build has no generated assets";
    auto plain = make<LetterSprite>(0, 0);
    ASSERT_NE(plain->frames, nullptr);
    for (char c = 'a'; c <= 'z'; c++) {
        // In ASCII a capital comes 32 before its small letter.
        const std::string lo(1, c), up(1, static_cast<char>(c - 32));
        for (const std::string& l : {lo, up}) {
            auto s = make<LetterSprite>(0, 0);
            s->createLetter(l);
            // Animations are named after the character asked for, so looking up that character
            // tells whether its glyph was found.
            EXPECT_NE(s->animation->getByName(l), nullptr) << l;
            auto b = make<LetterSprite>(0, 0);
            // Bold is tried with both cases, since both use the capital's picture but each is
            // registered under its own name.
            b->createBold(l);
            EXPECT_NE(b->animation->getByName(l), nullptr) << l << " bold";
        }
    }
    for (char c : std::string("0123456789")) {
        auto s = make<LetterSprite>(0, 0);
        s->createNumber(std::string(1, c));
        EXPECT_NE(s->animation->getByName(std::string(1, c)), nullptr) << c;
    }
    for (const char* c : {"!", "'", ".", "?"}) {
        auto s = make<LetterSprite>(0, 0);
        s->createSymbol(c);
        EXPECT_NE(s->animation->getByName(c), nullptr) << c;
    }
    // The assets are global state, so the generated ones are dropped before another test runs.
    windowkit::Assets::reset();
}
