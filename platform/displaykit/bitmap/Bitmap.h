// A display object that shows a BitmapData at its origin, one unit per pixel.
#pragma once
#include <memory>

#include "displaykit/display/DisplayObject.h"
#include "displaykit/display/PixelSnapping.h"

namespace displaykit {

class BitmapData;

class Bitmap : public DisplayObject {
public:
    explicit Bitmap(std::shared_ptr<BitmapData> bitmapData = nullptr,
                    PixelSnapping pixelSnapping = PixelSnapping::AUTO, bool smoothing = false);
    ~Bitmap() override;

    const std::shared_ptr<BitmapData>& get_bitmapData() const { return bitmapData_; }
    void set_bitmapData(std::shared_ptr<BitmapData> data) { bitmapData_ = std::move(data); }
    bool smoothing;
    PixelSnapping pixelSnapping;

    void renderContent(RenderSession& session) override;
    Rectangle contentBounds() const override;

private:
    std::shared_ptr<BitmapData> bitmapData_;
};

}  // namespace displaykit
