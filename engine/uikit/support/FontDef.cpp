/*
 * Keeps a font asset path, whose last base letter carries the style, together with a format and a
 * border. fromXML and the two copy functions build a definition; apply, applyTxt and applyPix push
 * it onto texts. fromStr turns a loose font string into an existing asset by way of FontFixer and
 * the extensions. setFontStyle, through fixFontName, keeps the path's letter in step with the bold
 * and italic flags; code that writes the flags straight into the format has to call fixFontName
 * itself if the path should follow.
 */
#include "FontDef.h"

#include "FontFixer.h"
#include "PixNumber.h"
#include "PixText.h"
#include "PixTextAlign.h"
#include "PixUI.h"
#include "U.h"
#include "displaykit/display/Assets.h"
#include "displaykit/text/TextField.h"
#include "displaykit/text/TextFormat.h"

const std::vector<std::string> FontDef::EXTENSIONS = {".ttf", ".otf"};

namespace {

bool contains(const std::string& s, const std::string& part) { return s.find(part) != std::string::npos; }

// Searches from the start after each erase, so a match formed by joining the two sides goes too.
// The part must not be empty, or the loop would never end.
std::string removeAll(std::string s, const std::string& part) {
    size_t at;
    while ((at = s.find(part)) != std::string::npos) s.erase(at, part.size());
    return s;
}

bool fontExists(const std::string& id) { return displaykit::Assets::exists(id, "FONT"); }

template <class T>
std::string opt(const std::optional<T>& v) {
    if (!v) return "null";
    if constexpr (std::is_same_v<T, std::string>)
        return *v;
    else if constexpr (std::is_same_v<T, bool>)
        return *v ? "true" : "false";
    else
        return PixNumber::toString(static_cast<double>(*v));
}

std::string formatText(const displaykit::TextFormat& f) {
    return "{font:" + opt(f.font) + ",size:" + opt(f.size) + ",color:" + opt(f.color) +
           ",bold:" + opt(f.bold) + ",italic:" + opt(f.italic) + ",underline:" + opt(f.underline) +
           ",align:" + opt(f.align) + ",leading:" + opt(f.leading) +
           ",letterSpacing:" + opt(f.letterSpacing) + "}";
}

}  // namespace

// Format and border are never null after construction, which lets fromXML and the copy functions
// write through them unchecked. A format or border passed in is shared with the caller, not
// copied.
FontDef::FontDef(std::optional<std::string> Name, std::optional<std::string> Extension,
                 std::optional<std::string> File, FormatPtr Format, BorderDef::Ptr Border)
    : name(std::move(Name)),
      extension(Extension.value_or(".ttf")),
      file(File.value_or("")),
      format(Format ? std::move(Format) : std::make_shared<displaykit::TextFormat>()),
      border(Border ? std::move(Border) : std::make_shared<BorderDef>(PixTextBorderStyle::NONE, 0)) {}

// The format outranks `_size`: a size written straight into it is picked up here. Without a format
// the last known `_size` is returned.
int FontDef::get_size() {
    if (format) _size = format->size ? PixNumber::toInt(*format->size) : 0;
    return _size;
}

int FontDef::set_size(int value) {
    if (format) format->size = value;
    _size = value;
    return value;
}

void FontDef::apply(displaykit::TextField* textField, PixText* text) {
    if (textField) applyTxt(*textField);
    if (text) applyPix(*text);
}

displaykit::TextField& FontDef::applyTxt(displaykit::TextField& textField) {
    if (format) textField.setTextFormat(*format);
    return textField;
}

PixText& FontDef::applyPix(PixText& text) {
    PixTextAlignValue alignment;
    if (format && format->align) {
        switch (*format->align) {
            case displaykit::TextFormatAlign::CENTER:
                alignment = "center";
                break;
            case displaykit::TextFormatAlign::JUSTIFY:
                alignment = "justify";
                break;
            case displaykit::TextFormatAlign::RIGHT:
                alignment = "right";
                break;
            default:
                alignment = "left";
        }
    }
    std::optional<std::string> font;
    if (!file.empty()) font = file;
    const int size = format && format->size ? PixNumber::toInt(*format->size) : 0;
    const PixColor color = format && format->color ? PixColor(*format->color) : PixColor(0xFFFFFFFF);
    const PixTextBorderStyle style = border ? border->style : PixTextBorderStyle::NONE;
    const PixColor borderColor = border ? border->color : PixColor(0);
    text.setFormat(font, size, color, alignment, style, borderColor);
    // The text keeps its field's default format and pushes it to the field,
    // so the spacing goes there to last.
    if (text._defaultFormat && text.textField) {
        // Unset spacing is written too, so values left from an earlier format are cleared.
        text._defaultFormat->leading = format ? format->leading : std::nullopt;
        text._defaultFormat->letterSpacing = format ? format->letterSpacing : std::nullopt;
        text.updateDefaultFormat();
    }
    return text;
}

