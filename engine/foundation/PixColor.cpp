/*
 * Converts a packed 32-bit colour between channels, colour models and text. Channel writes funnel
 * through setChannel, and the HSB and HSL setters both reduce to a chroma and a match value that
 * setHSChromaMatch turns into red, green and blue. The model getters recompute from the stored
 * 8-bit channels, so a chain of model edits works from rounded values, not from the numbers last
 * passed in. The factories apply the matching setter to a default colour, and the harmonies,
 * blends and shade helpers return new colours built on these pieces.
 */
#include "PixColor.h"

// PCRE2 needs this before its header is included; it maps the generic pcre2_ names to the 8-bit
// functions, which fit std::string.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <cmath>
#include <cstdio>
#include <memory>

#include "PixMath.h"
#include "PixNumber.h"
#include "PixStartup.h"

namespace {

constexpr double PI = 3.141592653589793;

// The compiled colour pattern, made once and shared by every parse.
class ColorPattern {
public:
    // A pattern that fails to compile leaves code_ null. digits() then reports no match, and
    // fromString can still resolve colour names.
    ColorPattern() {
        int error = 0;
        PCRE2_SIZE offset = 0;
        code_ = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(PixColor::COLOR_REGEX), PCRE2_ZERO_TERMINATED,
                              PCRE2_CASELESS, &error, &offset, nullptr);
    }
    ~ColorPattern() { pcre2_code_free(code_); }
    // Copying is forbidden because two objects holding the same code_ would both free it.
    ColorPattern(const ColorPattern&) = delete;
    ColorPattern& operator=(const ColorPattern&) = delete;

    // The hex digits of group 2 when the whole text matches.
    std::optional<std::string> digits(const std::string& text) const {
        if (!code_) return std::nullopt;
        // The match data is created for each call, so the shared pattern itself is only read.
        pcre2_match_data* match = pcre2_match_data_create_from_pattern(code_, nullptr);
        std::optional<std::string> result;
        int rc =
            pcre2_match(code_, reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(), 0, 0, match, nullptr);
        // The return code is one more than the highest group that matched and negative when there
        // is no match, so above 2 means group 2 took part. Offsets come in start and end pairs,
        // which puts group 2 at ov[4] and ov[5].
        if (rc > 2) {
            PCRE2_SIZE* ov = pcre2_get_ovector_pointer(match);
            result = text.substr(ov[4], ov[5] - ov[4]);
        }
        // The offsets live inside the match data, so the digits are copied out before this, and it
        // is freed whether or not there was a match.
        pcre2_match_data_free(match);
        return result;
    }

private:
    pcre2_code* code_ = nullptr;
};

const ColorPattern& colorPattern() {
    // Built on the first call, so a parse that ran before the start-up hook would still find a
    // usable pattern.
    static const ColorPattern pattern;
    return pattern;
}

// Codes 9 to 13 are tab, line feed, vertical tab, form feed and carriage return. The test does not
// depend on the locale.
bool isTrimmed(char c) { return c == ' ' || (c >= 9 && c <= 13); }

std::string trim(const std::string& text) {
    // Text of nothing but whitespace moves begin up to end, and the result is an empty string.
    size_t begin = 0, end = text.size();
    while (begin < end && isTrimmed(text[begin])) ++begin;
    while (end > begin && isTrimmed(text[end - 1])) --end;
    return text.substr(begin, end - begin);
}

std::string upper(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

std::string hexByte(int byte) {
    // Two digits and the terminator. The mask keeps the value to two digits, so it always fits: 10
    // becomes "0A".
    char buf[3];
    std::snprintf(buf, sizeof buf, "%02X", byte & 0xFF);
    return buf;
}

// Hue wheel positions are whole degrees in 0..359.
int wrapHue(int hue) { return PixMath::wrap(hue, 0, 359); }

// The lookup table and the compiled pattern are made once, at start-up.
void initColorStatics() {
    PixColor::colorLookup();
    colorPattern();
}

}  // namespace

PIX_STARTUP(PixStartup::FOUNDATION, 20, "PixColor", initColorStatics, nullptr)

