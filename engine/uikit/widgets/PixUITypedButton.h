// The kit's button base: the engine's typed button made a widget, with a
// name, params and event broadcast, an optional toggle mode (three more
// visual states), per-state label colour and visibility, a second label
// shown while toggled, label centring, resizing with a skin redraw, pointer
// tracking and a switch that suspends the pointer handling.
//
// The skin loaders turn image assets into one vertical strip of state frames
// (up, over, down, then toggled up, over, down), cached in the bitmap cache
// under a key spelled from the inputs so equal skins are painted once. They are
// defined in PixUITypedButtonSkin.tpp and the class entry in PixUITypedButton.cpp,
// where the buttons over their two label kinds are compiled.
//
// Made with make<PixUITypedButton<T>>(x, y, onClick).
#pragma once
#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "BitmapFrontEnd.h"
#include "Dynamic.h"
#include "ICursorPointable.h"
#include "IHasParams.h"
#include "IPixUIButton.h"
#include "IPixUIClickable.h"
#include "IPixUIWidget.h"
#include "IResizable.h"
#include "PixClass.h"
#include "PixDestroyUtil.h"
#include "PixG.h"
#include "PixGraphic.h"
#include "PixInput.h"
#include "PixNumber.h"
#include "PixPoint.h"
#include "PixRect.h"
#include "PixStringUtil.h"
#include "PixTypedButton.h"
#include "PixUI.h"
#include "PixUI9SliceSprite.h"
#include "PixUISprite.h"
#include "PixUIText.h"
#include "U.h"
#include "displaykit/bitmap/BitmapData.h"
#include "displaykit/KitError.h"
#include "displaykit/geom/Point.h"
#include "displaykit/geom/Rectangle.h"

// What every typed button is, whatever its label type: the widget interfaces
// and the event names it sends. Its class entry carries the typed button's
// own name, so buttons of every label type answer to it.
class PixUITypedButtonBase : public IPixUIButton,
                             public IPixUIWidget,
                             public IResizable,
                             public IHasParams,
                             public IPixUIClickable,
                             public ICursorPointable {
    // These interfaces do not depend on the label type, which is why the button template can use
    // members such as has_toggle, params or up_color without this->. Names from PixTypedButton<T>
    // need this->, a qualifier or a using line.
    PIX_INTERFACE(PixUITypedButtonBase)
    ~PixUITypedButtonBase() override = default;
    // forceStateHandler compares its argument with these four strings and the handlers broadcast
    // them, so a changed spelling alters both what listeners receive and what can be forced.
    static inline const std::string CLICK_EVENT = "click_button";
    static inline const std::string OVER_EVENT = "over_button";
    static inline const std::string DOWN_EVENT = "down_button";
    static inline const std::string OUT_EVENT = "out_button";

    // The button as the sprite it is.
    virtual std::shared_ptr<PixSprite> get_sprite() = 0;
    // The click event (onUp); null after destroy.
    virtual PixButtonEvent::Ptr get_onUp() const = 0;
    // Runs the handler of a button event name ("click_button", ...).
    virtual void forceStateHandler(const std::string& event) = 0;
};

// The registry name of the typed button of each label type.
template <class T>
struct PixUITypedButtonClassName;
// The general template is only declared, so using a label type without a specialization stops the
// build instead of registering a button with no name.
template <>
struct PixUITypedButtonClassName<PixUIText> {
    static constexpr const char* value = "pix.addons.ui.PixUITypedButton<pix.addons.ui.PixUIText>";
};
template <>
struct PixUITypedButtonClassName<PixSprite> {
    static constexpr const char* value = "pix.addons.ui.PixUITypedButton<pix.PixSprite>";
};

template <class T>
class PixUITypedButton : public PixTypedButton<T>, public PixUITypedButtonBase {
    PIX_CLASS(PixUITypedButton)
public:
    using Base = PixTypedButton<T>;
    using Ptr = std::shared_ptr<PixUITypedButton>;
    using LabelPtr = std::shared_ptr<T>;
    using BitmapPtr = std::shared_ptr<displaykit::BitmapData>;
    using IntList = std::vector<int>;
    using Slice = std::optional<IntList>;
    using SliceList = std::vector<Slice>;
    using AssetList = std::vector<std::string>;

