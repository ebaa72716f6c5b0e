/*
 * Ties a debugger tool to its owning layer. init stores the layer; setButton and setCursor read
 * _name, so a subclass sets the name before calling them. A click on the button asks the layer to
 * make this tool the active one.
 */
#include "Tool.h"

#include "Interaction.h"
#include "PixBitmapClass.h"
#include "PixMake.h"
#include "PixSystemButton.h"
#include "Tooltip.h"
#include "displaykit/bitmap/BitmapData.h"

Tool* Tool::init(Interaction* brain) {
    _brain = brain;
    return this;
}

bool Tool::isActive() const {
    return _brain != nullptr && _brain->activeTool.get() == this && _brain->get_visible();
}

void Tool::setButton(const PixBitmapClass& icon) {
    // The handler holds the tool weakly: the button lives in the layer's window.
    std::weak_ptr<Tool> self = std::static_pointer_cast<Tool>(shared_from_this());
    button = make<PixSystemButton>(
        icon.create(0, 0),
        [self] {
            if (auto tool = self.lock()) tool->onButtonClicked();
        },
        true);
    button->set_toggled(true);
    std::string text = _name;
    // A tool named "Zoom" with the shortcut "Z" gets the tooltip "Zoom (Z)".
    if (_shortcut) text += " (" + *_shortcut + ")";
    Tooltip::add(button, text);
}

void Tool::setCursor(std::shared_ptr<displaykit::BitmapData> image) {
    cursor = image;
    if (_brain) _brain->registerCustomCursor(_name, image);
}

void Tool::onButtonClicked() {
    if (_brain) _brain->setActiveTool(std::static_pointer_cast<Tool>(shared_from_this()));
}
