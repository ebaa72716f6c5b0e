/*
 * Runs the debugger's interaction layer, turning stage events into pointer and key state that the
 * tools read once per update. Events may arrive at any time between updates; update lets the tools
 * act on them, then advances the turn counter and clears the one-turn pointer flags. After the
 * game has drawn, postDraw lets the tools draw and outlines the selection. Cursor handling
 * switches between the system cursor and a layer of named sprites, and the game's own cursor
 * settings are saved when the debugger appears and restored when it goes. Both destroy and the
 * destructor detach the listeners.
 */
#include "Interaction.h"

#include <cmath>

#include "BaseScaleMode.h"
#include "DebuggerFrontEnd.h"
#include "Eraser.h"
#include "GraphicInteractive.h"
#include "Mover.h"
#include "PixCallback.h"
#include "PixCamera.h"
#include "PixDebugger.h"
#include "PixG.h"
#include "PixMake.h"
#include "PixMouse.h"
#include "PixNumber.h"
#include "PixObject.h"
#include "PixPoint.h"
#include "PixPointer.h"
#include "PixRect.h"
#include "PixSprite.h"
#include "PixSpriteUtil.h"
#include "PixState.h"
#include "PixSubState.h"
#include "PixSystemButton.h"
#include "Pointer.h"
#include "SignalFrontEnd.h"
#include "Tool.h"
#include "Transform.h"
#include "displaykit/bitmap/Bitmap.h"
#include "displaykit/bitmap/BitmapData.h"
#include "displaykit/graphics/Graphics.h"
#include "displaykit/events/KeyboardEvent.h"
#include "displaykit/display/Lib.h"
#include "displaykit/events/MouseEvent.h"
#include "displaykit/display/Stage.h"

// The signals and the stage hold the layer by plain pointer: a layer that goes
// away without destroy must still leave them.
Interaction::~Interaction() { removeListeners(); }

// Signal entries are removed by binding the same object and method again, while event listeners
// need the tokens kept by init.
void Interaction::removeListeners() {
    if (PixG::signals)
        PixG::signals->postDraw.remove(PixCallback<void()>::bind(this, &Interaction::postDraw));
    if (PixG::debugger)
        PixG::debugger->visibilityChanged.remove(
            PixCallback<void()>::bind(this, &Interaction::handleDebuggerVisibilityChanged));
    // The stage is held weakly, so if it has already gone there is nothing to detach. The reset
    // below makes a second call, from the destructor after destroy, skip this part.
    if (auto stage = _stage.lock()) {
        stage->removeEventListener("mouseMove", _moveToken);
        stage->removeEventListener("mouseDown", _downToken);
        stage->removeEventListener("mouseUp", _upToken);
        stage->removeEventListener("keyDown", _keyDownToken);
        stage->removeEventListener("keyUp", _keyUpToken);
    }
    _stage.reset();
    if (_container) {
        _container->removeEventListener("mouseOver", _overToken);
        _container->removeEventListener("mouseOut", _outToken);
    }
}