    using Base::_spriteLabel;
    using Base::input;
    using Base::label;
    using Base::labelAlphas;
    using Base::labelOffsets;
    using Base::status;
    using Base::statusAnimations;

    static constexpr const char* DEFAULT_BUTTON = "pix/pix-ui/img/button.png";
    static constexpr const char* DEFAULT_BUTTON_TOGGLE = "pix/pix-ui/img/button_toggle.png";
    static constexpr const char* DEFAULT_SLICE = "6,6,11,11";

    int resize_ratio_axis = 1;
    int tile = 0;
    bool toggled = false;
    // Treats the pointer being over the button like a held key: onOverHandler presses it,
    // onOutHandler releases it and update steps it on. The four mouse getters read it.
    std::shared_ptr<PixInput> inputOver = std::make_shared<PixInput>(0);
    LabelPtr toggle_label;
    bool round_labels = true;
    bool _autoCleanup = true;
    // Cache keys of bitmaps to drop once the next graphic has loaded. It has no value after a
    // cleanup, and addToCleanup starts a new list.
    std::optional<std::vector<std::string>> _assetsToCleanup = std::vector<std::string>();
    // Makes a redrawing resize put in a clear bitmap instead of painting a skin, unless slice
    // assets are stored, which come first.
    bool _no_graphic = false;
    int _src_w = 0, _src_h = 0;
    // These three, with the source size above, are the skin inputs that doResize passes back to
    // loadGraphicSlice9, so that a resize repaints the same skin at another size.
    std::optional<IntList> _frame_indeces;
    std::optional<SliceList> _slice9_arrays;
    std::optional<AssetList> _slice9_assets;
    // Where the label sits inside the button before the offset of the current status is added. It
    // can be null after copyGraphic, and centerX and centerY then count it as 0.
    PixPoint::Ptr _centerLabelOffset;

    void init(double X = 0, double Y = 0, PixCallback<void()> onClick = nullptr) {
        Base::init(X, Y, onClick);
        _centerLabelOffset = PixPoint::get(0, 0);
        // Growing to six keeps the three plain names in front. The toggled names sit three places
        // after their plain partners, which updateStatusAnimation relies on, and must match the
        // animations set up in graphicLoaded.
        statusAnimations.resize(6);
        statusAnimations[3] = std::string("normal_toggled");
        statusAnimations[4] = std::string("highlight_toggled");
        statusAnimations[5] = std::string("pressed_toggled");
        labelAlphas = {1, 1, 1};
        inputOver = std::make_shared<PixInput>(0);
    }

    // --- Interface accessors.
    bool get_toggled() const override { return toggled; }
    bool set_toggled(bool value) override {
        // Stored first, because updateStatusAnimation reads it to choose between the plain and
        // toggled animations. Nothing is broadcast and no click callback runs.
        toggled = value;
        updateStatusAnimation();
        return toggled;
    }
    int get_status() const override { return status; }
    int set_status(int value) override { return Base::set_status(value); }
    // Without an inputOver the getters answer as if the pointer were away: the first three give
    // false and get_mouseIsOut gives true.
    bool get_justMousedOver() override { return inputOver && inputOver->get_justPressed(); }
    bool get_justMousedOut() override { return inputOver && inputOver->get_justReleased(); }
    bool get_mouseIsOver() override { return inputOver && inputOver->get_pressed(); }
    bool get_mouseIsOut() override { return !inputOver || inputOver->get_released(); }

    LabelPtr set_toggle_label(LabelPtr value) {
        // A toggled label is taken only when there is a plain one. Otherwise the value is not
        // stored and null comes back.
        if (!label) return nullptr;
        toggle_label = value;
        return toggle_label;
    }

