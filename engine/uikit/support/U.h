// The UI kit's utility functions, all class-level: typed readers of layout
// attributes and the number, colour and point texts behind them; finding,
// reading, copying, writing and pretty-printing XML documents; asset paths of
// images, sounds and fonts; bitmaps fetched, scaled once and kept in the
// graphic cache; key names, string cases, integer lists, bit strings, list
// clearing and copying, overlap tests and a few small object helpers.
#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "Dynamic.h"
#include "IPixDestroyable.h"
#include "PixColor.h"
#include "PixPoint.h"
#include "displaykit/display/BlendMode.h"
#include "displaykit/geom/Point.h"
#include "windowkit/XmlDocument.h"

class PixGraphic;
class PixObject;
class PixSprite;
class PixUISprite;
class PixGraphicSource;
namespace displaykit {
class BitmapData;
class Matrix;
}  // namespace displaykit

using XmlNode = windowkit::XmlElement;

// The optional limits of U::conformToBounds.
struct UBounds {
    std::optional<double> min_width;
    std::optional<double> min_height;
    std::optional<double> max_width;
    std::optional<double> max_height;
};

class U {
public:
    U() = delete;

    using BitmapPtr = std::shared_ptr<displaykit::BitmapData>;
    using StrList = std::vector<std::string>;

    // --- Attribute readers. Reading an attribute of a document node throws
    // the XML model's error.
    static std::string xml_str(const XmlNode& node, const std::string& attribute, bool lowerCase = false,
                               const std::optional<std::string>& default_ = std::nullopt);
    static std::string xml_name(const XmlNode& node);
    static bool xml_bool(const XmlNode& node, const std::string& attribute, bool default_ = false);
    static int xml_i(const XmlNode& node, const std::string& attribute, int default_ = 0);
    static double xml_f(const XmlNode& node, const std::string& attribute, double default_ = 0);
    static PixPoint::Ptr xml_pt(const XmlNode& node, const std::string& attribute,
                                const PixPoint::Ptr& default_ = nullptr);
    // Throws "U.parseHex() unable to parse hex String <text>" for a text that is no colour.
    static std::optional<PixColor> xml_color(const XmlNode& node, const std::string& attribute,
                                             std::optional<PixColor> default_ = std::nullopt);
    static std::optional<StrList> xml_strArray(const XmlNode& node, const std::string& attribute,
                                               bool lowerCase = true,
                                               const std::optional<StrList>& default_ = std::nullopt);
    static std::optional<std::vector<int>> xml_iArray(const XmlNode& node, const std::string& attribute);
    static std::optional<std::vector<double>> xml_fArray(const XmlNode& node, const std::string& attribute);
    static std::optional<std::vector<PixColor>> xml_colorArray(const XmlNode& node,
                                                               const std::string& attribute);
    static std::string xml_gfx(const XmlNode& node, const std::string& attribute, bool test = true);
    static displaykit::BlendMode xml_blend(const XmlNode& node, const std::string& attribute);

    // --- Text tests and parsers.
    static bool boolify(const std::string& text);
    static bool isStrNum(const std::optional<std::string>& text);
    static bool isStrInt(const std::string& text);
    static bool isStrFloat(const std::string& text);
    static double perc_to_float(const std::string& text);
    static PixPoint::Ptr pointify(const std::optional<std::string>& text);
    static int parseHex(const std::string& text, bool safe = false, int default_ = 0);
    static int hex2dec(const std::string& text);
    static int hexChar2dec(const std::string& character);
    static std::vector<int> hex2rgb(int color);
    static int rgb2hex(int red, int green, int blue);
    static displaykit::BlendMode blendModeFromString(const std::string& text);
    static bool test_int(int a, const std::string& op, int b);
    static bool test_float(double a, const std::string& op, double b);
    static bool compareStringVars(const std::optional<std::string>& a, const std::optional<std::string>& b,
                                  const std::string& type,
                                  const std::optional<std::string>& op = std::string("=="));
    static bool checkVorndef(const std::string& define);
    static PixPoint::Ptr conformToBounds(const PixPoint::Ptr& point, const UBounds* bounds);
    // The integer of an integer text (decimal, or hexadecimal after "0x"); none without digits.
    static std::optional<int> parseIntText(const std::string& text);
    // The float of the longest number at the start of the text; NaN when there is none.
    static double parseFloatText(const std::string& text);

