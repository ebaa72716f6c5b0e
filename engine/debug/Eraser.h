// The interaction tool without a button that kills the selected objects when
// Delete is released, and with Shift held also takes them out of the current
// state's groups.
#pragma once
#include <memory>

#include "PixTypedGroup.h"
#include "Tool.h"

class PixBasic;

class Eraser : public Tool {
public:
    static constexpr const char* CLASS_NAME = "pix.system.debug.interaction.tools.Eraser";

    Eraser() = default;
    Tool* init(Interaction* brain) override;
    void update() override;
    void activate() override;

    void doDeletion(bool remove);
    void findAndDelete(const std::shared_ptr<PixGroup>& items, bool removeFromMemory = false);
    void removeFromMemory(const std::shared_ptr<PixBasic>& item,
                          const std::shared_ptr<PixGroup>& parentGroup);
};