const std::unordered_map<std::string, PixColor>& PixColor::colorLookup() {
    // The keys are upper case, so a lookup has to pass its text through upper() first, as
    // fromString does.
    static const std::unordered_map<std::string, PixColor> lookup = {
        {"TRANSPARENT", TRANSPARENT},
        {"WHITE", WHITE},
        {"GRAY", GRAY},
        {"BLACK", BLACK},
        {"GREEN", GREEN},
        {"LIME", LIME},
        {"YELLOW", YELLOW},
        {"ORANGE", ORANGE},
        {"RED", RED},
        {"PURPLE", PURPLE},
        {"BLUE", BLUE},
        {"BROWN", BROWN},
        {"PINK", PINK},
        {"MAGENTA", MAGENTA},
        {"CYAN", CYAN},
    };
    return lookup;
}

// --- channels ---------------------------------------------------------------

void PixColor::setChannel(int shift, int value) {
    // Clears one byte and puts the new one in its place, leaving the other channels alone:
    // 0xFF112233 with shift 8 and value 0xAA becomes 0xFF11AA33. Callers may pass values beyond a
    // byte, as add and subtract do, so boundChannel has to come before the cast and shift.
    value_ = (value_ & ~(0xFFu << shift)) | (static_cast<uint32_t>(boundChannel(value)) << shift);
}

void PixColor::setChannelFloat(int shift, double value) {
    // Adding 0.5 before the floor rounds to the nearest step: 0.5 gives 127.5, then 128.
    setChannel(shift, PixNumber::toInt(std::floor(value * 255 + 0.5)));
}

// Like the other channel setters, returns the argument as given, which can differ from what was
// stored; read the getter for the stored value.
int PixColor::set_red(int value) {
    setChannel(16, value);
    return value;
}
int PixColor::set_green(int value) {
    setChannel(8, value);
    return value;
}
int PixColor::set_blue(int value) {
    setChannel(0, value);
    return value;
}
int PixColor::set_alpha(int value) {
    setChannel(24, value);
    return value;
}
double PixColor::set_redFloat(double value) {
    setChannelFloat(16, value);
    return value;
}
double PixColor::set_greenFloat(double value) {
    setChannelFloat(8, value);
    return value;
}
double PixColor::set_blueFloat(double value) {
    setChannelFloat(0, value);
    return value;
}
double PixColor::set_alphaFloat(double value) {
    setChannelFloat(24, value);
    return value;
}

// --- colour models ----------------------------------------------------------

double PixColor::maxColor() const {
    return std::max(get_redFloat(), std::max(get_greenFloat(), get_blueFloat()));
}

double PixColor::minColor() const {
    return std::min(get_redFloat(), std::min(get_greenFloat(), get_blueFloat()));
}

double PixColor::get_brightness() const { return maxColor(); }

double PixColor::get_lightness() const { return (maxColor() + minColor()) / 2; }

double PixColor::get_saturation() const {
    double brightness = get_brightness();
    // Black has no brightness to divide by, so its saturation is defined as 0. A largest channel
    // of 1.0 and a smallest of 0.2 give 0.8.
    return brightness == 0 ? 0 : (maxColor() - minColor()) / brightness;
}

double PixColor::get_hue() const {
    double r = get_redFloat(), g = get_greenFloat(), b = get_blueFloat();
    // Treats the channels as a point on a plane with red along the positive axis and takes its
    // angle. Greys give atan2(0, 0), which is 0, so they report the same hue as red.
    double h = std::atan2(std::sqrt(3.0) * (g - b), 2 * r - g - b);
    if (h == 0) return 0;
    double hue = 180 / PI * h;
    // atan2 covers -180 to 180 degrees, so the negative half is shifted up: pure blue comes out as
    // -120 and becomes 240.
    return hue < 0 ? hue + 360 : hue;
}

double PixColor::get_black() const { return 1 - get_brightness(); }

double PixColor::get_cyan() const {
    double brightness = get_brightness();
    // Since black is 1 minus brightness, this reduces to (brightness - red) / brightness. With
    // brightness 1.0 and red 0.5 cyan is 0.5; black would divide by zero and yields 0. Magenta and
    // yellow follow the same form.
    return brightness == 0 ? 0 : (1 - get_redFloat() - get_black()) / brightness;
}

double PixColor::get_magenta() const {
    double brightness = get_brightness();
    return brightness == 0 ? 0 : (1 - get_greenFloat() - get_black()) / brightness;
}

double PixColor::get_yellow() const {
    double brightness = get_brightness();
    return brightness == 0 ? 0 : (1 - get_blueFloat() - get_black()) / brightness;
}

