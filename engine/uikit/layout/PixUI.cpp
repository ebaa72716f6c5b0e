#include "PixUI.h"

#include "IFireTongue.h"
#include "IPixUIState.h"
#include "PixG.h"
#include "PixState.h"
#include "PixSubState.h"
#include "U.h"

IPixUIState* PixUI::getLeafUIState() {
    std::shared_ptr<PixState> state = PixG::get_state();
    if (!state) return nullptr;
    while (state->subState) state = state->subState;
    return dynamic_cast<IPixUIState*>(state.get());
}

std::shared_ptr<IFireTongue> PixUI::__getTongue() {
    IPixUIState* leaf = getLeafUIState();
    return leaf ? leaf->get__tongue() : nullptr;
}

void PixUI::event(const std::string& name, const Dynamic& sender, const Dynamic& data,
                  const Dynamic& params) {
    if (IPixUIState* leaf = getLeafUIState())
        static_cast<IEventGetter*>(leaf)->getEvent(name, sender, data, params);
}

std::string PixUI::font(const std::string& name, const std::optional<std::string>& style,
                        const std::optional<std::string>& extension) {
    std::string face = name;
    if (auto tongue = __getTongue()) face = tongue->getFont(face);
    return U::font(face, style, extension);
}

int PixUI::fontSize(const std::string& name, int size) {
    if (auto tongue = __getTongue()) return tongue->getFontSize(name, size);
    return size;
}

std::string PixUI::fontStr(const std::string& name, const std::optional<std::string>& style) {
    std::string face = name;
    if (auto tongue = __getTongue()) face = tongue->getFont(face);
    return U::fontStr(face, style);
}