// The order matters: tools may read pixPointer in their own init, as Mover does, and
// registerCustomCursor drops icons while _customCursor is null, so both exist before the first
// addTool.
void Interaction::init(std::shared_ptr<displaykit::Sprite> container) {
    _pixPointer = std::make_shared<PixPointer>();
    _debuggerInteraction = false;
    _keysUp.clear();
    _keysDown.clear();
    // keyJustPressed treats a key with no recorded release as released at turn 0. Starting at 2
    // keeps the difference from being 1 for such keys.
    _turn = 2;
    _tools.clear();
    pointerJustPressed = pointerJustReleased = pointerPressed = false;
    shouldDrawItemsSelection = true;
    pixPointer = PixPoint::get(0, 0);
    selectedItems = make<PixTypedGroup<PixObject>>();

    Window::init("Tools", std::make_shared<GraphicInteractive>(0, 0), 40, 25, false);
    reposition(2, 100);

    _container = container;
    _customCursor = std::make_shared<displaykit::Sprite>();
    // The cursor layer follows the pointer, so it must not become the target of mouse events
    // itself.
    _customCursor->mouseEnabled = false;
    if (_container) _container->addChild(_customCursor);

    addTool(std::make_shared<Pointer>());
    addTool(std::make_shared<Mover>());
    addTool(std::make_shared<Eraser>());
    addTool(std::make_shared<Transform>());

    if (PixG::signals) PixG::signals->postDraw.add(PixCallback<void()>::bind(this, &Interaction::postDraw));
    if (PixG::debugger) {
        // Primes the comparison in handleDebuggerVisibilityChanged, so the first signal is judged
        // against the real starting state.
        _debuggerWasVisible = PixG::debugger->visible;
        PixG::debugger->visibilityChanged.add(
            PixCallback<void()>::bind(this, &Interaction::handleDebuggerVisibilityChanged));
    }
    if (auto stage = displaykit::Lib::stage()) {
        _stage = stage;
        using displaykit::KeyboardEvent;
        using displaykit::MouseEvent;
        // The lambdas cannot be compared with one another, so the returned token is the only
        // handle for removing each listener later.
        _moveToken =
            stage->addEventListenerAs<MouseEvent>("mouseMove", [this](MouseEvent& e) { updateMouse(e); });
        _downToken = stage->addEventListenerAs<MouseEvent>("mouseDown",
                                                           [this](MouseEvent& e) { handleMouseClick(e); });
        _upToken =
            stage->addEventListenerAs<MouseEvent>("mouseUp", [this](MouseEvent& e) { handleMouseClick(e); });
        _keyDownToken = stage->addEventListenerAs<KeyboardEvent>(
            "keyDown", [this](KeyboardEvent& e) { handleKeyEvent(e); });
        _keyUpToken = stage->addEventListenerAs<KeyboardEvent>(
            "keyUp", [this](KeyboardEvent& e) { handleKeyEvent(e); });
    }
    if (_container) {
        using displaykit::MouseEvent;
        _overToken = _container->addEventListenerAs<MouseEvent>(
            "mouseOver", [this](MouseEvent& e) { handleMouseInDebugger(e); });
        _outToken = _container->addEventListenerAs<MouseEvent>(
            "mouseOut", [this](MouseEvent& e) { handleMouseInDebugger(e); });
    }
}

// The tool is initialised first because its button is tested right after. A tool without a button
// still joins the list but takes no place in the window.
void Interaction::addTool(std::shared_ptr<Tool> tool) {
    tool->init(this);
    _tools.push_back(tool);
    if (!tool->button) return;
    // The new tool is already in the list, so n is at least 1 and the division below is never by
    // zero.
    int n = countToolsWithUIButton();
    // Buttons fill two columns. For n = 3, lines is 2 and slot is 3 / 2 = 1, giving x = 10, y =
    // 40; for n = 4, slot is 2, giving x = 35 on the same line.
    int lines = static_cast<int>(std::ceil(n / 2.0));
    int slot = n / lines;
    tool->button->set_x(slot * 25 - 15);
    tool->button->set_y(lines * 20);
    addChild(tool->button);
    // The window grows with the grid: three buttons need 2 * 25 + 10 = 60 in width and 2 * 25 + 10
    // = 60 in height.
    resize(std::min(n, 2) * 25 + 10, lines * 25 + 10);
}

int Interaction::countToolsWithUIButton() const {
    int count = 0;
    for (auto& tool : _tools)
        if (tool->button) count++;
    return count;
}

// Works as a toggle: choosing the tool that is already active switches it off, and null leaves no
// tool active. The old tool is deactivated while activeTool still points to it.
void Interaction::setActiveTool(std::shared_ptr<Tool> tool) {
    auto previous = activeTool;
    if (previous) {
        previous->deactivate();
        // The toggled flag is false on the active tool's button and true on the one being left.
        if (previous->button) previous->button->set_toggled(true);
    }
    if (previous && previous == tool) {
        activeTool = nullptr;
        setSystemCursorVisibility(true);
    } else {
        activeTool = tool;
        if (tool) {
            // The cursor layer is shown first and the matching image chosen last, after activate
            // has had its chance to change the tool's state.
            setToolsCursorVisibility(true);
            if (tool->button) tool->button->set_toggled(false);
            tool->activate();
            updateCustomCursors();
        } else {
            setSystemCursorVisibility(true);
        }
    }
    // Evaluated after activeTool has changed, so the game's mouse is off exactly when a tool is
    // active in a visible window of a visible debugger.
    if (PixG::mouse) PixG::mouse->enabled = !isInUse();
}

