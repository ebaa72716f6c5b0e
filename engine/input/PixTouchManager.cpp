/*
 * Follows fingers from touch events and moves their touches between an active list, a lookup by id
 * and a store of retired touches. A begin event finds or recycles a touch and presses it, a move
 * event repositions it, and an end event only releases it. The per-step update then lets the touch
 * report its swipe and retires it once its state is RELEASED. The list and _touchesCache describe
 * the same active touches and have to change together. After destroy the containers are null,
 * which turns later events and updates into no-ops.
 */
#include "PixTouchManager.h"

#include "PixClass.h"
#include "PixNumber.h"
#include "PixTouch.h"
#include "displaykit/display/Lib.h"
#include "displaykit/input/Multitouch.h"
#include "displaykit/display/Stage.h"
#include "displaykit/events/TouchEvent.h"

int PixTouchManager::maxTouchPoints = 0;

namespace {
using TouchList = PixTouchManager::TouchList;

Dynamic listValue(const std::shared_ptr<TouchList>& list) {
    if (!list) return Dynamic();
    return PixDynamicConvert<TouchList>::to(*list);
}
std::shared_ptr<TouchList> listFrom(const Dynamic& d) {
    // Anything but an array gives null, the same state that destroy leaves behind.
    if (!d.isArray()) return nullptr;
    return std::make_shared<TouchList>(PixDynamicConvert<TouchList>::from(d));
}
}  // namespace

// The touch lists read by name as arrays of touches (a copy of the list);
// written by name from an array of touches.
const PixClass& PixTouchManager::staticClass() {
    static const PixClass& cls =
        PixClass::define<PixTouchManager>("pix.input.touch.PixTouchManager")
            .implements<IPixInputManager>()
            .implements<IPixDestroyable>()
            .custom(
                "list", [](const PixTouchManager& m) { return listValue(m.list); },
                [](PixTouchManager& m, const Dynamic& d) { m.list = listFrom(d); })
            .custom(
                "_inactiveTouches", [](const PixTouchManager& m) { return listValue(m._inactiveTouches); },
                [](PixTouchManager& m, const Dynamic& d) { m._inactiveTouches = listFrom(d); })
            .custom(
                "_touchesCache",
                [](const PixTouchManager& m) {
                    if (!m._touchesCache) return Dynamic();
                    // Record keys are strings, so the touch with id 3 is found under "3". With no
                    // setter given, the map is read-only by name.
                    Dynamic cache = Dynamic::record();
                    for (const auto& [id, touch] : *m._touchesCache)
                        cache.set(std::to_string(id), Dynamic(touch));
                    return cache;
                },
                nullptr)
            .staticField("maxTouchPoints", &PixTouchManager::maxTouchPoints)
            .method("getByID", &PixTouchManager::getByID)
            .method("getFirst", &PixTouchManager::getFirst)
            .customMethod("justStarted", [](PixTouchManager& m,
                                            const PixFunction::Args&) { return listValue(m.justStarted()); })
            .customMethod(
                "justReleased",
                [](PixTouchManager& m, const PixFunction::Args&) { return listValue(m.justReleased()); })
            .method("add", &PixTouchManager::add)
            .method("recycle", &PixTouchManager::recycle)
            .method("destroy", &PixTouchManager::destroy)
            .method("reset", &PixTouchManager::reset)
            .method("update", &PixTouchManager::update)
            .method("onFocus", &PixTouchManager::onFocus)
            .method("onFocusLost", &PixTouchManager::onFocusLost)
            .build();
    return cls;
}
PIX_REGISTER_CLASS(PixTouchManager)

PixTouchManager::~PixTouchManager() {
    // The stage is held weakly: if it is already gone, there is nothing to unregister from. The
    // listeners come off here and not in destroy.
    if (auto stage = _stage.lock()) {
        for (const auto& [type, token] : _listeners) stage->removeEventListener(type, token);
    }
}

void PixTouchManager::init() {
    // The containers exist before the listeners are registered, so a handler finds them from the
    // first event on.
    list = std::make_shared<TouchList>();
    _inactiveTouches = std::make_shared<TouchList>();
    _touchesCache = std::make_shared<std::unordered_map<int, std::shared_ptr<PixTouch>>>();
    maxTouchPoints = displaykit::Multitouch::get_maxTouchPoints();
    // Contacts arrive as individual touch events in this mode, which the three listeners below
    // rely on.
    displaykit::Multitouch::inputMode = displaykit::MultitouchInputMode::TOUCH_POINT;

    // The listeners stay registered for the manager's life; they hold it weakly.
    auto stage = displaykit::Lib::stage();
    _stage = stage;
    // A strong pointer in the callbacks would let the stage keep the manager alive, and the
    // destructor that removes them would not run.
    std::weak_ptr<PixTouchManager> self = sharedAs<PixTouchManager>();
    // The type pointer is stored as it is, without copying the text, so it must outlive the
    // manager.
    auto listen = [&](const char* type, void (PixTouchManager::*handler)(displaykit::TouchEvent&)) {
        _listeners.emplace_back(type, stage->addEventListenerAs<displaykit::TouchEvent>(
                                          type, [self, handler](displaykit::TouchEvent& e) {
                                              // The locked pointer also keeps the manager alive
                                              // until the handler returns.
                                              if (auto m = self.lock()) (m.get()->*handler)(e);
                                          }));
    };
    listen(displaykit::TouchEvent::TOUCH_BEGIN, &PixTouchManager::handleTouchBegin);
    listen(displaykit::TouchEvent::TOUCH_END, &PixTouchManager::handleTouchEnd);
    listen(displaykit::TouchEvent::TOUCH_MOVE, &PixTouchManager::handleTouchMove);
}