    double get_width() override { return PixSprite::get_width(); }
    double set_width(double value) override { return PixSprite::set_width(value); }
    double get_height() override { return PixSprite::get_height(); }
    double set_height(double value) override { return PixSprite::set_height(value); }

    // --- Per frame.
    void update(double elapsed) override {
        // The base runs first, so the status and inputOver read below are already those of this
        // frame.
        Base::update(elapsed);
        // A status back at normal while inputOver is still held means the pointer state is stale,
        // so it is let go here. The frame in which the button's own input was just released is
        // left out.
        if (status == 0 && inputOver && inputOver->get_pressed() && !(input && input->get_justReleased()))
            inputOver->release();
        if (inputOver) inputOver->update();
        if (label) {
            auto l = fetchAndShowCorrectLabel();
            // Statuses outside the offset list leave the label where it is, as there is no offset
            // to read.
            if (l && status >= 0 && status < int(labelOffsets.size())) {
                // The label position is the button's place plus the centring offset plus the
                // offset of the status. With x 100, centring 12.5 and a status offset of 1 this is
                // 113.5, which rounding makes 114.
                double lx = centerX() + this->x + labelOffsets[size_t(status)]->x;
                double ly = centerY() + this->y + labelOffsets[size_t(status)]->y;
                if (round_labels) {
                    lx = std::trunc(lx + 0.5);
                    ly = std::trunc(ly + 0.5);
                }
                l->set_x(lx);
                l->set_y(ly);
                l->scrollFactor = this->scrollFactor;
            }
        }
    }

    void updateButton() override {
        // Skips only the base's pointer handling. update still runs, so the label keeps following
        // the button while this is switched off.
        if (!skipButtonUpdate) Base::updateButton();
    }

    void updateStatusAnimation() override {
        if (!has_toggle || !toggled) {
            Base::updateStatusAnimation();
            return;
        }
        if (!this->animation) return;
        // The toggled animations lie three after the plain ones, so status 1 plays entry 4,
        // highlight_toggled. An index outside the list plays no named animation.
        const int index = status + 3;
        if (index >= 0 && index < int(statusAnimations.size()))
            this->animation->play(statusAnimations[size_t(index)], false, false, 0);
        else
            this->animation->play(std::nullopt);
    }

    bool set_visible(bool value) override {
        // Checked before the base changes visible, so it acts only on the step from shown to
        // hidden. Without it a button hidden under the pointer would still report the mouse as
        // over it.
        if (this->visible && !value && inputOver) inputOver->release();
        PixSprite::set_visible(value);
        return value;
    }

    double set_x(double value) override {
        Base::set_x(value);
        // The label is moved at once instead of waiting for the next update, so it does not trail
        // a frame behind. Base::set_x has to come first because the sum reads the new x.
        if (_spriteLabel && status >= 0 && status < int(labelOffsets.size())) {
            double lx = centerX() + this->x + labelOffsets[size_t(status)]->x;
            if (round_labels) lx = std::trunc(lx + 0.5);
            _spriteLabel->set_x(lx);
            // Copies the finished position, rounding included, so that the two labels swap in
            // place when the button toggles.
            if (has_toggle && toggle_label) toggle_label->set_x(_spriteLabel->x);
        }
        return value;
    }

    double set_y(double value) override {
        Base::set_y(value);
        // The same steps as in set_x, for the vertical place.
        if (label && _spriteLabel && status >= 0 && status < int(labelOffsets.size())) {
            double ly = centerY() + this->y + labelOffsets[size_t(status)]->y;
            if (round_labels) ly = std::trunc(ly + 0.5);
            _spriteLabel->set_y(ly);
            if (has_toggle && toggle_label) toggle_label->set_y(_spriteLabel->y);
        }
        return value;
    }

    void draw() override {
        Base::draw();
        if (has_toggle && toggled && toggle_label && toggle_label->visible) {
            // The toggled label belongs to this class and not to the base, so it is drawn here,
            // over the button, on the button's own cameras or, if none are set, on those
            // get_cameras gives.
            toggle_label->set_cameras(this->_cameras ? this->_cameras : this->get_cameras());
            toggle_label->draw();
        }
    }