bool Interaction::isActive() const { return PixG::debugger && PixG::debugger->visible && get_visible(); }

bool Interaction::isInUse() const { return isActive() && activeTool != nullptr; }

void Interaction::clearSelection() {
    if (selectedItems) selectedItems->clear();
}

// Uses find rather than the index operator, so asking about an unseen key reports it as not held
// and adds no entry.
bool Interaction::keyPressed(int keyCode) const {
    auto it = _keysDown.find(keyCode);
    return it != _keysDown.end() && it->second;
}

// Answers from the turn of the last keyUp: a key released at turn 7 gives true while _turn is 8,
// and false before and after.
bool Interaction::keyJustPressed(int keyCode) const {
    auto it = _keysUp.find(keyCode);
    int up = it != _keysUp.end() ? it->second : 0;
    return _turn - up == 1;
}

// Each icon becomes a hidden child sprite. Its name must equal the tool's getName() or
// cursorInUse, since updateCustomCursors finds it by that.
void Interaction::registerCustomCursor(const std::string& name,
                                       std::shared_ptr<displaykit::BitmapData> icon) {
    if (!icon || !_customCursor) return;
    auto sprite = std::make_shared<displaykit::Sprite>();
    sprite->set_visible(false);
    sprite->name = name;
    sprite->addChild(std::make_shared<displaykit::Bitmap>(icon));
    _customCursor->addChild(sprite);
}

// Runs on every active update, so a change of tool, of cursorInUse or of pointer position over the
// debugger takes effect by the next turn.
void Interaction::updateCustomCursors() {
    if (activeTool && !_debuggerInteraction && activeTool->cursor && _customCursor) {
        std::string wanted =
            activeTool->cursorInUse.empty() ? activeTool->getName() : activeTool->cursorInUse;
        for (int i = 0; i < _customCursor->get_numChildren(); i++) {
            auto child = _customCursor->getChildAt(i);
            child->set_visible(child->name == wanted);
        }
        if (PixG::mouse && PixG::mouse->visible) PixG::mouse->set_visible(false);
    } else if (PixG::mouse) {
        PixG::mouse->set_useSystemCursor(true);
    }
}

// The system cursor is switched off for either argument. Hiding also hides each image, so showing
// the layer again displays nothing until updateCustomCursors picks one.
void Interaction::setToolsCursorVisibility(bool visible) {
    if (PixG::mouse) PixG::mouse->set_useSystemCursor(false);
    if (!_customCursor) return;
    _customCursor->set_visible(visible);
    if (!visible)
        for (int i = 0; i < _customCursor->get_numChildren(); i++)
            _customCursor->getChildAt(i)->set_visible(false);
}

// Keeps the two cursors exclusive: showing the system one hides the custom layer, and the reverse.
void Interaction::setSystemCursorVisibility(bool visible) {
    if (PixG::mouse) PixG::mouse->set_useSystemCursor(visible);
    if (_customCursor) _customCursor->set_visible(!visible);
}

void Interaction::saveSystemCursorInfo() {
    if (!PixG::mouse) return;
    _wasMouseVisible = PixG::mouse->visible;
    _wasUsingSystemCursor = PixG::mouse->useSystemCursor;
}

// Puts back what saveSystemCursorInfo last stored; before any save both flags hold their initial
// false.
void Interaction::restoreSystemCursor() {
    if (PixG::mouse) {
        PixG::mouse->set_useSystemCursor(_wasUsingSystemCursor);
        PixG::mouse->set_visible(_wasMouseVisible);
    }
    if (_customCursor) _customCursor->set_visible(false);
}

