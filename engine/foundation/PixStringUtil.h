// The engine's text utilities: time, tick, money and byte-size formatting,
// array and map lists, class and enumeration names, the debug strings of
// points, rectangles and engine objects, HTML font markup, comma-separated
// numbers and tile maps, and small string operations (contains, remove,
// insert, digit filtering, URL host and domain, case-insensitive sorting).
// Positions count code points.
//
// Debug strings round numbers to the debugger's precision. The foundation
// reads it through `precisionSource`, which the core's debugger front end sets
// to read `PixG.debugger.precision`; while it is unset the precision is 3 (the
// front end's value after construction).
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Dynamic.h"
#include "LabelValuePair.h"
#include "PixColor.h"
#include "PixEnum.h"

class PixClass;
namespace displaykit {
class BitmapData;
}

class PixStringUtil {
public:
    PixStringUtil() = delete;

    static std::function<int()> precisionSource;
    static int debugPrecision() { return precisionSource ? precisionSource() : 3; }

    static std::string formatTicks(int startTicks, int endTicks);
    static std::string formatTime(double seconds, bool showMS = false);
    static std::string formatArray(const std::vector<Dynamic>* anyArray);
    static std::string formatArray(const std::vector<Dynamic>& anyArray) { return formatArray(&anyArray); }
    // Any map whose iteration yields (key, value) pairs: its keys joined by ", ".
    template <class Map>
    static std::string formatStringMap(const Map& anyMap) {
        std::string s;
        for (const auto& entry : anyMap) s += std::string(entry.first) + ", ";
        return s.size() >= 2 ? s.substr(0, s.size() - 2) : "";
    }
    static std::string formatStringMap(const DynamicRecord& record);
    static std::string formatMoney(double amount, bool showDecimal = true, bool englishStyle = true);
    static std::string formatBytes(double bytes, int precision = 2);

    static std::optional<std::string> formatPackage(const std::optional<std::string>& s, bool simple = false);
    // The dotted class name of an object or class; nullopt when none is known.
    static std::optional<std::string> getClassName(const PixReflectable* objectOrClass, bool simple = false);
    static std::optional<std::string> getClassName(const PixClass* cls, bool simple = false);
    static std::optional<std::string> getClassName(const Dynamic& value, bool simple = false);
    template <class E>
    static std::optional<std::string> getEnumName(E, bool simple = false) {
        return formatPackage(std::string(PixEnumInfo<E>::name), simple);
    }
    template <class A, class B>
    static bool sameClassName(const A& a, const B& b, bool simple = true) {
        return getClassName(a, simple) == getClassName(b, simple);
    }

    // "(" label ": " value " | " ... ")"; numbers rounded to debugPrecision().
    // Every pair is given back to its pool.
    static std::string getDebugString(const std::vector<std::shared_ptr<LabelValuePair>>& labelValuePairs);

    static std::string htmlFormat(const std::string& text, int size = 12,
                                  const std::optional<std::string>& color = std::string("FFFFFF"),
                                  bool bold = false, bool italic = false, bool underlined = false);

    static std::string filterDigits(std::string_view input);
    static std::optional<std::vector<int>> toIntArray(const std::optional<std::string>& data);
    static std::optional<std::vector<double>> toFloatArray(const std::optional<std::string>& data);
    static std::string arrayToCSV(const std::vector<int>& data, int width, bool invert = false);
    // One cell per pixel: 1 for black (0 for black with invert), or the
    // pixel's index in the colour map (-1 when absent). The map's entries lose
    // their alpha in place. A scale of 2 or more enlarges the bitmap first.
    static std::string bitmapToCSV(const std::shared_ptr<displaykit::BitmapData>& bitmap, bool invert = false,
                                   int scale = 1, std::vector<PixColor>* colorMap = nullptr);
    // The bitmap of an image asset (read uncached), or of a new instance of an
    // image class whose field "bitmapData" holds it (an opaque Dynamic of a
    // displaykit::BitmapData); "" when there is no such bitmap.
    static std::string imageToCSV(const std::string& imageAssetId, bool invert = false, int scale = 1,
                                  std::vector<PixColor>* colorMap = nullptr);
    static std::string imageToCSV(const PixClass* imageClass, bool invert = false, int scale = 1,
                                  std::vector<PixColor>* colorMap = nullptr);

    static bool isNullOrEmpty(const std::optional<std::string>& s) { return !s || s->empty(); }
    static bool isNullOrEmpty(const char* s) { return !s || !*s; }
    static std::vector<std::string>& sortAlphabetically(std::vector<std::string>& list);
    static bool contains(std::string_view s, std::string_view part) {
        return s.find(part) != std::string_view::npos;
    }
    // The pieces of the text between the separators, empty ones included (the
    // whole text as one piece for an empty separator).
    static std::vector<std::string> split(std::string_view text, std::string_view separator);
    static std::vector<std::string> split(std::string_view text, char separator) {
        return split(text, std::string_view(&separator, 1));
    }
    static std::string remove(std::string_view s, std::string_view part);
    static std::string insert(std::string_view s, int position, std::string_view insertion);
    static std::string getHost(std::string_view url);
    static std::string getDomain(std::string_view url);
};
