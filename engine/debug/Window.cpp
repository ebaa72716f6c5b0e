/*
 * Builds a window out of stretched bitmaps and drives it with pointer events. The long init
 * creates the parts and then waits, frame by frame, for a stage; the event overload of init swaps
 * that wait for mouse listeners. Moves set the hover flags, a press turns a hover flag into a drag
 * or a resize, later moves carry it out and a release ends it. Sizes pass through updateSize and
 * positions through bound. A window that can't be closed takes its id from WINDOW_AMOUNT, and that
 * id is its index in the saved visibility list.
 */
#include "Window.h"

#include <cmath>

#include "DebuggerUtil.h"
#include "Dynamic.h"
#include "GraphicCloseButton.h"
#include "GraphicWindowHandle.h"
#include "PixClass.h"
#include "PixDestroyUtil.h"
#include "PixError.h"
#include "PixG.h"
#include "PixMake.h"
#include "PixNumber.h"
#include "PixSave.h"
#include "PixStartup.h"
#include "PixSystemButton.h"
#include "Tracker.h"
#include "Watch.h"
#include "displaykit/bitmap/Bitmap.h"
#include "displaykit/bitmap/BitmapData.h"
#include "displaykit/display/Lib.h"
#include "displaykit/events/MouseEvent.h"
#include "displaykit/display/Stage.h"
#include "displaykit/text/TextField.h"

using displaykit::Bitmap;
using displaykit::BitmapData;
using displaykit::MouseEvent;

// Only init advances this, and only for windows that can't be closed. Ids follow creation order,
// so a window finds its own saved entry again only if such windows are created in the same order
// each run.
int Window::WINDOW_AMOUNT = 0;

namespace {
// The kit event a handler called by name receives: the one passed, else a
// plain event of the handler's kind.
template <class E>
E* eventArg(const PixFunction::Args& a, std::optional<E>& fallback, const char* type) {
    if (!a.empty())
        if (auto e = a[0].opaqueAs<E>()) return e.get();
    // The event is built inside the caller's optional, so the returned pointer stays valid while
    // the caller's handler runs.
    fallback.emplace(type);
    return &*fallback;
}
template <void (Window::*Handler)(MouseEvent&)>
Dynamic mouseHandler(Window& w, const PixFunction::Args& a) {
    // The handlers bound through this template leave their event parameter unnamed, so the type
    // given to the fallback doesn't affect them.
    std::optional<MouseEvent> fallback;
    (w.*Handler)(*eventArg(a, fallback, MouseEvent::MOUSE_MOVE));
    return Dynamic();
}
// A missing or null argument means no bounds, while a value of another type raises an error
// instead of silently leaving the window unbounded.
std::optional<displaykit::Rectangle> boundsArg(const PixFunction::Args& a, size_t i = 0) {
    if (a.size() <= i || a[i].isNull()) return std::nullopt;
    if (auto r = a[i].opaqueAs<displaykit::Rectangle>()) return *r;
    throw PixError("Window: not a rectangle: " + a[i].toString());
}
}  // namespace

// Made by name: (title, icon, width, height, resizable, bounds, closable,
// alwaysOnTop), a missing argument taking its default.
template <class W>
std::shared_ptr<W> Window::construct(const std::vector<Dynamic>& a) {
    // A position past the end reads as null, so a short list and an explicit null are treated
    // alike: with two arguments, at(4) is null and resizable becomes true.
    auto at = [&](size_t i) { return i < a.size() ? a[i] : Dynamic(); };
    auto flag = [&](size_t i, bool otherwise) { return at(i).isNull() ? otherwise : at(i).asBool(); };
    Dynamic icon = at(1);
    return make<W>(at(0).isNull() ? std::string() : at(0).toString(), icon.opaqueAs<BitmapData>(),
                   at(2).asFloat(), at(3).asFloat(), flag(4, true), boundsArg(a, 5), flag(6, false),
                   flag(7, true));
}
// The template body exists only in this file, so a further window class that registers
// construct<W> needs its own line here or it won't link.
template std::shared_ptr<Window> Window::construct<Window>(const std::vector<Dynamic>&);
template std::shared_ptr<Watch> Window::construct<Watch>(const std::vector<Dynamic>&);
template std::shared_ptr<Tracker> Window::construct<Tracker>(const std::vector<Dynamic>&);

