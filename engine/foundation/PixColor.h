// The engine's colour value: one 32-bit ARGB integer with named colours, factories
// from RGB, CMYK, HSB, HSL and text, colour-model accessors, mixing and harmonies.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

struct ColorHarmony;
struct TriadicColors;

// Bits 24-31 alpha, 16-23 red, 8-15 green, 0-7 blue. Converts from and to the
// integer without change, so a colour stands wherever an integer is expected.
class PixColor {
public:
    static const PixColor TRANSPARENT;
    static const PixColor WHITE;
    static const PixColor GRAY;
    static const PixColor BLACK;
    static const PixColor GREEN;  // half-intensity green; full green is LIME
    static const PixColor LIME;
    static const PixColor YELLOW;
    static const PixColor ORANGE;
    static const PixColor RED;
    static const PixColor PURPLE;
    static const PixColor BLUE;
    static const PixColor BROWN;
    static const PixColor PINK;
    static const PixColor MAGENTA;
    static const PixColor CYAN;

    // The fifteen named colours keyed by their upper-case names.
    static const std::unordered_map<std::string, PixColor>& colorLookup();
    // Six or eight hex digits after "0x" or "#", any case; group 2 holds the digits.
    static constexpr const char* COLOR_REGEX = "^(0x|#)(([A-F0-9]{2}){3,4})$";

    constexpr PixColor(uint32_t value = 0) : value_(value) {}
    constexpr operator uint32_t() const { return value_; }
    // The bit pattern as a signed 32-bit integer.
    constexpr int toInt() const { return static_cast<int>(value_); }

    // Factories and combinations.
    static PixColor fromInt(int value) { return PixColor(static_cast<uint32_t>(value)); }
    static PixColor fromRGB(int red, int green, int blue, int alpha = 255);
    static PixColor fromRGBFloat(double red, double green, double blue, double alpha = 1);
    static PixColor fromCMYK(double cyan, double magenta, double yellow, double black, double alpha = 1);
    static PixColor fromHSB(double hue, double saturation, double brightness, double alpha = 1);
    static PixColor fromHSL(double hue, double saturation, double lightness, double alpha = 1);
    static std::optional<PixColor> fromString(const std::string& text);
    static std::vector<PixColor> getHSBColorWheel(int alpha = 255);
    static PixColor interpolate(PixColor color1, PixColor color2, double factor = 0.5);
    static std::vector<PixColor> gradient(PixColor color1, PixColor color2, int steps,
                                          const std::function<double(double)>& ease = nullptr);
    static PixColor multiply(PixColor lhs, PixColor rhs);
    static PixColor add(PixColor lhs, PixColor rhs);
    static PixColor subtract(PixColor lhs, PixColor rhs);

    // Harmonies.
    PixColor getComplementHarmony() const;
    ColorHarmony getAnalogousHarmony(int threshold = 30) const;
    ColorHarmony getSplitComplementHarmony(int threshold = 30) const;
    TriadicColors getTriadicHarmony() const;

    // Text forms.
    PixColor to24Bit() const { return PixColor(value_ & 0xFFFFFF); }
    std::string toHexString(bool alpha = true, bool prefix = true) const;
    std::string toWebString() const;
    std::string getColorInfo() const;

    // Derived colours; this one is unchanged.
    PixColor getDarkened(double factor = 0.2) const;
    PixColor getLightened(double factor = 0.2) const;
    PixColor getInverted() const;

    // Writers that change this colour and return it.
    PixColor& setRGB(int red, int green, int blue, int alpha = 255);
    PixColor& setRGBFloat(double red, double green, double blue, double alpha = 1);
    PixColor& setCMYK(double cyan, double magenta, double yellow, double black, double alpha = 1);
    PixColor& setHSB(double hue, double saturation, double brightness, double alpha);
    PixColor& setHSL(double hue, double saturation, double lightness, double alpha);

    // Properties. Each write changes this colour and returns its argument unchanged.
    int get_red() const { return (value_ >> 16) & 0xFF; }
    int get_green() const { return (value_ >> 8) & 0xFF; }
    int get_blue() const { return value_ & 0xFF; }
    int get_alpha() const { return (value_ >> 24) & 0xFF; }
    int set_red(int value);
    int set_green(int value);
    int set_blue(int value);
    int set_alpha(int value);

    double get_redFloat() const { return get_red() / 255.0; }
    double get_greenFloat() const { return get_green() / 255.0; }
    double get_blueFloat() const { return get_blue() / 255.0; }
    double get_alphaFloat() const { return get_alpha() / 255.0; }
    double set_redFloat(double value);
    double set_greenFloat(double value);
    double set_blueFloat(double value);
    double set_alphaFloat(double value);

    double get_cyan() const;
    double get_magenta() const;
    double get_yellow() const;
    double get_black() const;
    double set_cyan(double value);
    double set_magenta(double value);
    double set_yellow(double value);
    double set_black(double value);

    double get_hue() const;
    double get_saturation() const;
    double get_brightness() const;
    double get_lightness() const;
    double set_hue(double value);
    double set_saturation(double value);
    double set_brightness(double value);
    double set_lightness(double value);

    // Internal helpers of the colour models.
    PixColor& setHSChromaMatch(double hue, double chroma, double match, double alpha);
    double maxColor() const;
    double minColor() const;
    static int boundChannel(int value) { return value > 255 ? 255 : (value < 0 ? 0 : value); }
    PixColor getThis() const { return *this; }
    void validate() const {}

private:
    void setChannel(int shift, int value);
    void setChannelFloat(int shift, double value);

    uint32_t value_;
};

inline constexpr PixColor PixColor::TRANSPARENT{0x00000000};
inline constexpr PixColor PixColor::WHITE{0xFFFFFFFF};
inline constexpr PixColor PixColor::GRAY{0xFF808080};
inline constexpr PixColor PixColor::BLACK{0xFF000000};
inline constexpr PixColor PixColor::GREEN{0xFF008000};
inline constexpr PixColor PixColor::LIME{0xFF00FF00};
inline constexpr PixColor PixColor::YELLOW{0xFFFFFF00};
inline constexpr PixColor PixColor::ORANGE{0xFFFFA500};
inline constexpr PixColor PixColor::RED{0xFFFF0000};
inline constexpr PixColor PixColor::PURPLE{0xFF800080};
inline constexpr PixColor PixColor::BLUE{0xFF0000FF};
inline constexpr PixColor PixColor::BROWN{0xFF8B4513};
inline constexpr PixColor PixColor::PINK{0xFFFFC0CB};
inline constexpr PixColor PixColor::MAGENTA{0xFFFF00FF};
inline constexpr PixColor PixColor::CYAN{0xFF00FFFF};

// A colour with its warmer and colder neighbours on the hue wheel.
struct ColorHarmony {
    PixColor original;
    PixColor warmer;
    PixColor colder;
};

// Three colours a third of the hue wheel apart.
struct TriadicColors {
    PixColor color1;
    PixColor color2;
    PixColor color3;
};
