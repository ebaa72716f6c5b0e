/*
 * Keeps the debugger's tooltip overlays in two places at once: as children of the container, which
 * puts them on display, and in a static list, through which remove finds them by owner. init must
 * supply the container before the first add. The startup entry registers resetTooltips, which
 * empties the list and lets go of the container, so init is needed again after it runs.
 */
#include "Tooltip.h"

#include "PixClass.h"
#include "PixError.h"
#include "PixMake.h"
#include "PixStartup.h"
#include "TooltipOverlay.h"

std::vector<std::shared_ptr<TooltipOverlay>> Tooltip::_tooltips;
std::shared_ptr<displaykit::Sprite> Tooltip::_container;

const PixClass& Tooltip::staticClass() {
    static const PixClass& cls = PixClass::define<Tooltip>(CLASS_NAME)
                                     .staticField("_tooltips", &Tooltip::_tooltips)
                                     .staticField("_container", &Tooltip::_container)
                                     .staticMethod("init", &Tooltip::init)
                                     .staticMethod("add", &Tooltip::add)
                                     .staticMethod("remove", &Tooltip::remove)
                                     .build();
    return cls;
}
PIX_REGISTER_CLASS(Tooltip)

void Tooltip::init(std::shared_ptr<displaykit::Sprite> container) { _container = std::move(container); }

std::shared_ptr<TooltipOverlay> Tooltip::add(std::shared_ptr<displaykit::Sprite> target,
                                             const std::string& text) {
    if (!_container) throw PixError("Tooltip.add: no tooltip container; call Tooltip.init first");
    auto overlay = make<TooltipOverlay>(std::move(target), text);
    _container->addChild(overlay);
    _tooltips.push_back(overlay);
    return overlay;
}

bool Tooltip::remove(const std::shared_ptr<displaykit::Sprite>& target) {
    const size_t count = _tooltips.size();
    for (size_t i = 0; i < count && i < _tooltips.size(); i++) {
        auto& overlay = _tooltips[i];
        if (!overlay || overlay->owner != target) continue;
        // This copy keeps the overlay alive for destroy: the erase invalidates the reference into
        // the vector and drops the list's own handle.
        auto found = overlay;
        _tooltips.erase(_tooltips.begin() + long(i));
        found->destroy();
        // Returning here means the shifted indexes are not used again; further overlays of the
        // same target stay.
        return true;
    }
    return false;
}

namespace {
void resetTooltips() {
    Tooltip::_tooltips.clear();
    Tooltip::_container = nullptr;
}
}  // namespace
PIX_STARTUP(PixStartup::DEBUG, 30, "Tooltip", resetTooltips, resetTooltips)
