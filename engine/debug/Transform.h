// The interaction tool that rotates and scales one selected sprite by four
// markers at the corners of its outline, showing the values in a tooltip.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "Tool.h"

class PixPoint;
class PixRect;
class PixSprite;
class TooltipOverlay;
namespace displaykit {
class Graphics;
}

// It mixes Tool's virtual lifecycle with its own action methods, and keeps an action's starting
// values in public fields next to the current target.
class Transform : public Tool {
public:
    static constexpr const char* CLASS_NAME = "pix.system.debug.interaction.tools.Transform";

    static constexpr double OUTLINE_PADDING = 5.0;
    static constexpr double MARKER_SIZE = 3.0;
    static constexpr double MARKER_INTERACTION_DISTANCE = 5.0;
    static constexpr double RESIZE_STEP = 10.0;
    static constexpr const char* CURSOR_ROTATE = "transformRotate";
    static constexpr const char* CURSOR_SCALE_X = "transformScaleX";
    static constexpr const char* CURSOR_SCALE_Y = "transformScaleY";
    static constexpr const char* CURSOR_SCALE_XY = "transformScaleXY";
    // The ids run 0 to 3 in a different order from the cursor names above: id 2 is scale XY, while
    // the third cursor listed is scale Y. An id therefore can't serve as an index into that list.
    static constexpr int MARKER_ROTATE = 0;
    static constexpr int MARKER_SCALE_X = 1;
    static constexpr int MARKER_SCALE_XY = 2;
    static constexpr int MARKER_SCALE_Y = 3;

    // This stays null until assigned, as do the other shared pointers here, because the class
    // gives them no initial value.
    std::shared_ptr<PixPoint> _actionTargetStartScale;
    double _actionTargetStartAngle = 0;
    std::shared_ptr<PixPoint> _actionStartPoint;
    bool _actionHappening = false;
    // The initial -1 lies outside the marker ids 0 to 3, so it can't be taken for a marker.
    int _actionMarker = -1;
    std::shared_ptr<PixPoint> _actionScaleDirection;
    std::shared_ptr<TooltipOverlay> _tooltip;
    std::vector<std::shared_ptr<PixPoint>> _markers;
    std::shared_ptr<PixSprite> _target;
    std::shared_ptr<PixRect> _targetArea;
    std::shared_ptr<PixPoint> _mouseCursor;

    Transform();
    ~Transform() override;
    Tool* init(Interaction* brain) override;
    void activate() override;
    void deactivate() override;
    void update() override;
    void draw() override;

    void startAction(int marker);
    void stopAction();
    void updateAction();
    void updateRotateAction();
    void updateScaleAction();
    void updateScaleActionDirection();
    void updateTargetArea();
    void updateMarkersPosition();
    void updateMarkersRotation(double width, double height);
    void handleInteractionsWithMarkersUI();
    void drawTargetAreaOutline(displaykit::Graphics& gfx);
    void drawMarkers(displaykit::Graphics& gfx);
    void showTooltip(const std::string& text);
    // Being static, this depends on the marker id alone and not on any action in progress.
    static std::string getCursorNameByMarker(int marker);
    static std::string formatFloat(double value);

private:
    // Only the reference to the sprite is released; the area, the markers and the action fields
    // keep their values.
    void dropTarget() { _target = nullptr; }
};