// Follows the chain of substates, appending to items, so matches from an outer state come before
// those of its substates.
void Interaction::findItemsWithinState(std::vector<std::shared_ptr<PixBasic>>& items,
                                       std::shared_ptr<PixState> state, const PixRect& area) {
    while (state) {
        findItemsWithinArea(items, state->members, area);
        state = state->subState;
    }
}

// Walks from the last member to the first, so later members are found first. Groups are searched
// but never added themselves, and a hidden or non-existing group hides its whole content.
void Interaction::findItemsWithinArea(std::vector<std::shared_ptr<PixBasic>>& items,
                                      const std::vector<std::shared_ptr<PixBasic>>& members,
                                      const PixRect& area) {
    for (int i = static_cast<int>(members.size()) - 1; i >= 0; i--) {
        // members is a reference and may shrink during the walk, so the index is checked against
        // the current size again.
        if (i >= static_cast<int>(members.size())) continue;
        auto member = members[i];
        if (!member || !member->visible || !member->exists) continue;
        if (auto group = PixGroup::resolveGroup(member)) {
            // A copy: the walk must not follow changes made to the group meanwhile.
            auto inner = group->members;
            findItemsWithinArea(items, inner, area);
            continue;
        }
        auto sprite = std::dynamic_pointer_cast<PixSprite>(member);
        if (!sprite) continue;
        auto hitbox = sprite->getHitbox();
        // The comparisons are strict: a hitbox from 0 to 10 does not match an area starting at 10,
        // yet an area of zero size at 5 does match.
        if (hitbox->x + hitbox->width > area.x && area.x + area.width > hitbox->x &&
            hitbox->y + hitbox->height > area.y && area.y + area.height > hitbox->y)
            items.push_back(sprite);
        hitbox->put();
    }
}

// Each call wipes the shared drawing, so a caller must copy its shapes to the camera buffer before
// the next call.
displaykit::Graphics* Interaction::getDebugGraphics() {
    if (!PixG::renderBlit || !PixSpriteUtil::flashGfx) return nullptr;
    PixSpriteUtil::flashGfx->clear();
    return PixSpriteUtil::flashGfx;
}

// Outlines are drawn as vectors on the shared graphics and then stamped onto the camera buffer in
// one go.
void Interaction::drawItemsSelection() {
    auto* gfx = getDebugGraphics();
    if (!gfx) return;
    double cx = PixG::camera ? PixG::camera->scroll->x : 0;
    double cy = PixG::camera ? PixG::camera->scroll->y : 0;
    for (auto& member : selectedItems->members) {
        if (!member || !member->scrollFactor || !member->isOnScreen()) continue;
        gfx->lineStyle(0.9, 0xFF0000, 1);
        // World position becomes screen position by taking off the scroll: x = 150 with a scroll
        // of 100 is drawn at 50.
        gfx->drawRect(member->x - cx, member->y - cy, member->get_width(), member->get_height());
    }
    if (PixG::camera && PixG::camera->buffer && PixSpriteUtil::flashGfxSprite)
        PixG::camera->buffer->draw(*PixSpriteUtil::flashGfxSprite);
}

// Climbs the parent chain from the object itself, so a deeply nested child counts too; null gives
// false.
bool Interaction::belongsToDebugger(const displaykit::DisplayObject* object) const {
    while (object) {
        if (dynamic_cast<const PixDebugger*>(object)) return true;
        object = object->get_parent();
    }
    return false;
}

// The sprite is placed in stage pixels, while the pointer is computed in unscaled game
// coordinates.
void Interaction::updateMouse(displaykit::MouseEvent& event) {
    double sx = 1, sy = 1;
    if (PixG::scaleMode && PixG::scaleMode->scale) {
        sx = PixG::scaleMode->scale->x;
        sy = PixG::scaleMode->scale->y;
    }
    double ox = 0, oy = 0;
    if (activeTool && activeTool->cursor) {
        // Half the cursor's size, reduced by the scale: a width of 10 at scale 2 gives 2.5. The
        // same offset goes to the sprite and to pixPointer.
        ox = activeTool->cursor->get_width() / sx * 0.5;
        oy = activeTool->cursor->get_height() / sy * 0.5;
    }
    if (_customCursor) {
        _customCursor->set_x(event.stageX + ox);
        _customCursor->set_y(event.stageY + oy);
    }
    _pixPointer->_globalScreenX = PixNumber::toInt(event.stageX / sx);
    _pixPointer->_globalScreenY = PixNumber::toInt(event.stageY / sy);
    // Derives the pointer's x and y from the two screen values just set, so it must run between
    // setting them and reading the result.
    _pixPointer->updatePositions();
    pixPointer->set(_pixPointer->x + ox, _pixPointer->y + oy);
}

