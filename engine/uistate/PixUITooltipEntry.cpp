/*
 * Puts a tooltip entry's data into a usable form when the entry is made and lets go of everything
 * it holds at the end. The data object is shared with whoever passed it, so both methods write
 * into the caller's object.
 */
#include "PixUITooltipEntry.h"

#include "IPixUIButton.h"
#include "PixClass.h"
#include "PixObject.h"

const PixClass& PixUITooltipEntry::staticClass() {
    static const PixClass& cls = PixClass::define<PixUITooltipEntry>("pix.addons.ui.PixUITooltipEntry")
                                     .implements<IPixDestroyable>()
                                     .field("count", &PixUITooltipEntry::count)
                                     .field("enabled", &PixUITooltipEntry::enabled)
                                     .field("sticky", &PixUITooltipEntry::sticky)
                                     .build();
    return cls;
}
PIX_REGISTER_CLASS(PixUITooltipEntry)

void PixUITooltipEntry::init(std::shared_ptr<IPixUIButton> Btn, TooltipData::Ptr Data,
                             std::shared_ptr<PixObject> Obj) {
    sticky = false;
    obj = std::move(Obj);
    btn = std::move(Btn);
    data = std::move(Data);
    count = 0;
    enabled = true;
    if (data) {
        // The manager's update counts an own delay only from 0 upwards, so -1 leaves its general
        // delay in charge.
        if (!data->delay) data->delay = -1;
        if (data->moving.isNull()) data->moving = false;
    }
}

void PixUITooltipEntry::destroy() {
    count = 0;
    obj = nullptr;
    btn = nullptr;
    if (data) {
        // Data shared by two entries loses these for both.
        data->anchor = nullptr;
        data->style = nullptr;
    }
    data = nullptr;
}
