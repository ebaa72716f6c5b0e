// Font paths, the font-name map, font definitions, text borders, label
// styles and the localisation hook of the layout's font functions.
#include "BorderDef.h"
#include "ButtonLabelStyle.h"
#include "CheckStyle.h"
#include "FontDef.h"
#include "FontFixer.h"
#include "IFireTongue.h"
#include "IPixUIState.h"
#include "PixAssets.h"
#include "PixError.h"
#include "PixMake.h"
#include "PixSubState.h"
#include "PixText.h"
#include "PixTrace.h"
#include "PixUI.h"
#include "RunningGameTest.h"
#include "U.h"
#include "UiKitTestSupport.h"
#include "displaykit/text/TextField.h"
#include "displaykit/text/TextFormat.h"

namespace {

// Follows a font from a name and style word, through file lookup, to a definition applied to a
// text. Style words become a letter at the end of the file name, lookups try extensions, and the
// fixer maps a family name back to the file it came from. Definitions, borders and label styles
// are then read from XML, cloned and applied. The last case starts a game whose state renames
// fonts, so the name map and the running state are shared data that each fixture has to set up.
const char* SANS = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* SANS_BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

class FontTest : public UiKitTest {
protected:
    // The name map is static and outlives a single test, so it is emptied on both sides; an entry
    // left by an earlier test would change what the fixer returns.
    void SetUp() override {
        UiKitTest::SetUp();
        FontFixer::name2File.reset();
    }
    void TearDown() override {
        FontFixer::name2File.reset();
        UiKitTest::TearDown();
    }
    // A real font file under the id.
    void addFont(const std::string& id, const char* source = SANS) {
        // Overwriting lets a test put a different face under an id it has already used.
        std::filesystem::copy_file(source, path(id), std::filesystem::copy_options::overwrite_existing);
        // Registration follows the copy, so the new file is on disk by the time the assets are
        // registered.
        registerAssets();
    }
};

TEST(FontPaths, StyleWordsBecomeLetters) {
    // Both flags together give "z" whichever order the words come in, and case is ignored. A word
    // that is not recognised, such as "heavy", adds no letter, just like an empty or absent style.
    struct Case {
        std::optional<std::string> style;
        const char* letter;
    } cases[] = {{"bold", "b"},   {"BOLD", "b"}, {"b", "b"},    {"Bold-Italic", "z"}, {"italic-bold", "z"},
                 {"boldi", "z"},  {"ib", "z"},   {"z", "z"},    {"italic", "i"},      {"I", "i"},
                 {"regular", ""}, {"", ""},      {"heavy", ""}, {std::nullopt, ""}};
    for (const auto& c : cases)
        EXPECT_EQ(U::fontStr("vera", c.style), std::string("assets/fonts/vera") + c.letter)
            << c.style.value_or("-");
    EXPECT_EQ(U::_font("vera", "bold"), "assets/fonts/verab");
    EXPECT_EQ(U::fontStr("assets/fonts/vera"), "assets/fonts/vera");
    // The folder is left off only when the name starts with it; finding it further along, as here,
    // does not count.
    EXPECT_EQ(U::fontStr("x/assets/fonts/vera"), "assets/fonts/x/assets/fonts/vera");
    EXPECT_EQ(PixUI::fontStr("vera", "Bold-Italic"), "assets/fonts/veraz");
    EXPECT_EQ(PixUI::fontStr("assets/fonts/vera", ""), "assets/fonts/vera");
}

TEST_F(FontTest, FontPathsPreferTtfThenOtf) {
    // With no file to choose from, the answer is still a path, and it ends in ".ttf".
    EXPECT_EQ(U::font("plainface", "bold"),
              "assets/fonts/plainfaceb.ttf");  // neither exists (no shipped font has this name)
    addFont("assets/fonts/plainfaceb.otf", SANS_BOLD);
    EXPECT_EQ(U::font("plainface", "bold"), "assets/fonts/plainfaceb.otf");
    EXPECT_EQ(U::font("plainface", "bold", std::string(".otf")), "assets/fonts/plainfaceb.otf");
    // Once both files exist the ".ttf" wins, although the ".otf" was found a moment earlier, so
    // the choice is made anew on each call.
    addFont("assets/fonts/plainfaceb.ttf", SANS_BOLD);
    EXPECT_EQ(U::font("plainface", "bold"), "assets/fonts/plainfaceb.ttf");
    EXPECT_EQ(U::font("assets/fonts/plainfaceb.ttf"),
              "assets/fonts/plainfaceb.ttf");  // no second prefix or extension
}

TEST_F(FontTest, TheFixerMapsFamilyNamesBackToFiles) {
    addFont("assets/fonts/vera.ttf");
    // The map is still empty here, so the family name comes back as given. The lookup on the next
    // line is what records it, and the same call then returns the file.
    EXPECT_EQ(FontFixer::fix("DejaVu Sans"), "DejaVu Sans");
    EXPECT_EQ(U::font("vera"), "assets/fonts/vera.ttf");
    EXPECT_EQ(FontFixer::fix("DejaVu Sans"), "assets/fonts/vera.ttf");
    (*FontFixer::name2File)["x.ttf"] = "elsewhere";
    EXPECT_EQ(FontFixer::fix("x.ttf"), "x.ttf");  // a ".ttf" string never consults the map
    // When a family name is passed along, the result comes from the map entry for that name and
    // not from the first argument.
    EXPECT_EQ(FontFixer::add("anything", std::string("DejaVu Sans")), "assets/fonts/vera.ttf");
    EXPECT_EQ(FontFixer::add("assets/fonts/none.ttf"), "assets/fonts/none.ttf");
}

TEST_F(FontTest, ADamagedFontFileNamesNothingAndIsTracedOnceNamingIt) {
    addText("assets/fonts/broken.ttf", "not a font");
    std::vector<std::string> lines;
    // Tracing is silent in the surrounding tests, so it has to be switched on before the handler
    // can collect anything.
    PixTrace::setSilent(false);
    PixTrace::setHandler([&](const std::string& m, const PixTracePos&) { lines.push_back(m); });
    // Two lookups of the same bad file must leave one line in the trace, while both still return
    // the path.
    for (int i = 0; i < 2; ++i) EXPECT_EQ(U::font("broken"), "assets/fonts/broken.ttf");
    // The handler holds a reference to the local vector, so it is removed before that vector goes
    // out of scope.
    PixTrace::setHandler(nullptr);
    PixTrace::setSilent(true);
    // The size is asserted, not just expected, because the next line indexes the first element.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("assets/fonts/broken.ttf"), std::string::npos) << lines[0];
    EXPECT_EQ(FontFixer::fix("broken"), "broken");
}

TEST_F(FontTest, FromStrResolvesNameFileAndStyle) {
    addFont("assets/fonts/vera.ttf");
    addFont("assets/fonts/verab.ttf", SANS_BOLD);
    for (const std::string in : {"assets/fonts/vera.ttf", "assets/fonts/vera"}) {
        // The definition starts with another name and a preferred ".otf", to show that the name
        // and file are replaced by what was found while the extension preference stays.
        FontDef def(std::string("x"), std::string(".otf"));
        def.fromStr(in);
        EXPECT_EQ(def.name, "assets/fonts/vera") << in;
        EXPECT_EQ(def.file, "assets/fonts/vera.ttf") << in;
        EXPECT_FALSE(*def.format->bold);
        EXPECT_FALSE(*def.format->italic);
        EXPECT_EQ(def.extension, ".otf");
    }
    FontDef bold(std::string("x"));
    // The trailing "b" of the file name is read back as the bold flag.
    bold.fromStr("assets/fonts/verab.ttf");
    EXPECT_EQ(bold.file, "assets/fonts/verab.ttf");
    EXPECT_TRUE(*bold.format->bold);

    FontDef none(std::string("keep"));
    // No font is found for "nofont_i", so the name stays, but its style still counts: the "i" sets
    // the italic flag and goes in before the extension of the existing file, turning plain.ttf
    // into plaini.ttf.
    none.file = "fonts/plain.ttf";
    none.fromStr("nofont_i");
    EXPECT_EQ(none.name, "keep");
    EXPECT_TRUE(*none.format->italic);
    EXPECT_FALSE(*none.format->bold);
    EXPECT_EQ(none.file, "fonts/plaini.ttf");
}

TEST(FontDefStyle, StyleWordsSetFlagsAndTheFileFollows) {
    FontDef def(std::string("v"), std::nullopt, std::string("assets/fonts/verab.ttf"));
    // The old style letter is replaced, not added to: verab.ttf becomes verai.ttf, then veraz.ttf,
    // and an unknown word clears both flags and takes the letter away again.
    def.setFontStyle("italic");
    EXPECT_EQ(def.file, "assets/fonts/verai.ttf");
    def.setFontStyle("both");
    EXPECT_EQ(def.file, "assets/fonts/veraz.ttf");
    def.setFontStyle("italic-bold");  // known to the path functions, not here
    EXPECT_FALSE(*def.format->bold);
    EXPECT_FALSE(*def.format->italic);
    EXPECT_EQ(def.file, "assets/fonts/vera.ttf");
    FontDef empty(std::nullopt);
    empty.setFontStyle("bold");
    // With no file set, the style letter alone becomes the file.
    EXPECT_EQ(empty.file, "b");
    EXPECT_EQ(empty.getFontStyle(std::nullopt), "");
    // Of two stacked extensions the last one is reported, whereas stripping removes both.
    EXPECT_EQ(empty.getFontExtension("a.otf.ttf"), ".ttf");
    EXPECT_EQ(*empty.stripFontExtensions("a.ttf.otf"), "a");
    EXPECT_FALSE(empty.stripFontExtensions(std::nullopt));
}

TEST(FontDefSize, SizeTruncatesAndClonesAreIndependent) {
    FontDef def(std::string("v"));
    // The size in the format may be fractional; reading it cuts the fraction off, so 12.9 gives
    // 12, and stores the result in _size.
    def.format->size = 12.9;
    EXPECT_EQ(def.get_size(), 12);
    EXPECT_EQ(def._size, 12);
    def.format->size = 7.5;
    // Printing refreshes _size as well, which is why it reads 7 below without a call to
    // get_size().
    EXPECT_NE(def.toString().find("size:7"), std::string::npos);
    EXPECT_EQ(def._size, 7);
    def.format->letterSpacing = 2;
    def.format->kerning = true;
    def.border->style = PixTextBorderStyle::SHADOW;
    auto c = def.clone();
    EXPECT_EQ(c->get_size(), 7);
    EXPECT_EQ(c->format->letterSpacing, 2);
    // Size, letter spacing and border style come across in the clone, but the kerning flag set
    // above does not.
    EXPECT_FALSE(c->format->kerning);
    EXPECT_EQ(c->border->style, PixTextBorderStyle::SHADOW);
    // Changing the clone must leave the source alone, so the format and the border have to be
    // separate objects and not shared pointers.
    c->format->size = 30;
    c->border->style = PixTextBorderStyle::NONE;
    EXPECT_EQ(def.get_size(), 7);
    EXPECT_EQ(def.border->style, PixTextBorderStyle::SHADOW);
    FontDef unset(std::string("u"));
    EXPECT_EQ(unset.get_size(), 0);
}

TEST(FontDefXml, NodesGiveFileSizeColourAlignmentAndBorder) {
    // A bare node fixes the defaults: size 8, opaque white, left aligned, no border and an empty
    // file.
    auto plain = FontDef::fromXML(UiKitTest::element("<t/>"));
    EXPECT_EQ(plain->file, "");
    EXPECT_EQ(plain->get_size(), 8);
    EXPECT_EQ(*plain->format->color, 0xFFFFFFFFu);
    EXPECT_EQ(*plain->format->align, displaykit::TextFormatAlign::LEFT);
    EXPECT_EQ(plain->border->style, PixTextBorderStyle::NONE);
    struct Case {
        const char* style;
        const char* file;
    } cases[] = {{"bold", "b"}, {"italic", "i"}, {"bolditalic", "z"}};
    // Without a font attribute the file is nothing but the style letter.
    for (const auto& c : cases)
        EXPECT_EQ(FontDef::fromXML(UiKitTest::element(std::string("<t style='") + c.style + "'/>"))->file,
                  c.file);
    auto full = FontDef::fromXML(UiKitTest::element(
        "<t font='vera' style='bold' size='16' color='0xff0000' align='Center' outline='0x000000'/>"));
    // The file carries the style letter and extension, while the name keeps the attribute's text.
    // The six-digit outline colour gains full alpha, so 0x000000 is read as 0xFF000000.
    EXPECT_EQ(full->file, "assets/fonts/verab.ttf");
    EXPECT_EQ(full->name, "vera");
    EXPECT_EQ(full->get_size(), 16);
    EXPECT_EQ(*full->format->align, displaykit::TextFormatAlign::CENTER);
    EXPECT_EQ(full->border->style, PixTextBorderStyle::OUTLINE);
    EXPECT_EQ(full->border->color, 0xFF000000u);
    // A colour that cannot be parsed raises an error and does not fall back to the default white.
    EXPECT_THROW(FontDef::fromXML(UiKitTest::element("<t color='bogus'/>")), PixError);
}

TEST(BorderDefXml, BorderAttributesAndTheStyleNamingAttributes) {
    // Border words are case-sensitive, so "Shadow" gives no border. An attribute named after a
    // style selects that style and may hold its colour: "true" selects it with colour 0, while
    // "false" and "none" pass on to the next one. In the last row border and border_color both win
    // over the shadow attribute.
    struct Case {
        const char* xml;
        PixTextBorderStyle style;
        uint32_t color;
    } cases[] = {
        {"<t/>", PixTextBorderStyle::NONE, 0},
        {"<t border='Shadow'/>", PixTextBorderStyle::NONE, 0},
        {"<t border='shadow' border_color='0xff00ff00'/>", PixTextBorderStyle::SHADOW, 0xFF00FF00},
        {"<t border='outline_fast'/>", PixTextBorderStyle::OUTLINE_FAST, 0},
        {"<t shadow='0xFF000000'/>", PixTextBorderStyle::SHADOW, 0xFF000000},
        {"<t shadow='true'/>", PixTextBorderStyle::SHADOW, 0},
        {"<t shadow='false' outline='0xff0000ff'/>", PixTextBorderStyle::OUTLINE, 0xFF0000FF},
        {"<t shadow='none' outline_fast='red'/>", PixTextBorderStyle::OUTLINE_FAST, 0xFFFF0000},
        {"<t border='outline' shadow='0xFFFF0000' border_color='0xff112233'/>", PixTextBorderStyle::OUTLINE,
         0xFF112233},
    };
    for (const auto& c : cases) {
        auto b = BorderDef::fromXML(UiKitTest::element(c.xml));
        EXPECT_EQ(b->style, c.style) << c.xml;
        EXPECT_EQ(b->color, c.color) << c.xml;
    }
    auto plain = BorderDef::fromXML(UiKitTest::element("<t/>"));
    EXPECT_EQ(plain->size, 1);
    // Quality starts at 0 when read from XML but at 1 when built through the constructor, as
    // checked further down.
    EXPECT_EQ(plain->quality, 0);
    auto sized = BorderDef::fromXML(UiKitTest::element("<t border_size='3' border_quality='0.5'/>"));
    EXPECT_EQ(sized->size, 3);
    EXPECT_EQ(sized->quality, 0.5);
    EXPECT_THROW(BorderDef::fromXML(UiKitTest::element("<t border_color='nope'/>")), PixError);

    BorderDef made(PixTextBorderStyle::SHADOW, 0xFF000000);
    EXPECT_EQ(made.size, 1);
    EXPECT_EQ(made.quality, 1);
    auto copy = made.clone();
    // The source is changed after cloning, so a shared object would show up as size 4 in the copy.
    made.size = 4;
    EXPECT_EQ(copy->size, 1);
}

class StyleTest : public UiKitTest {};

TEST_F(StyleTest, BordersAndLabelStylesApplyToTexts) {
    auto text = make<PixText>(0, 0, 100, std::string("hi"), 8);
    // Size 2 and quality 0.5 differ from the constructor defaults of 1, so the later check of the
    // size can tell that the border was replaced.
    BorderDef(PixTextBorderStyle::OUTLINE, 0xFF00FF00, 2, 0.5).apply(*text);
    EXPECT_EQ(text->borderStyle, PixTextBorderStyle::OUTLINE);
    EXPECT_EQ(text->borderColor, 0xFF00FF00u);
    EXPECT_EQ(text->borderSize, 2);
    EXPECT_EQ(text->borderQuality, 0.5);

    // Only the colour: nothing else changes.
    ButtonLabelStyle(nullptr, std::nullopt, PixColor(0xFF0000FF)).apply(*text);
    EXPECT_EQ(text->borderStyle, PixTextBorderStyle::OUTLINE);
    EXPECT_EQ(text->get_alignment(), "left");
    EXPECT_EQ(text->dtfCopy()->color.value_or(0) & 0xFFFFFF, 0x0000FFu);

    // A font definition without a file puts the text on the default font;
    // the style's own colour and alignment win over the definition's.
    text->set_font(std::string("assets/fonts/something.ttf"));
    // The definition has a colour and alignment of its own, both different from the style's, so
    // the results below show which source was used.
    auto def = std::make_shared<FontDef>(std::string("d"));
    def->format->color = 0xFFFFFF;
    def->format->size = 12;
    def->format->align = displaykit::TextFormatAlign::RIGHT;
    def->format->leading = 3;
    ButtonLabelStyle(def, std::string("center"), PixColor(0xFF00FF00)).apply(*text);
    EXPECT_EQ(text->get_font(), PixAssets::FONT_DEFAULT);
    EXPECT_EQ(text->get_size(), 12);
    EXPECT_EQ(text->get_alignment(), "center");
    EXPECT_EQ(text->dtfCopy()->color.value_or(0) & 0xFFFFFF, 0x00FF00u);
    // Leading has no counterpart in the style, so it reaches the text from the definition's
    // format.
    EXPECT_EQ(text->textField->get_defaultTextFormat().leading, 3);
    EXPECT_EQ(text->borderStyle, PixTextBorderStyle::NONE);  // the definition's border
    EXPECT_EQ(text->borderSize, 1);

    // Reading back takes the values now on the text, hence centre, which came from the style, and
    // not the right alignment of the definition.
    auto copied = FontDef::copyFromPixText(*text);
    EXPECT_EQ(copied->get_size(), 12);
    EXPECT_EQ(copied->border->style, PixTextBorderStyle::NONE);
    EXPECT_EQ(*copied->format->align, displaykit::TextFormatAlign::CENTER);
}

// Any check box shape: a colour setter and a button with a text label.
struct FakeButton {
    std::shared_ptr<PixText> label;
};
struct FakeCheck {
    // Stays empty until the setter runs, which separates "never coloured" from any real colour.
    std::optional<PixColor> colored;
    std::shared_ptr<FakeButton> button = std::make_shared<FakeButton>();
    void set_color(PixColor c) { colored = c; }
};

TEST_F(StyleTest, CheckStylesColourTheBoxAndStyleItsLabel) {
    FakeCheck check;
    check.button->label = make<PixText>(0, 0, 100, std::string("x"), 8);
    // An absent colour must skip the setter, yet the label is still styled.
    CheckStyle(std::nullopt, nullptr, std::string("right")).applyToCheck(check);
    EXPECT_FALSE(check.colored);
    EXPECT_EQ(check.button->label->get_alignment(), "right");
    CheckStyle(PixColor(0xFF123456)).applyToCheck(check);
    EXPECT_EQ(*check.colored, 0xFF123456u);
}

// A UI state with a localisation interface that renames fonts and doubles sizes.
struct Tongue : IFireTongue {
    // Handing back the flag itself keeps ordinary text lookups recognisable.
    std::string get(const std::string& flag, const std::string&, bool) override { return flag; }
    // The suffix makes it visible in a path whether the name passed through here.
    std::string getFont(const std::string& font) override { return font + "_loc"; }
    int getFontSize(const std::string&, int size) override { return size * 2; }
    std::string get_locale() const override { return "xx-XX"; }
};

class TongueState : public PixState, public IPixUIState {
    PIX_CLASS(TongueState)
public:
    // Empty after the state is created; the test fills it in later to compare the two situations
    // in one game.
    std::shared_ptr<IFireTongue> _tongue;
    void getEvent(const std::string&, const Dynamic&, const Dynamic&, const Dynamic&) override {}
    Dynamic getRequest(const std::string&, const Dynamic&, const Dynamic&, const Dynamic&) override {
        return Dynamic();
    }
    void forceFocus(bool, const Dynamic&) override {}
    std::shared_ptr<IFireTongue> get__tongue() const override { return _tongue; }
};

const PixClass& TongueState::staticClass() {
    // The local static runs the definition once, on the first call, and later calls return the
    // same class.
    static const PixClass& cls =
        PixClass::define<TongueState>("test.TongueState").extends<PixState>().build();
    return cls;
}

class LocalisedFontTest : public RunningGameTest {};

TEST_F(LocalisedFontTest, TheInnermostUIStatesTongueReplacesFontsAndSizes) {
    // These checks must come before startGame(), since they rely on there being no running state.
    EXPECT_EQ(PixUI::getLeafUIState(), nullptr);  // no game: fonts unchanged
    EXPECT_EQ(PixUI::fontSize("f", 8), 8);
    EXPECT_EQ(PixUI::font("vera"), U::font("vera"));

    startGame(&TongueState::staticClass());
    auto state = std::dynamic_pointer_cast<TongueState>(PixG::get_state());
    ASSERT_TRUE(state);
    EXPECT_EQ(PixUI::getLeafUIState(), state.get());
    // A UI state alone is not enough: with no interface assigned, names and sizes pass through
    // unchanged.
    EXPECT_EQ(PixUI::__getTongue(), nullptr);
    EXPECT_EQ(PixUI::fontStr("vera", "bold"), "assets/fonts/verab");

    state->_tongue = std::make_shared<Tongue>();
    // The name is replaced before the style letter is added: "vera" becomes "vera_loc", then
    // "vera_locb". The other order would give "verab_loc".
    EXPECT_EQ(PixUI::fontStr("vera", "bold"), "assets/fonts/vera_locb");
    EXPECT_EQ(PixUI::font("vera"), "assets/fonts/vera_loc.ttf");
    EXPECT_EQ(PixUI::fontSize("f", 8), 16);
    // XML definitions pass through the same replacement, so size 9 is read as 18.
    auto def = FontDef::fromXML(UiKitTest::element("<t font='vera' size='9'/>"));
    EXPECT_EQ(def->file, "assets/fonts/vera_loc.ttf");
    EXPECT_EQ(def->get_size(), 18);

    // A plain sub-state at the end of the chain is no UI state.
    state->subState = make<PixSubState>();
    // The search follows sub-states to the end of the chain and looks at the last one alone; it
    // does not go back to the UI state above it.
    EXPECT_EQ(PixUI::getLeafUIState(), nullptr);
    EXPECT_EQ(PixUI::fontSize("f", 8), 8);
    // Detaching the sub-state restores the chain before the game is torn down.
    state->subState = nullptr;
}

}  // namespace