    // --- Documents. Missing assets and files give a null node; a document that
    // is not well-formed throws the parser's error naming the file.
    static XmlNode xml(std::string id, const std::string& extension = "xml", bool firstElementOnly = true,
                       std::string folder = "assets/xml/");
    static XmlNode getXML(const std::string& id, const std::string& folder = "");
    static XmlNode readXml(const std::string& path);
    static XmlNode readAccess(const std::string& path) { return readXml(path); }
    static XmlNode copyXml(const XmlNode& node);
    static XmlNode copyAccess(const XmlNode& node) { return copyXml(node); }
    static void writeXml(const XmlNode& node, const std::string& path, bool wrapInData = true,
                         bool addHeader = true);
    static std::string formatXml(const XmlNode& node);
    // Takes the node out of its parent; the handle then names the node alone.
    static XmlNode& unparentXML(XmlNode& node);
    static void disposeXML(const XmlNode&) {}
    // Throws the registry's error for a missing asset and the parser's for bad
    // JSON (naming the asset); null for an empty text.
    static Dynamic json(const std::string& id, const std::string& extension = "json",
                        const std::string& folder = "assets/json/");

    // --- Asset paths, bitmaps and scaling.
    static std::string gfx(std::string id, const std::optional<std::string>& folder1 = std::nullopt,
                           const std::optional<std::string>& folder2 = std::nullopt,
                           const std::optional<std::string>& folder3 = std::nullopt,
                           const std::optional<std::string>& folder4 = std::nullopt);
    static std::string get_gfx(std::string id);
    static std::string sfx(std::string id);
    static BitmapPtr getBmp(const std::string& key);
    static BitmapPtr getBmp(const std::shared_ptr<PixGraphic>& graphic);
    static BitmapPtr getBmp(const BitmapPtr& bitmap) { return bitmap; }
    static displaykit::Matrix& getMatrix();
    static std::optional<std::string> loadScaledImage(const std::string& id, double width, double height,
                                                      bool smooth = true);
    static std::optional<std::string> loadImageScaleToHeight(const std::string& id, double height,
                                                             bool smooth = true, bool fromCache = false);
    static std::optional<std::string> loadMonoScaledImage(const std::string& id, double scale,
                                                          bool smooth = true, bool fromCache = false,
                                                          bool blackUnderlay = false);
    static std::string scaleAndStoreTileset(const std::string& source, double scale, int tileWidth,
                                            int tileHeight, int cellWidth = -1, int cellHeight = -1,
                                            bool smooth = true);
    static BitmapPtr scaleTileBmp(const std::string& source, double scale, int tileWidth, int tileHeight,
                                  int cellWidth = -1, int cellHeight = -1, bool smooth = true);
    static std::vector<int> bmpToArrayIntLayer(int color, const displaykit::BitmapData& bitmap);
    static std::string bmpToCSVLayer(int color, const displaykit::BitmapData& bitmap);
    static PixPoint::Ptr applyResize(double ratio, int axis, double width, double height,
                                     PixPoint::Ptr point = nullptr);
    // The registry's bitmap for an image path, read without its cache; the
    // kit's built-in images are drawn when no file holds them. Throws the
    // registry's error for an image it does not hold.
    static BitmapPtr registryBitmap(const std::string& path, bool useCache = false);

    static std::unique_ptr<displaykit::Matrix> _matrix;

    // --- Font paths.
    static std::string font(const std::string& name, const std::optional<std::string>& style = std::string(),
                            const std::optional<std::string>& extension = std::string(".ttf"));
    static std::string fontStr(const std::string& name,
                               const std::optional<std::string>& style = std::string());
    static std::string _font(const std::string& name,
                             const std::optional<std::string>& style = std::string()) {
        return fontStr(name, style);
    }
    // "b", "i", "z" or "" for a style word.
    static std::string fontStyleLetter(const std::optional<std::string>& style);

