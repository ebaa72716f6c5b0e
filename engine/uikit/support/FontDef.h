// A font file bundled with a text format and a text border: read from a
// layout node, copied from an existing text, cloned, and applied to display
// text fields and engine texts. Font files follow the kit's convention: under
// "assets/fonts/", the style as one letter after the base name ("b" bold, "i"
// italic, "z" both), extension ".ttf" or ".otf".
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "BorderDef.h"
#include "windowkit/XmlDocument.h"

class PixText;
namespace displaykit {
class TextField;
class TextFormat;
}  // namespace displaykit

class FontDef {
public:
    using Ptr = std::shared_ptr<FontDef>;
    using FormatPtr = std::shared_ptr<displaykit::TextFormat>;

    // ".ttf", ".otf": every search over extensions walks them in this order.
    static const std::vector<std::string> EXTENSIONS;

    std::optional<std::string> name;
    std::string extension = ".ttf";
    // The font asset path handed to texts; "" when unknown.
    std::string file;
    FormatPtr format;
    BorderDef::Ptr border;
    int _size = 0;

    // A null extension is ".ttf", a null file "", a null format a new one with
    // nothing set, a null border NONE with colour 0.
    explicit FontDef(std::optional<std::string> Name, std::optional<std::string> Extension = std::nullopt,
                     std::optional<std::string> File = std::nullopt, FormatPtr Format = nullptr,
                     BorderDef::Ptr Border = nullptr);

    // The format's size, truncated (0 when unset), also kept in `_size`.
    int get_size();
    int set_size(int value);

    void apply(displaykit::TextField* textField = nullptr, PixText* text = nullptr);
    displaykit::TextField& applyTxt(displaykit::TextField& textField);
    // Font file, size, colour, alignment and border style and colour through
    // the text's setFormat, then leading and letter spacing.
    PixText& applyPix(PixText& text);
    Ptr clone();

    // Resolves a font string into name, file and the format's bold and italic.
    void fromStr(const std::optional<std::string>& fontString, int depth = 0);
    void setFontStyle(const std::string& styleWord);
    // Gives the file the style letter of the format's bold and italic flags.
    void fixFontName();
    std::string getFontStyle(const std::optional<std::string>& fontString) const;
    std::string getFontExtension(const std::optional<std::string>& fontString) const;
    std::optional<std::string> stripFontExtensions(const std::optional<std::string>& fontString) const;
    std::string toString();

    // "font", "style", "size" (default 8), "color" (default opaque white),
    // "align" and the border attributes. Throws the reader's error for a
    // "color" that is no colour.
    static Ptr fromXML(const windowkit::XmlElement& node);
    static Ptr copyFromTextField(displaykit::TextField& field);
    static Ptr copyFromPixText(PixText& text);
};