// The description is built once, on the first call. Methods whose parameters need conversion from
// Dynamic go through customMethod instead of method.
const PixClass& Window::staticClass() {
    static const PixClass& cls = PixClass::define<Window>(CLASS_NAME)
                                     .constructor(construct<Window>)
                                     .field("minSize", &Window::minSize)
                                     .field("maxSize", &Window::maxSize)
                                     .field("toggleButton", &Window::toggleButton)
                                     .field("_width", &Window::_width)
                                     .field("_height", &Window::_height)
                                     .field("_bounds", &Window::_bounds)
                                     .field("_background", &Window::_background)
                                     .field("_header", &Window::_header)
                                     .field("_shadow", &Window::_shadow)
                                     .field("_title", &Window::_title)
                                     .field("_handle", &Window::_handle)
                                     .field("_icon", &Window::_icon)
                                     .field("_closeButton", &Window::_closeButton)
                                     .field("_overHeader", &Window::_overHeader)
                                     .field("_overHandle", &Window::_overHandle)
                                     .field("_drag", &Window::_drag)
                                     .field("_dragging", &Window::_dragging)
                                     .field("_resizing", &Window::_resizing)
                                     .field("_resizable", &Window::_resizable)
                                     .field("_closable", &Window::_closable)
                                     .field("_alwaysOnTop", &Window::_alwaysOnTop)
                                     .field("_id", &Window::_id)
                                     .method("resize", &Window::resize)
                                     .method("reposition", &Window::reposition)
                                     .customMethod("updateBounds",
                                                   [](Window& w, const PixFunction::Args& a) {
                                                       w.updateBounds(boundsArg(a));
                                                       return Dynamic();
                                                   })
                                     .method("setVisible", &Window::setVisible)
                                     .method("toggleVisible", &Window::toggleVisible)
                                     .method("putOnTop", &Window::putOnTop)
                                     .method("loadSaveData", &Window::loadSaveData)
                                     .method("update", &Window::update)
                                     .method("destroy", &Window::destroy)
                                     .method("close", &Window::close)
                                     .customMethod("init",
                                                   [](Window& w, const PixFunction::Args& a) {
                                                       std::optional<displaykit::Event> fallback;
                                                       // By name, init reaches the overload that takes an
                                                       // event and attaches the mouse listeners, not the
                                                       // one that takes a title and builds the parts.
                                                       w.init(*eventArg(a, fallback, "addedToStage"));
                                                       return Dynamic();
                                                   })
                                     .customMethod("onMouseMove", mouseHandler<&Window::onMouseMove>)
                                     .customMethod("onMouseDown", mouseHandler<&Window::onMouseDown>)
                                     .customMethod("onMouseUp", mouseHandler<&Window::onMouseUp>)
                                     .method("bound", &Window::bound)
                                     .method("updateSize", &Window::updateSize)
                                     .staticConstant("BG_COLOR", &Window::BG_COLOR)
                                     .staticConstant("HEADER_COLOR", &Window::HEADER_COLOR)
                                     .staticConstant("HEADER_ALPHA", &Window::HEADER_ALPHA)
                                     .staticConstant("HEADER_HEIGHT", &Window::HEADER_HEIGHT)
                                     .staticField("WINDOW_AMOUNT", &Window::WINDOW_AMOUNT)
                                     .staticMethod("initSaveData", &Window::initSaveData)
                                     .build();
    return cls;
}
PIX_REGISTER_CLASS(Window)

namespace {
constexpr const char* SETTINGS_KEY = "windowSettings";
// This lies just under the largest finite double, so as a maximum it never cuts an int size.
constexpr double NO_LIMIT = 1.79e308;

// The save slot's record, or null when the slot holds none (not bound).
Dynamic* saveData() {
    if (!PixG::save || !PixG::save->data.isRecord()) return nullptr;
    return &PixG::save->data;
}

// The sign is dropped before the conversion, so a width of -80 gives 80.
int truncAbs(double v) { return PixNumber::toInt(std::fabs(v)); }

// Minimum first, then maximum: the maximum wins when the two conflict.
double limit(double v, double lo, double hi) {
    if (v < lo) v = lo;
    if (v > hi) v = hi;
    return v;
}

// The parts are made one pixel wide, so that a scaleX of 200 makes them exactly 200 pixels wide.
std::shared_ptr<Bitmap> solid(int w, int h, uint32_t color) {
    return std::make_shared<Bitmap>(std::make_shared<BitmapData>(w, h, true, color));
}
}  // namespace

Window::~Window() = default;