    // --- State handlers.
    void onUpHandler() override {
        if (has_toggle) {
            // Flipped before the base handler runs, so a click callback already reads the new
            // state from get_toggled.
            toggled = !toggled;
            updateStatusAnimation();
        }
        Base::onUpHandler();
        // A click whose callback destroyed the button ends there.
        if (_destroyed) return;
        styleLabel(up_visible, up_color, up_toggle_visible, up_toggle_color);
        // Sent last, when the label already has its new look, so listeners see the button in its
        // finished state.
        broadcast(CLICK_EVENT);
    }

    void onDownHandler() override {
        Base::onDownHandler();
        // The base handler can run a callback that destroys the button, so nothing below may touch
        // the label or broadcast after that.
        if (_destroyed) return;
        styleLabel(down_visible, down_color, down_toggle_visible, down_toggle_color);
        broadcast(DOWN_EVENT);
    }

    void onOverHandler() override {
        Base::onOverHandler();
        if (_destroyed) return;
        // Pressed before the broadcast, so a listener that asks get_mouseIsOver gets true.
        if (inputOver) inputOver->press();
        styleLabel(over_visible, over_color, over_toggle_visible, over_toggle_color);
        broadcast(OVER_EVENT);
    }

    void onOutHandler() override {
        Base::onOutHandler();
        if (_destroyed) return;
        if (inputOver) inputOver->release();
        // Leaving uses the up look, since there are no separate colours or visibility for a
        // pointer that is away.
        styleLabel(up_visible, up_color, up_toggle_visible, up_toggle_color);
        broadcast(OUT_EVENT);
    }

    std::shared_ptr<PixSprite> get_sprite() override { return this->template sharedAs<PixSprite>(); }
    PixButtonEvent::Ptr get_onUp() const override { return this->onUp; }

    void forceStateHandler(const std::string& event) override {
        // Runs the whole handler, so forcing a click also flips toggled in toggle mode, calls the
        // callback and broadcasts. An unknown name does nothing.
        if (event == CLICK_EVENT)
            onUpHandler();
        else if (event == DOWN_EVENT)
            onDownHandler();
        else if (event == OUT_EVENT)
            onOutHandler();
        else if (event == OVER_EVENT)
            onOverHandler();
    }

    LabelPtr fetchAndShowCorrectLabel() {
        if (!has_toggle) return label;
        // A toggled button without a toggled label falls through and goes on showing the plain
        // one. In toggle mode the other label is hidden, so the two do not overlap.
        if (toggled && toggle_label) {
            if (_spriteLabel) _spriteLabel->set_visible(false);
            toggle_label->set_visible(true);
            return toggle_label;
        }
        if (toggle_label) toggle_label->set_visible(false);
        if (_spriteLabel) _spriteLabel->set_visible(true);
        return label;
    }

    // --- Size and label placement.
    void resize(double width, double height) override { doResize(width, height, true); }

