// The base of the engine's loading screen: a minimum display time, a progress
// value from 0 to 1 driven once per frame, and hooks (create, update, destroy)
// for the screen to draw. On this platform loading is complete from
// construction on, so only the minimum display time decides when it ends.
#pragma once
#include <functional>
#include <memory>

#include "DefaultPreloader.h"

namespace displaykit {
class Bitmap;
class BitmapData;
}  // namespace displaykit

class PixBasePreloader : public DefaultPreloader {
public:
    // Makes bitmap data from a width and a height (0, 0 gives the embedded picture).
    using BitmapDataClass = std::function<std::shared_ptr<displaykit::BitmapData>(int, int)>;

    // Wall-clock milliseconds since 1970; replaceable so tests can drive time.
    static std::function<double()> timeSource;

    // Seconds the preloader stays at least; 0 or less means no minimum.
    double minDisplayTime = 0;
    double _percent = 0;
    int _width = 0;
    int _height = 0;
    bool _loaded = false;
    bool _destroyed = false;
    // Wall-clock milliseconds at construction.
    double _startTime = 0;

    PixBasePreloader() = default;
    void init(double MinDisplayTime = 0);

    void onInit() override;
    void onLoaded() override;
    void onUpdate(int bytesLoaded, int bytesTotal) override;

    virtual void create();
    virtual void destroy();
    virtual void update(double percent);

    std::shared_ptr<displaykit::Bitmap> createBitmap(
        const BitmapDataClass& bitmapDataClass,
        const std::function<void(std::shared_ptr<displaykit::Bitmap>)>& onLoad);
    std::shared_ptr<displaykit::BitmapData> loadBitmapData(
        const BitmapDataClass& bitmapDataClass,
        const std::function<void(std::shared_ptr<displaykit::BitmapData>)>& onLoad);

    void onEnterFrame(displaykit::Event& event);

private:
    displaykit::ListenerToken _enterFrameToken = 0;
};
