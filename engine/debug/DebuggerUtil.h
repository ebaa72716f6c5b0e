// Text fields of the debugger's windows, tooltips and completion rows, all made
// alike: the debugger font, not selectable, one line, sizing to the left, with
// the colour's top byte as the field's opacity.
#pragma once
#include <cstdint>
#include <memory>

namespace displaykit {
class BitmapData;
class TextField;
}  // namespace displaykit

class DebuggerUtil {
public:
    DebuggerUtil() = delete;

    static std::shared_ptr<displaykit::TextField> createTextField(double x = 0, double y = 0,
                                                                  uint32_t color = 0xFFFFFFFF, int size = 12);

    template <class T>
    static std::shared_ptr<T> initTextField(std::shared_ptr<T> textField, double x = 0, double y = 0,
                                            uint32_t color = 0xFFFFFFFF, int size = 12) {
        prepare(*textField, x, y, color, size);
        return textField;
    }

    static std::shared_ptr<displaykit::BitmapData> fixSize(std::shared_ptr<displaykit::BitmapData> bitmap) {
        return bitmap;
    }

private:
    static void prepare(displaykit::TextField& field, double x, double y, uint32_t color, int size);
};