    void doResize(double width, double height, bool redraw = true) {
        // Taken before the redraw, because the margins and the anchor shift below both need the
        // size the button had until now.
        const double oldW = get_width(), oldH = get_height();
        double mx = 0, my = 0;
        if (label && _spriteLabel) {
            // The space around the label, kept the same through the resize. An 80 x 20 button with
            // a 60 x 14 label has margins of 20 and 6, so at 120 x 30 the label is given 100 x 24.
            mx = oldW - _spriteLabel->get_width();
            my = oldH - _spriteLabel->get_height();
        }
        // A size of zero or less falls back to the default 80 x 20 instead of reaching the
        // loaders.
        if (width <= 0) width = 80;
        if (height <= 0) height = 20;
        if (redraw) {
            if (_slice9_assets) {
                loadGraphicSlice9(_slice9_assets, int(std::trunc(width)), int(std::trunc(height)),
                                  _slice9_arrays, tile, resize_ratio, has_toggle, _src_w, _src_h,
                                  _frame_indeces);
            } else if (_no_graphic) {
                // The frames are stacked downwards in one bitmap, so its height is a multiple of
                // the button's: a height of 20 gives 60, or 120 with has_toggle.
                const int h = int(std::trunc(has_toggle ? height * 6 : height * 3));
                loadGraphicsUpOverDown(
                    std::make_shared<displaykit::BitmapData>(int(std::trunc(width)), h, true, 0x00000000));
            } else {
                loadGraphicSlice9(std::nullopt, int(std::trunc(width)), int(std::trunc(height)), std::nullopt,
                                  tile);
            }
        }
        if (label && autoResizeLabel) {
            // A label that is not an IResizable keeps its size and is only centred again.
            if (auto resizable = std::dynamic_pointer_cast<IResizable>(label))
                resizable->resize(width - mx, height - my);
        }
        // Comes after the label has its new size and before the button is moved, because set_x and
        // set_y place the label with this offset.
        autoCenterLabel();
        const double dw = get_width() - oldW, dh = get_height() - oldH;
        if (resize_point) {
            // resize_point is the share of the growth taken up on the left or top. A button that
            // grows by 40 with x 0.5 moves 20 to the left and keeps its middle; with 1 its right
            // edge stays put. The growth is measured from the loaded graphic, not from the size
            // asked for.
            set_x(this->x - dw * resize_point->x);
            set_y(this->y - dh * resize_point->y);
        }
    }

    virtual void autoCenterLabel() {
        if (!label) return;
        if (!_centerLabelOffset) _centerLabelOffset = PixPoint::get(0, 0);
        if (auto text = std::dynamic_pointer_cast<PixUIText>(label)) {
            // Text is centred by its field and not by the drawn letters, so its alignment inside
            // the field is kept: a field of 60 in a button of 80 starts at 10.
            _centerLabelOffset->set_x((get_width() - text->get_fieldWidth()) * 0.5);
            _centerLabelOffset->set_y((get_height() - text->get_height()) * 0.5);
        } else if (_spriteLabel) {
            _centerLabelOffset->set_x((get_width() - _spriteLabel->get_width()) * 0.5);
            _centerLabelOffset->set_y((get_height() - _spriteLabel->get_height()) * 0.5);
        }
    }

    void setCenterLabelOffset(double X, double Y) {
        if (!_centerLabelOffset) _centerLabelOffset = PixPoint::get(0, 0);
        // Holds until autoCenterLabel next runs, which every doResize does, so set it after
        // resizing.
        _centerLabelOffset->set(X, Y);
    }

    PixPoint::Ptr getCenterLabelOffset() const {
        // Hands out a pooled copy, so changing it does not move the label. The caller can give it
        // back with put, as copyStyle does.
        return _centerLabelOffset ? PixPoint::get(_centerLabelOffset->x, _centerLabelOffset->y)
                                  : PixPoint::get(0, 0);
    }

    // Gives every status the same offset, so the label no longer shifts between them, for example
    // when pressed. The centring offset is added on top as before.
    void setAllLabelOffsets(double X, double Y) {
        for (auto& p : labelOffsets)
            if (p) p->set(X, Y);
    }