double PixColor::set_hue(double value) {
    // The arguments are all read before setHSB writes a channel, so the getters see the old colour
    // throughout. A grey has saturation 0 and therefore does not change when its hue is set.
    setHSB(value, get_saturation(), get_brightness(), get_alphaFloat());
    return value;
}
double PixColor::set_saturation(double value) {
    // A grey reports hue 0, so raising its saturation turns it towards red.
    setHSB(get_hue(), value, get_brightness(), get_alphaFloat());
    return value;
}
double PixColor::set_brightness(double value) {
    setHSB(get_hue(), get_saturation(), value, get_alphaFloat());
    return value;
}
double PixColor::set_lightness(double value) {
    setHSL(get_hue(), get_saturation(), value, get_alphaFloat());
    return value;
}
double PixColor::set_cyan(double value) {
    setCMYK(value, get_magenta(), get_yellow(), get_black(), get_alphaFloat());
    return value;
}
double PixColor::set_magenta(double value) {
    setCMYK(get_cyan(), value, get_yellow(), get_black(), get_alphaFloat());
    return value;
}
double PixColor::set_yellow(double value) {
    setCMYK(get_cyan(), get_magenta(), value, get_black(), get_alphaFloat());
    return value;
}
double PixColor::set_black(double value) {
    // Full black stores zero in red, green and blue, which loses the inks: cyan, magenta and
    // yellow then read as 0, and setting black back to 0 gives white.
    setCMYK(get_cyan(), get_magenta(), get_yellow(), value, get_alphaFloat());
    return value;
}

PixColor& PixColor::setRGB(int red, int green, int blue, int alpha) {
    set_red(red);
    set_green(green);
    set_blue(blue);
    set_alpha(alpha);
    return *this;
}

PixColor& PixColor::setRGBFloat(double red, double green, double blue, double alpha) {
    set_redFloat(red);
    set_greenFloat(green);
    set_blueFloat(blue);
    set_alphaFloat(alpha);
    return *this;
}

PixColor& PixColor::setCMYK(double cyan, double magenta, double yellow, double black, double alpha) {
    // Each ink removes its share of the light that black leaves: cyan 0.2 with black 0.5 gives red
    // 0.8 * 0.5 = 0.4.
    set_redFloat((1 - cyan) * (1 - black));
    set_greenFloat((1 - magenta) * (1 - black));
    set_blueFloat((1 - yellow) * (1 - black));
    set_alphaFloat(alpha);
    return *this;
}

PixColor& PixColor::setHSB(double hue, double saturation, double brightness, double alpha) {
    // Chroma is the spread between the largest and smallest channel, and match is the smallest.
    // Brightness 0.8 with saturation 0.5 gives chroma 0.4 and match 0.4, so the top channel is 0.8
    // again.
    double chroma = brightness * saturation;
    double match = brightness - chroma;
    return setHSChromaMatch(hue, chroma, match, alpha);
}

PixColor& PixColor::setHSL(double hue, double saturation, double lightness, double alpha) {
    // The possible spread is widest at lightness 0.5 and shrinks to nothing at 0 and 1. Lightness
    // 0.25 with saturation 1 gives chroma 0.5 and match 0, so the channels span 0 to 0.5, centred
    // on the lightness.
    double chroma = (1 - std::fabs(2 * lightness - 1)) * saturation;
    double match = lightness - chroma / 2;
    return setHSChromaMatch(hue, chroma, match, alpha);
}

PixColor& PixColor::setHSChromaMatch(double hue, double chroma, double match, double alpha) {
    // Brings 360 back to 0, which is red. fmod keeps the sign of its input; the harmonies pass
    // their hues through wrapHue before they get here.
    hue = std::fmod(hue, 360);
    double hd = hue / 60;
    // The middle channel rises and falls linearly across the 60-degree sectors. Hue 90 gives hd =
    // 1.5 and a factor of 0.5, so chroma 1 with match 0 takes sector 1 with r = 0.5, g = 1, b = 0,
    // stored as 128, 255, 0.
    double mid = chroma * (1 - std::fabs(std::fmod(hd, 2) - 1)) + match;
    double top = chroma + match;
    double r, g, b;
    switch (PixNumber::toInt(hd)) {
        case 0:
            r = top, g = mid, b = match;
            break;
        case 1:
            r = mid, g = top, b = match;
            break;
        case 2:
            r = match, g = top, b = mid;
            break;
        case 3:
            r = match, g = mid, b = top;
            break;
        case 4:
            r = mid, g = match, b = top;
            break;
        case 5:
            r = top, g = match, b = mid;
            break;
        default:
            return *this;  // outside the wheel: nothing is written
    }
    set_redFloat(r);
    set_greenFloat(g);
    set_blueFloat(b);
    set_alphaFloat(alpha);
    return *this;
}