FontDef::Ptr FontDef::clone() {
    BorderDef::Ptr borderCopy = border ? border->clone() : nullptr;
    FormatPtr formatCopy;
    if (format) {
        const auto& f = *format;
        formatCopy = std::make_shared<displaykit::TextFormat>(
            f.font, f.size, f.color, f.bold, f.italic, f.underline, f.url, f.target, f.align, f.leftMargin,
            f.rightMargin, f.indent, f.leading);
        // The constructor call above does not take letter spacing; without this line a clone would
        // lose it.
        formatCopy->letterSpacing = f.letterSpacing;
    }
    auto copy = std::make_shared<FontDef>(name, extension, file, formatCopy, borderCopy);
    // Going through set_size fills both `_size` and the clone's format. When this object has no
    // format, the constructor gave the clone a new one, and the kept `_size` lands there.
    copy->set_size(get_size());
    return copy;
}

std::optional<std::string> FontDef::stripFontExtensions(const std::optional<std::string>& fontString) const {
    if (!fontString) return std::nullopt;
    std::string s = *fontString;
    for (const auto& e : EXTENSIONS) s = removeAll(s, e);
    return s;
}

std::string FontDef::getFontExtension(const std::optional<std::string>& fontString) const {
    if (!fontString) return "";
    for (const auto& e : EXTENSIONS)
        if (contains(*fontString, e)) return e;
    return "";
}

// The last letter of the stripped string is the whole test: "verdanaB.ttf" gives "b",
// "verdana.ttf" gives "". A name that ends in b, i or z therefore counts as styled.
std::string FontDef::getFontStyle(const std::optional<std::string>& fontString) const {
    if (!fontString) return "";
    std::string s = *stripFontExtensions(fontString);
    if (s.empty()) return "";
    char c = static_cast<char>(std::tolower(static_cast<unsigned char>(s.back())));
    if (c == 'b' || c == 'i' || c == 'z') return std::string(1, c);
    return "";
}

// Takes full words as well as the one-letter results of getFontStyle, in upper or lower case. An
// unknown or empty word sets both flags false, which makes the font plain and drops the letter
// from the path.
void FontDef::setFontStyle(const std::string& styleWord) {
    std::string w = styleWord;
    for (auto& c : w) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    bool bold = false, italic = false;
    if (w == "b" || w == "bold") {
        bold = true;
    } else if (w == "all" || w == "bi" || w == "bold-italic" || w == "bolditalic" || w == "both" ||
               w == "ib" || w == "italicbold" || w == "z") {
        bold = italic = true;
    } else if (w == "i" || w == "italic") {
        italic = true;
    }
    if (format) {
        format->bold = bold;
        format->italic = italic;
    }
    fixFontName();
}

// Takes the file apart, drops its old letter and puts the one for the flags before the extension.
// With bold set, "verdana.ttf" becomes "verdanab.ttf"; switched to italic, that becomes
// "verdanai.ttf", not "verdanabi.ttf". A missing format counts as plain.
void FontDef::fixFontName() {
    const std::string letter = getFontStyle(file);
    const std::string ext = getFontExtension(file);
    std::string base = *stripFontExtensions(file);
    if (!letter.empty() && !base.empty()) base.pop_back();
    const bool bold = format && format->bold.value_or(false);
    const bool italic = format && format->italic.value_or(false);
    const char* pick = bold && italic ? "z" : bold ? "b" : italic ? "i" : "";
    file = base + pick + ext;
}