    // --- Copies.
    virtual void copyStyle(const std::shared_ptr<PixUITypedButton>& other) {
        if (!other) return;
        up_color = other->up_color;
        over_color = other->over_color;
        down_color = other->down_color;
        up_toggle_color = other->up_toggle_color;
        over_toggle_color = other->over_toggle_color;
        down_toggle_color = other->down_toggle_color;
        up_visible = other->up_visible;
        over_visible = other->over_visible;
        down_visible = other->down_visible;
        up_toggle_visible = other->up_toggle_visible;
        over_toggle_visible = other->over_toggle_visible;
        down_toggle_visible = other->down_toggle_visible;
        auto offset = other->getCenterLabelOffset();
        if (!_centerLabelOffset) _centerLabelOffset = PixPoint::get(0, 0);
        // The numbers are copied into this button's own point, so the two buttons do not share
        // one. The pooled copy goes back only after both have been read.
        _centerLabelOffset->set_x(offset->x);
        _centerLabelOffset->set_y(offset->y);
        offset->put();
        // Only statuses that both buttons have are copied, again by value. Offsets beyond the
        // shorter list stay as they were.
        for (size_t i = 0; i < other->labelOffsets.size() && i < labelOffsets.size(); ++i)
            if (other->labelOffsets[i] && labelOffsets[i])
                labelOffsets[i]->set(other->labelOffsets[i]->x, other->labelOffsets[i]->y);
        // Alphas this button lacks are appended, while extra ones of its own stay: copying two
        // onto three leaves the third unchanged.
        for (size_t i = 0; i < other->labelAlphas.size(); ++i) {
            if (i < labelAlphas.size())
                labelAlphas[i] = other->labelAlphas[i];
            else
                labelAlphas.push_back(other->labelAlphas[i]);
        }
    }

    void copyGraphic(const std::shared_ptr<PixUITypedButton>& other) {
        if (!other) return;
        _src_w = other->_src_w;
        _src_h = other->_src_h;
        tile = other->tile;
        resize_ratio = other->resize_ratio;
        _no_graphic = other->_no_graphic;
        _frame_indeces = U::copy_shallow_arr_i(other->_frame_indeces);
        // A point of its own, so that centring one button later does not move the label of the
        // other. A missing offset is copied as missing.
        _centerLabelOffset = other->_centerLabelOffset
                                 ? make<PixPoint>(other->_centerLabelOffset->x, other->_centerLabelOffset->y)
                                 : nullptr;
        if (other->_slice9_arrays) _slice9_arrays = *other->_slice9_arrays;
        if (other->_slice9_assets) _slice9_assets = *other->_slice9_assets;
        if (_slice9_arrays && _slice9_assets) {
            // Repaints with the settings copied above at the other button's size. has_toggle is
            // not among them, so this button's own value is used, and a label present is centred
            // anew.
            resize(other->get_width(), other->get_height());
        } else if (other->graphic) {
            // Without slice data there is nothing to repaint from, so the other button's graphic
            // is shared and cut into frames of that button's present size.
            this->loadGraphic(other->graphic, true, int(std::trunc(other->get_width())),
                              int(std::trunc(other->get_height())));
        }
    }

    // --- Graphic.
    void graphicLoaded() override {
        Base::graphicLoaded();
        // Frames 3 to 5 of the strip are the toggled up, over and down pictures. The names are
        // those init put into statusAnimations.
        this->setupAnimation("normal_toggled", 3);
        this->setupAnimation("highlight_toggled", 4);
        this->setupAnimation("pressed_toggled", 5);
        // Comes last, when the button already has its new graphic and the listed bitmaps can leave
        // the cache.
        if (_autoCleanup) cleanup();
    }

    void addToCleanup(const std::string& key) {
        if (!_assetsToCleanup) _assetsToCleanup = std::vector<std::string>();
        // Each key is listed once, so cleanup asks the cache to remove it only once.
        if (std::find(_assetsToCleanup->begin(), _assetsToCleanup->end(), key) == _assetsToCleanup->end())
            _assetsToCleanup->push_back(key);
    }

    void cleanup() {
        if (_assetsToCleanup && PixG::bitmap)
            for (const auto& key : *_assetsToCleanup) PixG::bitmap->removeByKey(key);
        _assetsToCleanup = std::nullopt;
    }

    BitmapPtr getBmp(const std::string& asset) const { return U::getBmp(asset); }
    BitmapPtr getBmp(const BitmapPtr& asset) const { return asset; }
    BitmapPtr getBmp(const std::shared_ptr<PixGraphic>& asset) const { return U::getBmp(asset); }

