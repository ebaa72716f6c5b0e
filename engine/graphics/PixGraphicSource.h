// What a graphic can be made from: a graphic already made, a bitmap, a bitmap
// class (an embedded image, PixBitmapClass.h) or the id of an image asset, or
// nothing. Operations that take "a graphic source" take this value; each kind
// converts to it implicitly, so callers pass the graphic, bitmap, class or id
// itself.
#pragma once
#include <memory>
#include <string>
#include <type_traits>

#include "PixBitmapClass.h"

class PixGraphic;
namespace displaykit {
class BitmapData;
}

class PixGraphicSource {
public:
    enum class Kind { NONE, GRAPHIC, BITMAP, CLASS, STRING };

    PixGraphicSource() = default;
    PixGraphicSource(std::nullptr_t) {}
    template <class T, std::enable_if_t<std::is_convertible_v<T*, PixGraphic*>, int> = 0>
    PixGraphicSource(std::shared_ptr<T> graphic)
        : kind_(graphic ? Kind::GRAPHIC : Kind::NONE), graphic_(graphic) {}
    template <class T, std::enable_if_t<std::is_convertible_v<T*, displaykit::BitmapData*>, int> = 0>
    PixGraphicSource(std::shared_ptr<T> bitmap)
        : kind_(bitmap ? Kind::BITMAP : Kind::NONE), bitmap_(bitmap) {}
    PixGraphicSource(const PixBitmapClass& cls) : kind_(Kind::CLASS), class_(&cls) {}
    PixGraphicSource(std::string id) : kind_(Kind::STRING), string_(std::move(id)) {}
    PixGraphicSource(const char* id) : kind_(id ? Kind::STRING : Kind::NONE), string_(id ? id : "") {}

    Kind kind() const { return kind_; }
    bool isNull() const { return kind_ == Kind::NONE; }
    const std::shared_ptr<PixGraphic>& graphic() const { return graphic_; }
    const std::shared_ptr<displaykit::BitmapData>& bitmap() const { return bitmap_; }
    const PixBitmapClass* bitmapClass() const { return class_; }
    const std::string& string() const { return string_; }

    // The text form of the value: an id itself, a class's full name, "null"
    // for nothing; a graphic or a bitmap prints its kind.
    std::string toString() const {
        switch (kind_) {
            case Kind::STRING:
                return string_;
            case Kind::CLASS:
                return class_->name();
            case Kind::GRAPHIC:
                return "[PixGraphic]";
            case Kind::BITMAP:
                return "[object BitmapData]";
            case Kind::NONE:
                break;
        }
        return "null";
    }

private:
    Kind kind_ = Kind::NONE;
    std::shared_ptr<PixGraphic> graphic_;
    std::shared_ptr<displaykit::BitmapData> bitmap_;
    const PixBitmapClass* class_ = nullptr;
    std::string string_;
};