// If "assets/fonts/verdana.ttf" exists, the first pass takes it as it stands, then a second pass
// gets "assets/fonts/verdana" and tries the extensions on it. For an existing
// "assets/fonts/verdanab.ttf" the flags become bold and no second pass runs. If nothing matches,
// the name is left alone and the file changes only in its style letter.
void FontDef::fromStr(const std::optional<std::string>& fontString, int depth) {
    // FontFixer can map a stripped name back to a path with an extension, which would start the
    // same round again; the limit ends that after depths 0 to 3.
    if (depth > 3) return;
    std::string s = FontFixer::fix(fontString.value_or(""));
    const std::string letter = getFontStyle(s);
    setFontStyle(letter);
    std::string found;
    for (const auto& e : EXTENSIONS) {
        if (contains(s, e) && fontExists(s)) {
            name = removeAll(s, e);
            file = s;
            found = e;
            break;
        }
    }
    if (found.empty()) {
        for (const auto& e : EXTENSIONS) {
            if (fontExists(s + e)) {
                name = s;
                file = s + e;
                break;
            }
        }
        // Repeated because the loop may just have set a new file; the call at the top worked on
        // the old one.
        setFontStyle(letter);
        return;
    }
    // Found directly: a bare name settles through the second pass one level
    // down. A styled file (its base ends in a style letter) keeps what the
    // direct pass and the style already gave it.
    std::string stripped = *stripFontExtensions(s);
    if (getFontStyle(stripped).empty()) fromStr(stripped, depth + 1);
}

std::string FontDef::toString() {
    const int size = get_size();
    return "{name:" + name.value_or("null") + ",size:" + std::to_string(size) + ",file:" + file +
           ",extension:" + extension + ",format:" + (format ? formatText(*format) : "null") +
           ",border:" + (border ? border->toString() : "null") + "}";
}

FontDef::Ptr FontDef::fromXML(const windowkit::XmlElement& node) {
    const std::string face = U::xml_str(node, "font", false, std::string());
    const std::string style = U::xml_str(node, "style", false, std::string());
    std::optional<std::string> fontFile;
    if (!face.empty()) fontFile = PixUI::font(face, style);
    const int size = PixUI::fontSize(fontFile.value_or(""), U::xml_i(node, "size", 8));
    const PixColor color = *U::xml_color(node, "color", PixColor(0xFFFFFFFF));
    const std::string alignWord = U::xml_str(node, "align", true, std::string());
    int align = displaykit::TextFormatAlign::LEFT;
    if (alignWord == "center")
        align = displaykit::TextFormatAlign::CENTER;
    else if (alignWord == "justify")
        align = displaykit::TextFormatAlign::JUSTIFY;
    else if (alignWord == "right")
        align = displaykit::TextFormatAlign::RIGHT;
    auto def = std::make_shared<FontDef>(face, std::string(".ttf"), fontFile.value_or(""));
    def->format->color = static_cast<uint32_t>(color);
    def->format->size = size;
    def->format->align = align;
    def->set_size(size);
    // Sets the flags and rewrites the file's letter in one go; a letter already in the path is
    // replaced, not doubled.
    def->setFontStyle(style);
    def->border = BorderDef::fromXML(node);
    return def;
}

FontDef::Ptr FontDef::copyFromTextField(displaykit::TextField& field) {
    const displaykit::TextFormat dtf = field.get_defaultTextFormat();
    auto def = std::make_shared<FontDef>(std::string());
    // fromStr comes first because it sets bold and italic from the name's letter; the field's own
    // flags then overwrite those. The file keeps the letter fromStr gave it.
    def->fromStr(dtf.font);
    auto& f = *def->format;
    f.font = dtf.font;
    f.size = dtf.size;
    f.color = dtf.color;
    f.bold = dtf.bold;
    f.italic = dtf.italic;
    f.underline = dtf.underline;
    f.url = dtf.url;
    f.letterSpacing = dtf.letterSpacing;
    f.leading = dtf.leading;
    f.target = dtf.target;
    f.align = dtf.align;
    return def;
}

FontDef::Ptr FontDef::copyFromPixText(PixText& text) {
    auto def = text.textField ? copyFromTextField(*text.textField) : std::make_shared<FontDef>(std::string());
    // The engine text's own font string outranks the field's: name, file, bold and italic are
    // resolved again over what copyFromTextField found.
    def->fromStr(text.get_font());
    def->border->style = text.borderStyle;
    def->border->color = text.borderColor;
    def->border->quality = text.borderQuality;
    def->border->size = text.borderSize;
    return def;
}
