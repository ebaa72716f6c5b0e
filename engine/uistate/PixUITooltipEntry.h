// One widget registered with the tooltip manager: the button whose mouse-over
// state drives the tooltip, the plain object it explains (when a hit-area
// button stands in for one), the time the mouse has rested on it and the
// data to show.
#pragma once
#include <memory>

#include "IPixDestroyable.h"
#include "PixReflectable.h"
#include "TooltipData.h"

class IPixUIButton;
class PixObject;

class PixUITooltipEntry : public PixReflectable, public IPixDestroyable {
    PIX_CLASS(PixUITooltipEntry)
public:
    using Ptr = std::shared_ptr<PixUITooltipEntry>;

    // Null when a button was registered directly.
    std::shared_ptr<PixObject> obj;
    std::shared_ptr<IPixUIButton> btn;
    // Seconds the mouse has rested on btn.
    double count = 0;
    TooltipData::Ptr data;
    // A disabled entry never shows.
    bool enabled = true;
    // A sticky entry is not hidden when the mouse leaves.
    bool sticky = false;

    // A missing "delay" of the data becomes -1 and a missing "moving" false.
    void init(std::shared_ptr<IPixUIButton> Btn, TooltipData::Ptr Data, std::shared_ptr<PixObject> Obj);
    // Drops the references and clears the data's anchor and style.
    void destroy() override;
};
