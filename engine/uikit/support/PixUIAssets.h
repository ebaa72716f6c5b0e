// The UI kit's built-in assets: the paths of its default widget images and
// their 9-slice grids, and the ids of its three built-in layouts. The images
// are drawn here in code at the sizes the widgets expect, so they need no
// files: the kit's bitmap functions draw one when no file holds its path, and
// `ensure` puts one into the graphic cache under its path.
#pragma once
#include <memory>
#include <string>
#include <vector>

namespace displaykit {
class BitmapData;
}

class PixUIAssets {
public:
    PixUIAssets() = delete;

    static const std::string IMG_BUTTON;
    static const std::string IMG_BUTTON_ARROW_DOWN;
    static const std::string IMG_BUTTON_ARROW_LEFT;
    static const std::string IMG_BUTTON_ARROW_RIGHT;
    static const std::string IMG_BUTTON_ARROW_UP;
    static const std::string IMG_BUTTON_THIN;
    static const std::string IMG_BUTTON_TOGGLE;
    static const std::string IMG_CHECK_MARK;
    static const std::string IMG_CHECK_BOX;
    static const std::string IMG_CHROME;
    static const std::string IMG_CHROME_LIGHT;
    static const std::string IMG_CHROME_FLAT;
    static const std::string IMG_CHROME_INSET;
    static const std::string IMG_RADIO;
    static const std::string IMG_RADIO_DOT;
    static const std::string IMG_TAB;
    static const std::string IMG_TAB_BACK;
    static const std::string IMG_BOX;
    static const std::string IMG_DROPDOWN;
    static const std::string IMG_PLUS;
    static const std::string IMG_MINUS;
    static const std::string IMG_HILIGHT;
    static const std::string IMG_INVIS;
    static const std::string IMG_SWATCH;
    static const std::string IMG_TOOLTIP_ARROW;
    static const std::string IMG_FINGER_SMALL;
    static const std::string IMG_FINGER_BIG;

    static const std::string SLICE9_BUTTON;
    static const std::string SLICE9_BUTTON_THIN;
    static const std::string SLICE9_BUTTON_TOGGLE;
    static const std::string SLICE9_TAB;

    static const std::string XML_DEFAULTS_ID;
    static const std::string XML_DEFAULT_POPUP_ID;
    static const std::string XML_DEFAULT_LOADING_SCREEN_ID;

    // Every built-in image path, in the order above.
    static const std::vector<std::string>& imagePaths();
    // A freshly drawn copy of the built-in image of that path; null for any other path.
    static std::shared_ptr<displaykit::BitmapData> drawImage(const std::string& path);
    // The path, after making sure the graphic cache holds the image under it
    // (persistent) when it is a built-in image that no file provides.
    static const std::string& ensure(const std::string& path);
};
