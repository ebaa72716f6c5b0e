// The debugger's bitmap log entry points (PixG::bitmapLog). The window is not
// part of this build: every operation is accepted and does nothing.
#pragma once
#include <memory>
#include <string>

#include "PixReflectable.h"

namespace displaykit {
class BitmapData;
}

class BitmapLogFrontEnd : public PixReflectable {
    PIX_CLASS(BitmapLogFrontEnd)
public:
    BitmapLogFrontEnd() = default;

    void add(std::shared_ptr<displaykit::BitmapData> data, const std::string& name = "");
    void clear();
    void clearAt(int index = -1);
    void viewCache();
};