// --- factories --------------------------------------------------------------

PixColor PixColor::fromRGB(int red, int green, int blue, int alpha) {
    return PixColor().setRGB(red, green, blue, alpha);
}

PixColor PixColor::fromRGBFloat(double red, double green, double blue, double alpha) {
    return PixColor().setRGBFloat(red, green, blue, alpha);
}

PixColor PixColor::fromCMYK(double cyan, double magenta, double yellow, double black, double alpha) {
    return PixColor().setCMYK(cyan, magenta, yellow, black, alpha);
}

PixColor PixColor::fromHSB(double hue, double saturation, double brightness, double alpha) {
    // If the hue falls outside the sectors, setHSB writes nothing and the result is the
    // default-constructed colour.
    return PixColor().setHSB(hue, saturation, brightness, alpha);
}

PixColor PixColor::fromHSL(double hue, double saturation, double lightness, double alpha) {
    return PixColor().setHSL(hue, saturation, lightness, alpha);
}

std::optional<PixColor> PixColor::fromString(const std::string& text) {
    std::string trimmed = trim(text);
    // The hex form is tried first, and only text that does not match it is looked up as a name.
    if (auto digits = colorPattern().digits(trimmed)) {
        auto color = PixColor(static_cast<uint32_t>(std::stoul(*digits, nullptr, 16)));
        // Six digits carry no alpha, which would leave the top byte 0, so the colour is made
        // opaque: "FF8000" parses as 0x00FF8000 and becomes 0xFFFF8000.
        if (digits->size() == 6) color.set_alpha(255);
        return color;
    }
    auto found = colorLookup().find(upper(trimmed));
    if (found != colorLookup().end()) return found->second;
    return std::nullopt;
}

std::vector<PixColor> PixColor::getHSBColorWheel(int alpha) {
    std::vector<PixColor> wheel;
    wheel.reserve(360);
    // One entry per whole degree, so the index into the wheel is the hue.
    for (int hue = 0; hue < 360; ++hue) {
        PixColor color = fromHSB(hue, 1, 1);
        // Set separately because this alpha is a channel value, while fromHSB takes alpha as a
        // fraction.
        color.set_alpha(alpha);
        wheel.push_back(color);
    }
    return wheel;
}

PixColor PixColor::interpolate(PixColor color1, PixColor color2, double factor) {
    // The difference is signed, so falling channels work too: 200 to 100 at 0.25 gives 175. A
    // factor outside 0 to 1, which an ease function may return, extrapolates, and setChannel then
    // bounds the result.
    auto mix = [factor](int a, int b) { return PixNumber::toInt((b - a) * factor + a); };
    return fromRGB(mix(color1.get_red(), color2.get_red()), mix(color1.get_green(), color2.get_green()),
                   mix(color1.get_blue(), color2.get_blue()), mix(color1.get_alpha(), color2.get_alpha()));
}

std::vector<PixColor> PixColor::gradient(PixColor color1, PixColor color2, int steps,
                                         const std::function<double(double)>& ease) {
    std::vector<PixColor> result;
    // Also keeps a negative count away from reserve, where it would convert to a huge size.
    if (steps <= 0) return result;
    result.reserve(steps);
    for (int i = 0; i < steps; ++i) {
        // A single step has no span to divide: it is the first colour.
        double t = steps == 1 ? 0.0 : static_cast<double>(i) / (steps - 1);
        // Both end colours are included: five steps use t = 0, 0.25, 0.5, 0.75 and 1. Without an
        // ease function the spacing is linear.
        result.push_back(interpolate(color1, color2, ease ? ease(t) : t));
    }
    return result;
}

PixColor PixColor::multiply(PixColor lhs, PixColor rhs) {
    // The operands' alpha is not used; the result takes the default alpha of fromRGBFloat. add and
    // subtract likewise leave alpha to the default of fromRGB.
    return fromRGBFloat(lhs.get_redFloat() * rhs.get_redFloat(), lhs.get_greenFloat() * rhs.get_greenFloat(),
                        lhs.get_blueFloat() * rhs.get_blueFloat());
}

