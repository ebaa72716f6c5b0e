// A sprite whose picture is one bitmap, the area, into which the current
// frames of a group of other sprites are painted again and again while the
// older paintings fade, so that every sprite of the group leaves a trail.
// Every `delay` draws the area is faded by a colour transform and the group's
// existing sprites are painted into it where they stand. The area neither
// updates nor draws the sprites of its group; whatever else holds them does.
//
//   auto area = make<PixTrailArea>(0, 0, 0, 0);   // the game's size
//   area->add(spark);                             // the area owns spark from now on
//   state->add(area);
//   state->add(spark);
#pragma once
#include <memory>
#include <optional>

#include "PixSprite.h"
#include "PixTypedGroup.h"

class PixTrailArea : public PixSprite {
    PIX_CLASS(PixTrailArea)
public:
    using SpriteGroup = PixTypedGroup<PixSprite>;

    // The area is repainted on every delay-th draw.
    int delay = 2;
    // Paint plain copies of the frames, without scale, rotation or blend mode.
    bool simpleRender = false;
    // Blend mode of the paintings (not used by simple rendering).
    Blend blendMode;
    // The sprites that leave trails; owned, with its sprites.
    std::shared_ptr<SpriteGroup> group;
    // Applied to the whole area before each repaint: channel x multiplier + offset.
    double redMultiplier = 1;
    double greenMultiplier = 1;
    double blueMultiplier = 1;
    // How fast trails fade.
    double alphaMultiplier = 0.8;
    double redOffset = 0;
    double greenOffset = 0;
    double blueOffset = 0;
    double alphaOffset = 0;
    // Draws since the last repaint.
    int _counter = 0;
    // The area's size, which is also the sprite's width and height.
    double _width = 1;
    double _height = 1;
    // The area bitmap, shown as the sprite's graphic.
    BitmapPtr _areaPixels;

    PixTrailArea();
    ~PixTrailArea() override;
    // A width or height of 0 or less means the game's.
    void init(int X = 0, int Y = 0, int Width = 0, int Height = 0, double AlphaMultiplier = 0.8,
              int Delay = 2, bool SimpleRender = false, bool Antialiasing = false,
              Blend TrailBlendMode = std::nullopt);

    void destroy() override;
    void draw() override;
    // A side of 0 or less means the game's; a new size starts an empty area.
    void setSize(double Width, double Height) override;
    double set_width(double value) override;
    double set_height(double value) override;
    double get_width() override { return _width; }
    double get_height() override { return _height; }

    // Adds the sprite to the group (null and members already present are ignored).
    Ptr add(Ptr sprite);
    // Clears the whole area to transparent.
    void resetTrail();

private:
    void newArea(double w, double h);
    void paint(PixSprite& member);
};