void Interaction::handleMouseClick(displaykit::MouseEvent& event) {
    // A press on the debugger's own controls is ignored. A release is accepted anywhere, so a drag
    // that ends over the debugger still clears pointerPressed.
    if (event.type == "mouseDown" &&
        belongsToDebugger(dynamic_cast<displaykit::DisplayObject*>(event.target)))
        return;
    pointerJustPressed = event.type == "mouseDown";
    pointerJustReleased = event.type == "mouseUp";
    if (pointerJustPressed)
        pointerPressed = true;
    else if (pointerJustReleased)
        pointerPressed = false;
}

void Interaction::handleKeyEvent(displaykit::KeyboardEvent& event) {
    int code = static_cast<int>(event.keyCode);
    if (event.type == "keyDown") {
        _keysDown[code] = true;
    } else if (event.type == "keyUp") {
        _keysDown[code] = false;
        // Stamps the release with the current turn, for keyJustPressed to compare with later.
        _keysUp[code] = _turn;
    }
}

// Records whether the pointer is over the container, which makes updateCustomCursors fall back to
// the system cursor. While the layer is inactive the flag keeps its last value.
void Interaction::handleMouseInDebugger(displaykit::MouseEvent& event) {
    if (!isActive()) return;
    if (event.type == "mouseOver")
        _debuggerInteraction = true;
    else if (event.type == "mouseOut")
        _debuggerInteraction = false;
    event.stopPropagation();
}

// Acts only on a real change against the remembered state, so a repeated signal cannot overwrite
// the saved cursor settings with those of a tool.
void Interaction::handleDebuggerVisibilityChanged() {
    bool visible = PixG::debugger && PixG::debugger->visible;
    if (visible && !_debuggerWasVisible)
        saveSystemCursorInfo();
    else if (!visible && _debuggerWasVisible)
        restoreSystemCursor();
    _debuggerWasVisible = visible;
}

// Tools draw first and the selection second; a tool can suppress the outlines through
// shouldDrawItemsSelection.
void Interaction::postDraw() {
    if (!isActive()) return;
    for (size_t i = 0; i < _tools.size(); i++) _tools[i]->draw();
    if (shouldDrawItemsSelection) drawItemsSelection();
}

void Interaction::update() {
    if (!isActive()) return;
    updateCustomCursors();
    // The index loop reads the size on each pass, so it survives a tool adding another to the list
    // meanwhile.
    for (size_t i = 0; i < _tools.size(); i++) _tools[i]->update();
    // The turn and the one-turn flags change only after every tool has seen them. While the layer
    // is inactive they stay as they are.
    _turn++;
    pointerJustPressed = false;
    pointerJustReleased = false;
}

void Interaction::toggleVisible() {
    Window::toggleVisible();
    if (!get_visible()) {
        // Switching the tool off turns the system cursor on, so the saved settings have to be
        // restored after it, not before.
        setActiveTool(nullptr);
        restoreSystemCursor();
    }
}

// Detaches the listeners first, so that no event or draw signal reaches the layer while its parts
// are being released.
void Interaction::destroy() {
    removeListeners();
    if (_customCursor) {
        if (auto* parent = _customCursor->get_parent()) parent->removeChild(_customCursor.get());
        _customCursor = nullptr;
    }
    for (auto& tool : _tools)
        if (tool) tool->destroy();
    _tools.clear();
    if (selectedItems) {
        selectedItems->clear();
        selectedItems = nullptr;
    }
    if (pixPointer) {
        pixPointer->put();
        pixPointer = nullptr;
    }
    _keysDown.clear();
    _keysUp.clear();
}