PixColor PixColor::add(PixColor lhs, PixColor rhs) {
    // Sums may pass 255, as 200 + 100 does, and differences in subtract may go below 0; both rely
    // on setChannel to bound them.
    return fromRGB(lhs.get_red() + rhs.get_red(), lhs.get_green() + rhs.get_green(),
                   lhs.get_blue() + rhs.get_blue());
}

PixColor PixColor::subtract(PixColor lhs, PixColor rhs) {
    return fromRGB(lhs.get_red() - rhs.get_red(), lhs.get_green() - rhs.get_green(),
                   lhs.get_blue() - rhs.get_blue());
}

// --- harmonies --------------------------------------------------------------

PixColor PixColor::getComplementHarmony() const {
    return fromHSB(wrapHue(PixNumber::toInt(get_hue()) + 180), get_saturation(), get_brightness(),
                   get_alphaFloat());
}

ColorHarmony PixColor::getAnalogousHarmony(int threshold) const {
    int hue = PixNumber::toInt(get_hue());
    double s = get_saturation(), b = get_brightness(), a = get_alphaFloat();
    return ColorHarmony{*this, fromHSB(wrapHue(hue - threshold), s, b, a),
                        fromHSB(wrapHue(hue + threshold), s, b, a)};
}

ColorHarmony PixColor::getSplitComplementHarmony(int threshold) const {
    // The two companions sit around the opposite hue, not around this one: hue 40 with threshold
    // 30 has its opposite at 220 and yields 190 and 250.
    int opposite = wrapHue(PixNumber::toInt(get_hue()) + 180);
    double s = get_saturation(), b = get_brightness(), a = get_alphaFloat();
    return ColorHarmony{*this, fromHSB(wrapHue(opposite - threshold), s, b, a),
                        fromHSB(wrapHue(opposite + threshold), s, b, a)};
}

TriadicColors PixColor::getTriadicHarmony() const {
    double s = get_saturation(), b = get_brightness(), a = get_alphaFloat();
    PixColor second = fromHSB(wrapHue(PixNumber::toInt(get_hue()) + 120), s, b, a);
    // Measured from the second colour as stored, after its channels were rounded, and not as this
    // colour's hue plus 240.
    PixColor third = fromHSB(wrapHue(PixNumber::toInt(second.get_hue()) + 120), s, b, a);
    return TriadicColors{*this, second, third};
}

// --- text and derived colours -----------------------------------------------

std::string PixColor::toHexString(bool alpha, bool prefix) const {
    std::string text = prefix ? "0x" : "";
    if (alpha) text += hexByte(get_alpha());
    return text + hexByte(get_red()) + hexByte(get_green()) + hexByte(get_blue());
}

std::string PixColor::toWebString() const { return "#" + toHexString(false, false); }

std::string PixColor::getColorInfo() const {
    auto dec = [](double v) { return PixNumber::toString(PixMath::roundDecimal(v, 2)); };
    return toHexString() + "\nAlpha: " + std::to_string(get_alpha()) + " Red: " + std::to_string(get_red()) +
           " Green: " + std::to_string(get_green()) + " Blue: " + std::to_string(get_blue()) +
           "\nHue: " + dec(get_hue()) + " Saturation: " + dec(get_saturation()) +
           " Brightness: " + dec(get_brightness()) + " Lightness: " + dec(get_lightness());
}

PixColor PixColor::getDarkened(double factor) const {
    // Bounded so that the target lightness stays between 0 and the present one: lightness 0.8 with
    // factor 0.25 asks for 0.6.
    factor = PixMath::bound(factor, 0, 1);
    PixColor color = *this;
    color.set_lightness(color.get_lightness() * (1 - factor));
    return color;
}

PixColor PixColor::getLightened(double factor) const {
    factor = PixMath::bound(factor, 0, 1);
    PixColor color = *this;
    // Moves the given share of the way to full lightness: 0.4 with factor 0.5 asks for 0.7, and
    // factor 1 asks for 1.
    color.set_lightness(color.get_lightness() + (1 - color.get_lightness()) * factor);
    return color;
}

PixColor PixColor::getInverted() const {
    PixColor color = *this;
    // Alpha is passed through unchanged, so inverting twice restores the colour.
    color.setRGB(255 - get_red(), 255 - get_green(), 255 - get_blue(), get_alpha());
    return color;
}