// The window must already be held by a shared pointer, otherwise shared_from_this throws. For that
// reason init can't be called from a constructor.
std::weak_ptr<Window> Window::weakWindow() {
    return std::static_pointer_cast<Window>(displaykit::DisplayObject::shared_from_this());
}

void Window::init(const std::string& title, std::shared_ptr<BitmapData> icon, double width, double height,
                  bool resizable, std::optional<displaykit::Rectangle> bounds, bool closable,
                  bool alwaysOnTop) {
    minSize = std::make_shared<displaykit::Point>(50, 30);
    _width = truncAbs(width);
    _height = truncAbs(height);
    // This also sets maxSize, which updateSize dereferences together with minSize, so both must
    // exist before the first sizing below.
    updateBounds(bounds);
    _drag = std::make_shared<displaykit::Point>(0, 0);
    _alwaysOnTop = alwaysOnTop;
    _resizable = resizable;
    _closable = closable;

    _shadow = solid(1, 2, 0xFF000000);
    _background = solid(1, 1, BG_COLOR);
    _header = solid(1, HEADER_HEIGHT, HEADER_COLOR);
    // The body begins where the header ends, at y = 15.
    _background->set_y(_header->get_height());

    _title = DebuggerUtil::createTextField(2, -1);
    _title->set_alpha(HEADER_ALPHA);
    _title->set_text(title);

    addChild(_shadow);
    addChild(_background);
    addChild(_header);
    addChild(_title);

    if (icon) {
        _icon = std::make_shared<Bitmap>(icon);
        _icon->set_x(5);
        _icon->set_y(2);
        _icon->set_alpha(HEADER_ALPHA);
        // The title moves right to clear the icon: an icon 16 pixels wide puts it at 5 + 16 + 2 =
        // 23.
        _title->set_x(_icon->get_x() + _icon->get_width() + 2);
        addChild(_icon);
    }

    if (resizable) {
        _handle = std::make_shared<Bitmap>(std::make_shared<GraphicWindowHandle>(0, 0));
        addChild(_handle);
    }

    if (closable) {
        // The window owns the button and the button owns this callback, so a strong handle here
        // would form a cycle that keeps the window alive.
        auto self = weakWindow();
        _closeButton = make<PixSystemButton>(
            std::make_shared<GraphicCloseButton>(0, 0),
            [self] {
                if (auto w = self.lock()) w->close();
            },
            false);
        _closeButton->set_alpha(HEADER_ALPHA);
        addChild(_closeButton);
    } else {
        // The id must be set before loadSaveData, which uses it as an index, and the counter moves
        // on only afterwards. Closable windows keep id 0 and never touch the saved list.
        _id = WINDOW_AMOUNT;
        loadSaveData();
        WINDOW_AMOUNT++;
    }

    // With both sizes zero the parts stay unscaled until resize is called. If only one is zero,
    // updateSize raises it to the minimum: 200 by 0 becomes 200 by 30.
    if (_width != 0 || _height != 0) updateSize();
    bound();

    auto self = this;
    _enterFrameToken =
        addEventListener(MouseEvent::ENTER_FRAME, [self](displaykit::Event& e) { self->init(e); });
}

// The position is left alone here, since only reposition, dragging and init call bound.
void Window::resize(double width, double height) {
    _width = truncAbs(width);
    _height = truncAbs(height);
    updateSize();
}

void Window::reposition(double x, double y) {
    set_x(x);
    set_y(y);
    bound();
}

void Window::updateBounds(std::optional<displaykit::Rectangle> bounds) {
    _bounds = bounds ? std::make_shared<displaykit::Rectangle>(*bounds) : nullptr;
    // The bounds' size doubles as the maximum size, so a window can't grow larger than the area it
    // has to stay in.
    maxSize = bounds ? std::make_shared<displaykit::Point>(bounds->width, bounds->height)
                     : std::make_shared<displaykit::Point>(NO_LIMIT, NO_LIMIT);
}

void Window::setVisible(bool value) {
    set_visible(value);
    // Closable windows are skipped because they have no entry of their own; writing under their
    // default id 0 would overwrite the first permanent window's state.
    if (!_closable) {
        if (Dynamic* data = saveData()) {
            Dynamic* settings = data->find(SETTINGS_KEY);
            // A missing or malformed entry is replaced by an empty array, then looked up again
            // because the earlier pointer doesn't refer to the new value.
            if (!settings || !settings->isArray()) {
                data->set(SETTINGS_KEY, Dynamic::array());
                settings = data->find(SETTINGS_KEY);
            }
            (*settings)[size_t(_id)] = get_visible();
            PixG::save->flush();
        }
    }
    // The button shows the inverse state: toggled means the window is hidden.
    if (toggleButton) toggleButton->set_toggled(!get_visible());
    if (get_visible() && _alwaysOnTop) putOnTop();
}

