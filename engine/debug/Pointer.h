// The interaction tool that selects the sprites under a click or inside a
// dragged rectangle; Control toggles what it finds in or out of the selection.
#pragma once
#include <memory>
#include <vector>

#include "Tool.h"

class PixBasic;
class PixPoint;
class PixRect;

class Pointer : public Tool {
public:
    static constexpr const char* CLASS_NAME = "pix.system.debug.interaction.tools.Pointer";

    std::shared_ptr<PixPoint> _selectionStartPoint;
    std::shared_ptr<PixPoint> _selectionEndPoint;
    bool _selectionHappening = false;
    bool _selectionCancelled = false;
    std::shared_ptr<PixRect> _selectionArea;
    std::vector<std::shared_ptr<PixBasic>> _itemsInSelectionArea;

    Pointer();
    Tool* init(Interaction* brain) override;
    void update() override;
    void draw() override;

    void startSelection();
    void stopSelection(bool findItems = true);
    void cancelSelection();
    void calculateSelectionArea();
    void handleItemAddition(const std::vector<std::shared_ptr<PixBasic>>& items);
    void updateConsoleSelection() {}
};
