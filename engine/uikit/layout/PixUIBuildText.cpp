// The builders of text elements: a static text and an editable one-line
// field, each with its font, size, colour, alignment, border and params.
#include <algorithm>

#include "BorderDef.h"
#include "PixError.h"
#include "PixMake.h"
#include "PixNumber.h"
#include "PixUI.h"
#include "PixUIInputText.h"
#include "PixUIText.h"
#include "U.h"
#include "displaykit/display/Assets.h"
#include "displaykit/KitError.h"

namespace {

// "" counts as no alignment.
std::optional<std::string> alignmentOf(const PixUI::XmlNode& data) {
    std::string word = U::xml_str(data, "align");
    if (word.empty()) return std::nullopt;
    return word;
}

// A missing or unknown word leaves the case alone, but the old one-letter forms throw, so that
// they are not silently ignored.
int forceCaseOf(const PixUI::XmlNode& data) {
    std::string word = U::xml_str(data, "force_case", true);
    if (word == "upper" || word == "upper_case" || word == "uppercase") return PixInputText::UPPER_CASE;
    if (word == "lower" || word == "lower_case" || word == "lowercase") return PixInputText::LOWER_CASE;
    if (word == "u" || word == "l")
        throw PixError("PixUI._loadInputText(): 1 letter values have been deprecated (force_case attribute).");
    return PixInputText::ALL_CASES;
}

int filterOf(const PixUI::XmlNode& data) {
    std::string word = U::xml_str(data, "filter", true);
    // Underscores are dropped before comparing, so "only_alpha_numeric" and "onlyalphanumeric" are
    // the same word and the table needs one spelling of each.
    word.erase(std::remove(word.begin(), word.end(), '_'), word.end());
    if (word == "alpha" || word == "onlyalpha") return PixInputText::ONLY_ALPHA;
    if (word == "alphanum" || word == "alphanumeric" || word == "onlyalphanumeric")
        return PixInputText::ONLY_ALPHANUMERIC;
    if (word == "num" || word == "numeric" || word == "onlynumeric") return PixInputText::ONLY_NUMERIC;
    // These are matched after the underscores are gone, so "a_n" is rejected just like "an".
    if (word == "a" || word == "an" || word == "n")
        throw PixError("PixUI._loadInputText(): 1 letter values have been deprecated (filter attribute).");
    return PixInputText::NO_FILTER;
}

}  // namespace

// Gives back the face only if it can be used. No face in the node and a face the lookup refuses
// both come out as no value, which the callers pass on to setFormat.
std::optional<std::string> PixUI::_loadTextFace(XmlNode data) {
    std::optional<std::string> face = _loadFontFace(data);
    // A font already known as an asset needs no further test.
    if (!face || displaykit::Assets::exists(*face, "FONT")) return face;
    try {
        // The returned font is not kept; the call is made only to see whether the lookup throws.
        displaykit::Assets::getFont(*face);
        return face;
    } catch (const displaykit::KitError& e) {
        // A font the lookup refuses leaves the text in the default font.
        _assetRefused(e.what());
    }
    return std::nullopt;
}

std::shared_ptr<PixUIText> PixUI::_loadText(XmlNode data) {
    std::string text = _loadString(data, "text");
    int width = PixNumber::toInt(_loadWidth(data, 100));
    // The default of -1 means no height was given, and the widget then keeps the height it works
    // out itself.
    int height = PixNumber::toInt(_loadHeight(data, -1));
    std::optional<std::string> face = _loadTextFace(data);
    // The old form is an error rather than a quiet fallback, so such a node yields no widget.
    if (U::xml_bool(data, "input", false))
        throw PixError("PixUI._loadText(): <text> with input has been deprecated. Use <input_text> instead.");
    std::optional<std::string> align = alignmentOf(data);
    // The size is rounded with "floor" here, while _loadInputText passes no rounding word, so the
    // two may not agree on a fractional size.
    int size = PixNumber::toInt(_loadHeight(data, 8, "size", "floor"));
    int colour = _loadColor(data);
    std::shared_ptr<BorderDef> border = _loadBorder(data);

    auto widget = make<PixUIText>(0, 0, width, text, size);
    widget->setFormat(face, size, PixColor::fromInt(colour), align);
    border->apply(*widget);
    widget->drawFrame();
    if (data.firstElement("param")) widget->set_params(getParams(data));
    // The height is compared only after format, border and params are in place, since these can
    // change it. The width passed on is the widget's current one, so only the height is altered.
    if (height >= 1 && widget->get_height() != height) widget->resize(widget->get_width(), height);
    // Changing the text regenerates the graphic even when the text is the same.
    widget->set_text(" ");
    widget->set_text(text);
    return widget;
}

// Follows the same order as _loadText, but adds background, password mode, case and filter, and
// does not set the text again at the end.
std::shared_ptr<PixUIInputText> PixUI::_loadInputText(XmlNode data) {
    std::string text = _loadString(data, "text");
    int width = PixNumber::toInt(_loadWidth(data, 100));
    int height = PixNumber::toInt(_loadHeight(data, -1));
    std::optional<std::string> face = _loadTextFace(data);
    std::optional<std::string> align = alignmentOf(data);
    int size = PixNumber::toInt(_loadHeight(data, 8, "size"));
    int colour = _loadColor(data);
    std::shared_ptr<BorderDef> border = _loadBorder(data);
    // A background that cannot be parsed becomes 0, the transparent value, instead of raising an
    // error.
    PixColor background =
        PixColor::fromString(U::xml_str(data, "background", true, std::string("0x00000000"))).value_or(0);
    bool password = U::xml_bool(data, "password_mode", false);

    auto widget = make<PixUIInputText>(0, 0, width, text, size, PixColor::fromInt(colour), background);
    widget->set_passwordMode(password);
    // Both readers throw on the old one-letter words, so a bad node ends the build here, before
    // the field is formatted.
    int forceCase = forceCaseOf(data);
    int filter = filterOf(data);
    widget->setFormat(face, size, PixColor::fromInt(colour), align);
    widget->set_forceCase(forceCase);
    widget->set_filterMode(filter);
    border->apply(*widget);
    widget->drawFrame();
    // Params are set only when the node has a "param" child; otherwise the widget's own are left
    // untouched.
    if (data.firstElement("param")) widget->set_params(getParams(data));
    if (height >= 1 && widget->get_height() != height) widget->resize(widget->get_width(), height);
    return widget;
}
