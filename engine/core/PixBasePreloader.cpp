/*
 * Keeps the loading screen up for a minimum time and feeds it a progress value on each frame. init
 * marks loading as done at once and notes the start time; onInit builds the screen and starts
 * listening for frames; onEnterFrame then calls update until the time is over, and ends by telling
 * the base class and calling destroy.
 */
#include "PixBasePreloader.h"

#include <chrono>

#include "PixError.h"
#include "displaykit/bitmap/Bitmap.h"
#include "displaykit/bitmap/BitmapData.h"
#include "displaykit/events/Event.h"
#include "displaykit/display/Stage.h"

std::function<double()> PixBasePreloader::timeSource = [] {
    using namespace std::chrono;
    return static_cast<double>(duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
};

void PixBasePreloader::init(double MinDisplayTime) {
    _loaded = false;
    _destroyed = false;
    _percent = 0;
    minDisplayTime = 0;
    DefaultPreloader::init();
    minDisplayTime = MinDisplayTime;
    _startTime = timeSource();
    // This only sets the flag and the progress. The base class's own onLoaded is held back until
    // onEnterFrame finds the minimum time used up.
    onLoaded();
}

void PixBasePreloader::onInit() {
    DefaultPreloader::onInit();
    if (displaykit::Stage* stage = get_stage()) {
        // Scaling and alignment are set before create(), so the screen is laid out on a stage
        // already in its final mode.
        stage->set_scaleMode(displaykit::StageScaleMode::NO_SCALE);
        stage->set_align(displaykit::StageAlign::TOP_LEFT);
    }
    create();
    auto* self = this;
    _enterFrameToken = addEventListener(displaykit::Event::ENTER_FRAME,
                                        [self](displaykit::Event& e) { self->onEnterFrame(e); });
}

void PixBasePreloader::onLoaded() {
    _loaded = true;
    _percent = 1;
}

void PixBasePreloader::onUpdate(int, int) {}

void PixBasePreloader::create() {}

void PixBasePreloader::destroy() {}

void PixBasePreloader::update(double) {}

std::shared_ptr<displaykit::Bitmap> PixBasePreloader::createBitmap(
    const BitmapDataClass& bitmapDataClass,
    const std::function<void(std::shared_ptr<displaykit::Bitmap>)>& onLoad) {
    // An empty class leaves data null, and the bitmap is then made without a picture. onLoad runs
    // before the return, so its changes are in the bitmap the caller receives.
    std::shared_ptr<displaykit::BitmapData> data = bitmapDataClass ? bitmapDataClass(0, 0) : nullptr;
    auto bitmap = std::make_shared<displaykit::Bitmap>(data, displaykit::PixelSnapping::AUTO, false);
    if (!onLoad) throw PixError("createBitmap: no onLoad callback given");
    onLoad(bitmap);
    return bitmap;
}

std::shared_ptr<displaykit::BitmapData> PixBasePreloader::loadBitmapData(
    const BitmapDataClass& bitmapDataClass,
    const std::function<void(std::shared_ptr<displaykit::BitmapData>)>& onLoad) {
    std::shared_ptr<displaykit::BitmapData> data = bitmapDataClass ? bitmapDataClass(0, 0) : nullptr;
    if (!onLoad) throw PixError("loadBitmapData: no onLoad callback given");
    onLoad(data);
    return data;
}

void PixBasePreloader::onEnterFrame(displaykit::Event&) {
    double elapsed = timeSource() - _startTime;
    double min = minDisplayTime * 1000;
    double percent = _percent;
    // Progress is the smaller of the loaded share and the elapsed share. With minDisplayTime 2,
    // min is 2000, so 500 ms gives 0.25 and 2000 ms gives 1, which also ends the screen in that
    // frame. Without a minimum the division is skipped and the first frame ends it.
    if (min > 0 && _percent > elapsed / min) percent = elapsed / min;
    if (!_destroyed) update(percent);
    if (_loaded && (min <= 0 || elapsed / min >= 1)) {
        if (_enterFrameToken) removeEventListener(displaykit::Event::ENTER_FRAME, _enterFrameToken);
        _enterFrameToken = 0;
        DefaultPreloader::onLoaded();
        destroy();
        _destroyed = true;
    }
}