void Window::toggleVisible() { setVisible(!get_visible()); }

void Window::putOnTop() {
    // Raising relies on addChild moving a child that it already holds to the top. A window without
    // a parent is left as it is.
    if (auto* parent = get_parent()) parent->addChild(displaykit::DisplayObject::shared_from_this());
}

void Window::initSaveData() {
    Dynamic* data = saveData();
    if (!data) return;
    Dynamic list = Dynamic::array();
    // Each entry starts as true, so windows show until one is hidden through setVisible.
    for (int i = 0; i < SAVED_WINDOWS; i++) list.push(true);
    data->set(SETTINGS_KEY, list);
    PixG::save->flush();
}

void Window::loadSaveData() {
    // Without a bound save slot the window keeps the display kit's default and shows.
    Dynamic* data = saveData();
    if (!data) return;
    // Defaults are written only when the key is absent, so choices saved earlier survive.
    if (!data->has(SETTINGS_KEY)) initSaveData();
    // The flag is set directly and not through setVisible, which would write the value just read
    // back to the save and could raise the window.
    set_visible(data->get(SETTINGS_KEY).at(size_t(_id)).asBool());
}

// Afterwards the sizes, the parts and _drag are null, so resize and the mouse handlers must not be
// called on a destroyed window. WINDOW_AMOUNT isn't lowered, so the id isn't handed out again.
void Window::destroy() {
    minSize = nullptr;
    maxSize = nullptr;
    _bounds = nullptr;
    for (auto* part : {&_shadow, &_background, &_header, &_handle}) {
        if (*part) {
            // A part that was moved to another parent is only released, not removed from there.
            if ((*part)->get_parent() == this) removeChild(*part);
            *part = nullptr;
        }
    }
    if (_title) {
        if (_title->get_parent() == this) removeChild(_title);
        _title = nullptr;
    }
    _drag = nullptr;
    _closeButton = PixDestroyUtil::destroy(_closeButton);
    removeStageListeners();
    if (_downToken) {
        removeEventListener(MouseEvent::MOUSE_DOWN, _downToken);
        _downToken = 0;
    }
    if (_enterFrameToken) {
        removeEventListener(MouseEvent::ENTER_FRAME, _enterFrameToken);
        _enterFrameToken = 0;
    }
}

void Window::removeStageListeners() {
    // Tokens belong to the stage that issued them, so the remembered stage comes first and the
    // current one serves only when that one is gone.
    auto stage = _listenStage.lock();
    if (!stage) stage = displaykit::Lib::stage();
    if (stage) {
        if (_moveToken) stage->removeEventListener(MouseEvent::MOUSE_MOVE, _moveToken);
        if (_upToken) stage->removeEventListener(MouseEvent::MOUSE_UP, _upToken);
    }
    // Zero stands for no listener, so a second call removes nothing.
    _moveToken = _upToken = 0;
}

// Since destroy is virtual, the close button also runs a subclass's cleanup.
void Window::close() { destroy(); }

void Window::init(displaykit::Event&) {
    auto* stage = get_stage();
    // Returning with the frame listener still in place makes the next frame try again.
    if (!stage) return;
    // The wait ends before the mouse listeners are added; otherwise each frame would add another
    // set.
    removeEventListener(MouseEvent::ENTER_FRAME, _enterFrameToken);
    _enterFrameToken = 0;
    _listenStage = stage->weak_from_this();
    // The stage outlives no window's need: a window freed without destroy is
    // skipped rather than reached through a dangling pointer.
    auto self = weakWindow();
    // Moves and releases are heard on the stage, so a drag continues and ends properly even when
    // the pointer has left the window. Presses are heard on the window itself.
    _moveToken = stage->addEventListenerAs<MouseEvent>(MouseEvent::MOUSE_MOVE, [self](MouseEvent& e) {
        if (auto w = self.lock()) w->onMouseMove(e);
    });
    _upToken = stage->addEventListenerAs<MouseEvent>(MouseEvent::MOUSE_UP, [self](MouseEvent& e) {
        if (auto w = self.lock()) w->onMouseUp(e);
    });
    auto* me = this;
    _downToken =
        addEventListenerAs<MouseEvent>(MouseEvent::MOUSE_DOWN, [me](MouseEvent& e) { me->onMouseDown(e); });
}

