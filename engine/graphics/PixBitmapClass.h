// A class whose instances are bitmap data: the way the engine embeds its images.
// Constructing one with a width and a height of 0 yields the embedded picture.
// Each such class has one PixBitmapClass, compared by identity, which carries
// its full dotted name (as graphic keys and `resolveKey` use it) and makes new
// instances.
//
//   // GraphicThing.cpp
//   const PixBitmapClass& GraphicThing::bitmapClass() {
//       static const PixBitmapClass cls = PixBitmapClass::of<GraphicThing>("pix.system.GraphicThing");
//       return cls;
//   }
#pragma once
#include <functional>
#include <memory>
#include <string>

namespace displaykit {
class BitmapData;
}

class PixBitmapClass {
public:
    using Factory = std::function<std::shared_ptr<displaykit::BitmapData>(int width, int height)>;

    PixBitmapClass(std::string name, Factory factory)
        : name_(std::move(name)), factory_(std::move(factory)) {}
    PixBitmapClass(const PixBitmapClass&) = delete;
    PixBitmapClass& operator=(const PixBitmapClass&) = delete;

    // The entry of a BitmapData subclass constructible from (width, height).
    template <class T>
    static PixBitmapClass of(std::string name) {
        return PixBitmapClass(std::move(name),
                              [](int width, int height) -> std::shared_ptr<displaykit::BitmapData> {
                                  return std::make_shared<T>(width, height);
                              });
    }

    // Package path and class name joined by points.
    const std::string& name() const { return name_; }
    // A new instance made with the two constructor arguments; null when the class makes none.
    std::shared_ptr<displaykit::BitmapData> create(int width, int height) const {
        return factory_ ? factory_(width, height) : nullptr;
    }

private:
    std::string name_;
    Factory factory_;
};
