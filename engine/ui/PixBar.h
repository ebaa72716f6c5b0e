// A progress bar: a sprite showing a value between min and max as an empty
// picture covered, in steps of 1/numDivisions, by a filled picture growing in
// one of eight directions. The value is set directly, as a percentage, or read
// every frame from a named numeric field of a parent object, whose position
// the bar can follow. In tile mode the pictures are shared through the graphic
// cache under keys made of their parameters; in blit mode the bar composes two
// bitmaps of its own into its pixels.
//
// Made with make<PixBar>(x, y, direction, width, height, parent, variable, min, max, showBorder).
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Dynamic.h"
#include "PixBarFillDirection.h"
#include "PixCallback.h"
#include "PixSprite.h"

class PixImageFrame;
class PixRect;

class PixBar : public PixSprite {
    PIX_CLASS(PixBar)
public:
    using Ptr = std::shared_ptr<PixBar>;
    using Callback = PixCallback<void()>;
    using ImageFramePtr = std::shared_ptr<PixImageFrame>;

    bool fixedPosition = true;
    double pxPerPercent = 0;
    PointPtr positionOffset;
    bool killOnEmpty = false;
    double value = 0;
    double min = 0;
    double max = 0;
    double range = 0;
    double pct = 0;
    int numDivisions = 100;
    Callback emptyCallback;
    Callback filledCallback;
    // A record (or other value) whose field parentVariable the bar follows. An
    // object parent is held weakly instead, and get_parent gives either: the
    // object is most often the state or group that owns the bar, which a strong
    // reference back would never let go.
    Dynamic parent;
    std::optional<std::string> parentVariable;
    int barWidth = 100;
    int barHeight = 10;
    ImageFramePtr frontFrames;
    PixBarFillDirection fillDirection = PixBarFillDirection::LEFT_TO_RIGHT;
    bool _fillHorizontal = true;
    FramePtr _frontFrame;
    std::shared_ptr<PixRect> _filledPixRect;
    BitmapPtr _emptyBar;
    std::shared_ptr<displaykit::Rectangle> _emptyBarRect;
    BitmapPtr _filledBar;
    std::shared_ptr<displaykit::Point> _zeroOffset;
    std::shared_ptr<displaykit::Rectangle> _filledBarRect;
    std::shared_ptr<displaykit::Point> _filledBarPoint;
    int _maxPercent = 100;

    PixBar();
    ~PixBar() override;
    void init(double X = 0, double Y = 0, std::optional<PixBarFillDirection> direction = std::nullopt,
              int Width = 100, int Height = 10, const Dynamic& parentRef = nullptr,
              const std::string& variable = "", double Min = 0, double Max = 100, bool showBorder = false);

    void destroy() override;
    void update(double elapsed) override;
    void draw() override;
    BitmapPtr set_pixels(BitmapPtr pixels) override;
    std::string toString() const override;

    void trackParent(int offsetX, int offsetY);
    void setParent(const Dynamic& parentRef, const std::string& variable, bool track = false, int offsetX = 0,
                   int offsetY = 0);
    void stopTrackingParent(int posX, int posY);
    // The followed object or record; null without one or once the object is gone.
    Dynamic get_parent() const;
    void setCallbacks(Callback onEmpty, Callback onFilled, bool KillOnEmpty = false);
    // Throws "PixBar: max cannot be less than or equal to min" when max <= min.
    void setRange(double Min, double Max);

    Ptr createFilledBar(PixColor empty, PixColor fill, bool showBorder = false, PixColor border = 0xFFFFFFFF);
    Ptr createColoredEmptyBar(PixColor empty, bool showBorder = false, PixColor border = 0xFFFFFFFF);
    Ptr createColoredFilledBar(PixColor fill, bool showBorder = false, PixColor border = 0xFFFFFFFF);
    Ptr createGradientBar(const std::vector<PixColor>& empty, const std::vector<PixColor>& fill,
                          int chunkSize = 1, int rotation = 180, bool showBorder = false,
                          PixColor border = 0xFFFFFFFF);
    Ptr createGradientEmptyBar(const std::vector<PixColor>& empty, int chunkSize = 1, int rotation = 180,
                               bool showBorder = false, PixColor border = 0xFFFFFFFF);
    Ptr createGradientFilledBar(const std::vector<PixColor>& fill, int chunkSize = 1, int rotation = 180,
                                bool showBorder = false, PixColor border = 0xFFFFFFFF);
    Ptr createImageBar(const PixGraphicSource& empty = nullptr, const PixGraphicSource& fill = nullptr,
                       PixColor emptyBackground = 0xFF000000, PixColor fillBackground = 0xFF00FF00);
    Ptr createImageEmptyBar(const PixGraphicSource& empty = nullptr, PixColor emptyBackground = 0xFF000000);
    Ptr createImageFilledBar(const PixGraphicSource& fill = nullptr, PixColor fillBackground = 0xFF00FF00);

    void updateValueFromParent();
    void updateBar();
    void updateEmptyBar();
    void updateFilledBar();

    double get_value() const { return value; }
    double set_value(double v);
    double get_percent() const;
    double set_percent(double p);
    int set_numDivisions(int n);
    PixBarFillDirection set_fillDirection(PixBarFillDirection d);
    ImageFramePtr get_frontFrames() const;
    ImageFramePtr set_frontFrames(ImageFramePtr f);
    ImageFramePtr get_backFrames() const;
    ImageFramePtr set_backFrames(ImageFramePtr f);

    // "0xFF00F400": eight upper-case hex digits, as the picture keys write colours.
    static std::string colorKey(PixColor color);

private:
    std::weak_ptr<PixReflectable> _parentObject;
    void holdParent(const Dynamic& parentRef);
    Ptr selfBar() { return sharedAs<PixBar>(); }
    BitmapPtr coloredPicture(PixColor color, bool showBorder, PixColor border) const;
    BitmapPtr gradientPicture(const std::vector<PixColor>& colors, int chunkSize, int rotation,
                              bool showBorder, PixColor border) const;
    std::string gradientKey(const std::vector<PixColor>& colors, int chunkSize, int rotation, bool showBorder,
                            PixColor border) const;
    // Tile mode: the cached graphic under the key, built when absent; blit mode: the picture itself.
    void setPicture(bool filled, const std::string& key, const std::function<BitmapPtr()>& build);
    Dynamic readParentField() const;
};