    // A second call does nothing.
    void destroy() override {
        if (_destroyed) return;
        // Set before anything is torn down, so a destroy reached again from inside Base::destroy
        // returns at once, and a handler that is still running sees the flag and stops.
        _destroyed = true;
        resize_point = PixDestroyUtil::put(resize_point);
        Base::destroy();
    }

    // --- Skin loaders (defined in PixUITypedButtonSkin.tpp).

    void loadGraphicSlice9(std::optional<AssetList> assets = std::nullopt, int width = 80, int height = 20,
                           std::optional<SliceList> slices = std::nullopt, int Tile = 0, double ratio = -1,
                           bool toggle = false, int srcW = 0, int srcH = 0,
                           std::optional<IntList> frameIndices = std::nullopt);

    void loadGraphicsMultiple(std::vector<std::optional<std::string>> assets, std::string key = "");

    void loadGraphicsUpOverDown(const std::string& asset, bool toggle = false,
                                const std::optional<std::string>& key = std::nullopt) {
        // The name is turned into a bitmap first, so both overloads share one path from here on.
        upOverDown(requireBmp(asset), toggle, key);
    }
    void loadGraphicsUpOverDown(const BitmapPtr& asset, bool toggle = false,
                                const std::optional<std::string>& key = std::nullopt) {
        upOverDown(asset, toggle, key);
    }

    BitmapPtr grabButtonFrame(const BitmapPtr& all, int state, bool toggle = false, int frameWidth = 0,
                              int frameHeight = 0, const std::optional<std::string>& key = std::nullopt);

    BitmapPtr assembleButtonFrames(const BitmapPtr& up, const BitmapPtr& over, const BitmapPtr& down);

    BitmapPtr combineToggleBitmaps(const BitmapPtr& normal, const BitmapPtr& toggledStrip);

protected:
    // Set by the first destroy.
    bool _destroyed = false;

    // The centring offset; a button that copied a graphic without one has none.
    double centerX() const { return _centerLabelOffset ? _centerLabelOffset->x : 0; }
    double centerY() const { return _centerLabelOffset ? _centerLabelOffset->y : 0; }

    void styleLabel(bool visiblePlain, const std::optional<int>& colorPlain, bool visibleToggled,
                    const std::optional<int>& colorToggled) {
        if (!label) return;
        auto l = fetchAndShowCorrectLabel();
        if (!l) return;
        const bool useToggled = toggled;
        // Has to follow fetchAndShowCorrectLabel, which in toggle mode makes the chosen label
        // visible and would undo a setting made earlier.
        l->set_visible(useToggled ? visibleToggled : visiblePlain);
        const auto& color = useToggled ? colorToggled : colorPlain;
        // A colour without a value leaves the label as it is, so a button with only an over colour
        // keeps that colour after the pointer has left.
        if (color) l->set_color(PixColor(uint32_t(*color)));
    }

    void broadcast(const std::string& event) {
        // Turns off only the kit-wide event. The button's own callbacks run in the base handlers
        // and do not depend on it. The event carries the button as its sender, null data and the
        // button's params.
        if (broadcastToPixUI)
            PixUI::event(event, Dynamic(this->template sharedAs<PixSprite>()), Dynamic(), params);
    }

    // The bitmap of a named asset; a name that gives none is reported with the name.
    BitmapPtr requireBmp(const std::string& asset) const;

    void upOverDown(const BitmapPtr& all, bool toggle, const std::optional<std::string>& key);

    static std::string listString(const IntList& list);
    static std::string listString(const Slice& list);
    static std::string listString(const std::optional<SliceList>& list);
    static std::string listString(const AssetList& list);
};

// The kit's buttons over their two label kinds are compiled once, in
// PixUITypedButton.cpp.
extern template class PixTypedButton<PixUIText>;
// Files that include this header use the code compiled in PixUITypedButton.cpp instead of making
// their own. Each line here needs its matching instantiation there, or the program does not link.
extern template class PixUITypedButton<PixUIText>;
extern template class PixUITypedButton<PixSprite>;