// Null means that the id is not active or that the manager has been destroyed; the event handlers
// use it to tell a known finger from a new one.
std::shared_ptr<PixTouch> PixTouchManager::cached(int touchPointID) const {
    if (!_touchesCache) return nullptr;
    auto it = _touchesCache->find(touchPointID);
    return it == _touchesCache->end() ? nullptr : it->second;
}

std::shared_ptr<PixTouch> PixTouchManager::getByID(int touchPointID) const { return cached(touchPointID); }

std::shared_ptr<PixTouch> PixTouchManager::getFirst() const {
    return list && !list->empty() ? list->front() : nullptr;
}

std::shared_ptr<PixTouchManager::TouchList> PixTouchManager::touchesWith(
    PixInputStatus status, std::shared_ptr<TouchList> touchArray) const {
    if (!touchArray) touchArray = std::make_shared<TouchList>();
    // The array passed in must not be the manager's own list, because this would empty it before
    // the loop reads it.
    touchArray->clear();
    if (!list) return touchArray;
    for (const auto& touch : *list) {
        // The state must match exactly, so a touch that is merely held, in state PRESSED, appears
        // in neither justStarted nor justReleased.
        if (touch->input && touch->input->current == status) touchArray->push_back(touch);
    }
    return touchArray;
}

std::shared_ptr<PixTouchManager::TouchList> PixTouchManager::justStarted(
    std::shared_ptr<TouchList> touchArray) const {
    return touchesWith(PixInputStatus::JUST_PRESSED, std::move(touchArray));
}

std::shared_ptr<PixTouchManager::TouchList> PixTouchManager::justReleased(
    std::shared_ptr<TouchList> touchArray) const {
    return touchesWith(PixInputStatus::JUST_RELEASED, std::move(touchArray));
}

// Enters the touch in both the list and the lookup. The id should not be active already, which
// handleTouchBegin makes sure of by looking it up first. After destroy the touch is handed back
// without being stored.
std::shared_ptr<PixTouch> PixTouchManager::add(const std::shared_ptr<PixTouch>& touch) {
    if (!list || !_touchesCache) return touch;
    list->push_back(touch);
    (*_touchesCache)[touch->get_touchPointID()] = touch;
    return touch;
}

std::shared_ptr<PixTouch> PixTouchManager::recycle(int x, int y, int pointID) {
    if (_inactiveTouches && !_inactiveTouches->empty()) {
        auto touch = _inactiveTouches->back();
        _inactiveTouches->pop_back();
        // The new id must be set before add, which uses it as the lookup key.
        touch->recycle(x, y, pointID);
        return add(touch);
    }
    return add(make<PixTouch>(x, y, pointID));
}

// A touch sits either in the active list or among the retired ones, so the two loops destroy it
// once. The lookup only shares the active touches and is simply dropped.
void PixTouchManager::destroy() {
    if (list)
        for (const auto& touch : *list) touch->destroy();
    list = nullptr;
    if (_inactiveTouches)
        for (const auto& touch : *_inactiveTouches) touch->destroy();
    _inactiveTouches = nullptr;
    _touchesCache = nullptr;
}

// Retires the active touches at once, without running their update, so no swipe comes from them
// here. A finger still down is then unknown: its move and end events are ignored until a new begin
// event arrives.
void PixTouchManager::reset() {
    if (!list || !_touchesCache || !_inactiveTouches) return;
    _touchesCache->clear();
    for (const auto& touch : *list) {
        touch->input->reset();
        _inactiveTouches->push_back(touch);
    }
    list->clear();
}

void PixTouchManager::update() {
    if (!list) return;
    // Going backwards keeps removal from skipping a touch: when B is erased from A, B, C at index
    // 1, C has already been handled and A at index 0 is next.
    for (int i = static_cast<int>(list->size()) - 1; i >= 0; --i) {
        // This copy of the pointer keeps the touch alive while it is erased from both containers.
        auto touch = (*list)[i];
        // The state is tested before the touch is updated, so one in JUST_RELEASED still gets its
        // update, where swipes are made, and is retired in a later step.
        if (touch->input->current == PixInputStatus::RELEASED) {
            touch->input->reset();
            // The lookup entry has to go while the touch still has this id, before recycle gives
            // it another.
            _touchesCache->erase(touch->get_touchPointID());
            list->erase(list->begin() + i);
            _inactiveTouches->push_back(touch);
        } else {
            touch->update();
        }
    }
}

void PixTouchManager::onFocus() {}

// Touches are retired without waiting for their end events.
void PixTouchManager::onFocusLost() { reset(); }

// Events reaching a destroyed manager find no touches and change nothing.
void PixTouchManager::handleTouchBegin(displaykit::TouchEvent& event) {
    if (!list) return;
    const int x = PixNumber::toInt(event.stageX);
    const int y = PixNumber::toInt(event.stageY);
    // A second begin event for an active id moves and presses the existing touch, so the list
    // gains no duplicate.
    auto touch = cached(event.touchPointID);
    if (touch)
        touch->setXY(x, y);
    else
        touch = recycle(x, y, event.touchPointID);
    // The press comes after the positioning, so the next update records the press at the new
    // place.
    touch->input->press();
}

void PixTouchManager::handleTouchMove(displaykit::TouchEvent& event) {
    // Unlike a begin event, a move never creates a touch; an unknown id is ignored.
    if (auto touch = cached(event.touchPointID))
        touch->setXY(PixNumber::toInt(event.stageX), PixNumber::toInt(event.stageY));
}

void PixTouchManager::handleTouchEnd(displaykit::TouchEvent& event) {
    // The touch stays in both containers so that update and justReleased can still see the
    // release. The event's own coordinates are not read: the touch keeps the position from its
    // last begin or move event.
    if (auto touch = cached(event.touchPointID)) touch->input->release();
}
