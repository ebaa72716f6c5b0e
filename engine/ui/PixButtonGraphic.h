// The engine's default button image "pix/images/ui/button.png": 80 x 60 pixels,
// three 80 x 20 frames one under the other (normal, highlight, pressed), drawn
// here and placed in the graphic cache under that key the first time a button
// asks for it.
#pragma once
#include <memory>
#include <string>

namespace displaykit {
class BitmapData;
}

class PixButtonGraphic {
public:
    PixButtonGraphic() = delete;

    static const std::string KEY;
    // The key, after making sure the graphic cache holds the image under it.
    static const std::string& ensure();
    static std::shared_ptr<displaykit::BitmapData> draw();
};