    // --- Key names.
    static std::string getShortTextFromPixKeyText(const std::string& keyName);
    static std::string getPixKeyTextFromShortText(const std::string& shortText);

    // --- Strings, numbers and lists.
    static std::string FU(const std::string& text);
    static std::string FUL(const std::string& text);
    static std::string FU_(const std::string& text);
    static std::string strCase(const std::string& text, const std::string& caseCode);
    static std::string padDigits(int number, int digits,
                                 const std::optional<std::string>& padText = std::nullopt);
    static std::string slash() { return "\\"; }
    static std::string fixSlash(const std::string& path);
    static std::string endline() { return "\r\n"; }
    static std::vector<int> intStr_to_arr(const std::string& text);
    static std::vector<std::optional<std::string>> intStr_to_arrStr(const std::string& text);
    static std::vector<int> splitBitString(const std::string& text);
    static displaykit::Point bitStringDimensions(const std::string& text);
    static int interpolate(int color1, int color2, double ratio);

    // Destroys (from the last to the first) and removes every element; the
    // caller's list reference becomes none.
    template <class T>
    static void clearArray(std::shared_ptr<std::vector<T>>& list) {
        if (!list) return;
        clearArray(*list);
        list = nullptr;
    }
    template <class T>
    static void clearArray(std::vector<T>& list) {
        while (!list.empty()) {
            destroyThing(list.back());
            list.pop_back();
        }
    }
    template <class T>
    static void clearArraySoft(std::shared_ptr<std::vector<T>>& list) {
        if (!list) return;
        list->clear();
        list = nullptr;
    }
    template <class T>
    static void clearArraySoft(std::vector<T>& list) {
        list.clear();
    }
    // A list is cleared, a destroyable object destroyed; the reference becomes none.
    template <class T>
    static void destroyThing(std::shared_ptr<T>& thing) {
        if (!thing) return;
        if constexpr (std::is_base_of_v<IPixDestroyable, T>) {
            thing->destroy();
        } else if constexpr (std::is_polymorphic_v<T>) {
            if (auto* d = dynamic_cast<IPixDestroyable*>(thing.get())) d->destroy();
        }
        thing = nullptr;
    }
    template <class T>
    static void destroyThing(std::shared_ptr<std::vector<T>>& list) {
        clearArray(list);
    }
    template <class T>
    static void destroyThing(T&) {}

    template <class T>
    static std::optional<std::vector<T>> copy_shallow_arr(const std::optional<std::vector<T>>& list) {
        if (!list) return std::nullopt;
        return std::vector<T>(*list);
    }
    static std::optional<std::vector<int>> copy_shallow_arr_i(const std::optional<std::vector<int>>& list) {
        return copy_shallow_arr(list);
    }
    static std::optional<StrList> copy_shallow_arr_str(const std::optional<StrList>& list) {
        return copy_shallow_arr(list);
    }
    static std::optional<std::vector<std::vector<int>>> copy_arr_arr_i(
        const std::optional<std::vector<std::vector<int>>>& list) {
        return copy_shallow_arr(list);
    }

    // --- Geometry.
    static bool aabb_test(PixObject& a, PixObject& b);
    static bool aabb_test_mult(PixObject& a, PixObject& b, double factor1 = 1, double factor2 = 1);
    static bool circle_test(double x1, double y1, double r1, double x2, double y2, double r2);
    static bool point_circle_test(double px, double py, double cx, double cy, double r);
    static void center(PixObject& a, PixObject& b, bool centerX = true, bool centerY = true);
    static PixPoint::Ptr obj_direction(PixObject& a, PixObject& b);
    static std::string dirStr(int x, int y);
    static std::vector<PixPoint::Ptr> getLocList(int xStart, int yStart, int xEnd, int yEnd);

    // --- Objects.
    static Dynamic field(const Dynamic& object, const std::string& fieldName, const Dynamic& default_);
    // A button's label text: a text label's text, or for a label that is a
    // sprite group the text of its first member that is an engine text.
    static void setButtonLabel(PixReflectable& button, const std::string& text);
    static std::shared_ptr<PixSprite> fs(const PixGraphicSource& graphic);
    static std::shared_ptr<PixUISprite> fsx(const PixGraphicSource& graphic);
};