void Window::onMouseMove(MouseEvent&) {
    auto* parent = get_parent();
    // Under a hidden or missing parent the hover flags are cleared, so that a later press can't
    // start a drag or a resize.
    if (!parent || !parent->get_visible()) {
        _overHeader = _overHandle = false;
        return;
    }
    double mx = get_mouseX(), my = get_mouseY();
    // Resizing needs this floor because truncAbs drops the sign: with a grab offset of 3, a
    // pointer at -80 would give -77 and so a width of 77, growing as the pointer moves further
    // left. With the floor it gives 3, which updateSize raises to the minimum.
    if (mx < 0) mx = 0;
    if (my < 0) my = 0;
    if (_dragging) {
        _overHeader = true;
        // _drag holds the grab point within the window: grabbed at 30, with the pointer now at 230
        // in the parent, the window goes to x = 200 and the same spot stays under the pointer.
        set_x(parent->get_mouseX() - _drag->x);
        set_y(parent->get_mouseY() - _drag->y);
        bound();
    } else if (_resizing) {
        _overHandle = true;
        // Here _drag holds the distance from the pointer to the far edges: a 200 wide window
        // grabbed at 195 stores 5, so a pointer at 245 gives a width of 250.
        resize(mx + _drag->x, my + _drag->y);
    } else if (mx >= 0 && mx <= _width && my >= 0 && my <= _height) {
        _overHeader = mx <= _header->get_width() && my <= _header->get_height();
        // _handle exists only in resizable windows, so it must not be touched otherwise.
        if (_resizable)
            _overHandle = mx >= _width - _handle->get_width() && my >= _height - _handle->get_height();
    } else {
        _overHeader = _overHandle = false;
    }
}

void Window::onMouseDown(MouseEvent&) {
    // The header is tested first, so where it overlaps the handle a press drags instead of
    // resizing.
    if (_overHeader) {
        if (_alwaysOnTop) putOnTop();
        _dragging = true;
        _drag->x = get_mouseX();
        _drag->y = get_mouseY();
    } else if (_overHandle) {
        if (_alwaysOnTop) putOnTop();
        _resizing = true;
        // The offset is measured from the right and bottom edges, unlike in a drag, so the window
        // doesn't jump in size at the first move.
        _drag->x = _width - get_mouseX();
        _drag->y = _height - get_mouseY();
    }
}

void Window::onMouseUp(MouseEvent&) {
    _dragging = false;
    _resizing = false;
}

void Window::bound() {
    if (!_bounds) return;
    // The limit covers the whole window, not just its corner: with bounds from 0 to 640 and a
    // width of 200, an x of 500 is pulled back to 440.
    set_x(limit(get_x(), _bounds->get_left(), _bounds->get_right() - _width));
    set_y(limit(get_y(), _bounds->get_top(), _bounds->get_bottom() - _height));
}

void Window::updateSize() {
    // The maximum wins over the minimum, so bounds 40 wide give a width of 40 despite the minimum
    // of 50.
    _width = PixNumber::toInt(limit(_width, minSize->x, maxSize->x));
    _height = PixNumber::toInt(limit(_height, minSize->y, maxSize->y));
    _header->set_scaleX(_width);
    _background->set_scaleX(_width);
    // The body fills what the header leaves: a height of 120 gives 105.
    _background->set_scaleY(_height - _header->get_height());
    _shadow->set_scaleX(_width);
    _shadow->set_y(_height);
    _title->set_width(_width - 4);
    if (_resizable) {
        _handle->set_x(_width - _handle->get_width());
        _handle->set_y(_height - _handle->get_height());
    }
    // The button is placed from the right edge, so it must be moved on each change of width: at
    // width 200, a button 12 wide sits at x = 185.
    if (_closeButton) {
        _closeButton->set_x(_width - _closeButton->get_width() - 3);
        _closeButton->set_y(3);
    }
}

namespace {
// Ids have to restart at 0 when the windows are created anew, or they would look up entries that
// belong to other windows.
void resetWindowAmount() { Window::WINDOW_AMOUNT = 0; }
}  // namespace
PIX_STARTUP(PixStartup::DEBUG, 20, "Window", resetWindowAmount, nullptr)
