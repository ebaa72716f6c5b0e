// The kit's button base: the engine's typed button made a widget, with a
// name, params and event broadcast, an optional toggle mode (three more
// visual states), per-state label colour and visibility, a second label
// shown while toggled, label centring, resizing with a skin redraw, pointer
// tracking and a switch that suspends the pointer handling.
//
// The skin loaders below turn image assets into one vertical strip of state
// frames (up, over, down, then toggled up, over, down), cached in the bitmap
// cache under a key spelled from the inputs so equal skins are painted once.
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
#include "displaykit/BitmapData.h"
#include "displaykit/KitError.h"
#include "displaykit/Point.h"
#include "displaykit/Rectangle.h"

// What every typed button is, whatever its label type: the widget interfaces
// and the event names it sends. Its class entry carries the typed button's
// own name, so buttons of every label type answer to it.
class PixUITypedButtonBase : public IPixUIButton,
                             public IPixUIWidget,
                             public IResizable,
                             public IHasParams,
                             public IPixUIClickable,
                             public ICursorPointable {
    PIX_INTERFACE(PixUITypedButtonBase)
    ~PixUITypedButtonBase() override = default;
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
    std::shared_ptr<PixInput> inputOver = std::make_shared<PixInput>(0);
    LabelPtr toggle_label;
    bool round_labels = true;
    bool _autoCleanup = true;
    std::optional<std::vector<std::string>> _assetsToCleanup = std::vector<std::string>();
    bool _no_graphic = false;
    int _src_w = 0, _src_h = 0;
    std::optional<IntList> _frame_indeces;
    std::optional<SliceList> _slice9_arrays;
    std::optional<AssetList> _slice9_assets;
    PixPoint::Ptr _centerLabelOffset;

    void init(double X = 0, double Y = 0, PixCallback<void()> onClick = nullptr) {
        Base::init(X, Y, onClick);
        _centerLabelOffset = PixPoint::get(0, 0);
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
        toggled = value;
        updateStatusAnimation();
        return toggled;
    }
    int get_status() const override { return status; }
    int set_status(int value) override { return Base::set_status(value); }
    bool get_justMousedOver() override { return inputOver && inputOver->get_justPressed(); }
    bool get_justMousedOut() override { return inputOver && inputOver->get_justReleased(); }
    bool get_mouseIsOver() override { return inputOver && inputOver->get_pressed(); }
    bool get_mouseIsOut() override { return !inputOver || inputOver->get_released(); }

    LabelPtr set_toggle_label(LabelPtr value) {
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
        Base::update(elapsed);
        if (status == 0 && inputOver && inputOver->get_pressed() && !(input && input->get_justReleased()))
            inputOver->release();
        if (inputOver) inputOver->update();
        if (label) {
            auto l = fetchAndShowCorrectLabel();
            if (l && status >= 0 && status < int(labelOffsets.size())) {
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
        if (!skipButtonUpdate) Base::updateButton();
    }

    void updateStatusAnimation() override {
        if (!has_toggle || !toggled) {
            Base::updateStatusAnimation();
            return;
        }
        if (!this->animation) return;
        const int index = status + 3;
        if (index >= 0 && index < int(statusAnimations.size()))
            this->animation->play(statusAnimations[size_t(index)], false, false, 0);
        else
            this->animation->play(std::nullopt);
    }

    bool set_visible(bool value) override {
        if (this->visible && !value && inputOver) inputOver->release();
        PixSprite::set_visible(value);
        return value;
    }

    double set_x(double value) override {
        Base::set_x(value);
        if (_spriteLabel && status >= 0 && status < int(labelOffsets.size())) {
            double lx = centerX() + this->x + labelOffsets[size_t(status)]->x;
            if (round_labels) lx = std::trunc(lx + 0.5);
            _spriteLabel->set_x(lx);
            if (has_toggle && toggle_label) toggle_label->set_x(_spriteLabel->x);
        }
        return value;
    }

    double set_y(double value) override {
        Base::set_y(value);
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
            toggle_label->set_cameras(this->_cameras ? this->_cameras : this->get_cameras());
            toggle_label->draw();
        }
    }

    // --- State handlers.
    void onUpHandler() override {
        if (has_toggle) {
            toggled = !toggled;
            updateStatusAnimation();
        }
        Base::onUpHandler();
        // A click whose callback destroyed the button ends there.
        if (_destroyed) return;
        styleLabel(up_visible, up_color, up_toggle_visible, up_toggle_color);
        broadcast(CLICK_EVENT);
    }

    void onDownHandler() override {
        Base::onDownHandler();
        if (_destroyed) return;
        styleLabel(down_visible, down_color, down_toggle_visible, down_toggle_color);
        broadcast(DOWN_EVENT);
    }

    void onOverHandler() override {
        Base::onOverHandler();
        if (_destroyed) return;
        if (inputOver) inputOver->press();
        styleLabel(over_visible, over_color, over_toggle_visible, over_toggle_color);
        broadcast(OVER_EVENT);
    }

    void onOutHandler() override {
        Base::onOutHandler();
        if (_destroyed) return;
        if (inputOver) inputOver->release();
        styleLabel(up_visible, up_color, up_toggle_visible, up_toggle_color);
        broadcast(OUT_EVENT);
    }

    std::shared_ptr<PixSprite> get_sprite() override { return this->template sharedAs<PixSprite>(); }
    PixButtonEvent::Ptr get_onUp() const override { return this->onUp; }

    void forceStateHandler(const std::string& event) override {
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
        const double oldW = get_width(), oldH = get_height();
        double mx = 0, my = 0;
        if (label && _spriteLabel) {
            mx = oldW - _spriteLabel->get_width();
            my = oldH - _spriteLabel->get_height();
        }
        if (width <= 0) width = 80;
        if (height <= 0) height = 20;
        if (redraw) {
            if (_slice9_assets) {
                loadGraphicSlice9(_slice9_assets, int(std::trunc(width)), int(std::trunc(height)),
                                  _slice9_arrays, tile, resize_ratio, has_toggle, _src_w, _src_h,
                                  _frame_indeces);
            } else if (_no_graphic) {
                const int h = int(std::trunc(has_toggle ? height * 6 : height * 3));
                loadGraphicsUpOverDown(
                    std::make_shared<displaykit::BitmapData>(int(std::trunc(width)), h, true, 0x00000000));
            } else {
                loadGraphicSlice9(std::nullopt, int(std::trunc(width)), int(std::trunc(height)), std::nullopt,
                                  tile);
            }
        }
        if (label && autoResizeLabel) {
            if (auto resizable = std::dynamic_pointer_cast<IResizable>(label))
                resizable->resize(width - mx, height - my);
        }
        autoCenterLabel();
        const double dw = get_width() - oldW, dh = get_height() - oldH;
        if (resize_point) {
            set_x(this->x - dw * resize_point->x);
            set_y(this->y - dh * resize_point->y);
        }
    }

    virtual void autoCenterLabel() {
        if (!label) return;
        if (!_centerLabelOffset) _centerLabelOffset = PixPoint::get(0, 0);
        if (auto text = std::dynamic_pointer_cast<PixUIText>(label)) {
            _centerLabelOffset->set_x((get_width() - text->get_fieldWidth()) * 0.5);
            _centerLabelOffset->set_y((get_height() - text->get_height()) * 0.5);
        } else if (_spriteLabel) {
            _centerLabelOffset->set_x((get_width() - _spriteLabel->get_width()) * 0.5);
            _centerLabelOffset->set_y((get_height() - _spriteLabel->get_height()) * 0.5);
        }
    }

    void setCenterLabelOffset(double X, double Y) {
        if (!_centerLabelOffset) _centerLabelOffset = PixPoint::get(0, 0);
        _centerLabelOffset->set(X, Y);
    }

    PixPoint::Ptr getCenterLabelOffset() const {
        return _centerLabelOffset ? PixPoint::get(_centerLabelOffset->x, _centerLabelOffset->y)
                                  : PixPoint::get(0, 0);
    }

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
        _centerLabelOffset->set_x(offset->x);
        _centerLabelOffset->set_y(offset->y);
        offset->put();
        for (size_t i = 0; i < other->labelOffsets.size() && i < labelOffsets.size(); ++i)
            if (other->labelOffsets[i] && labelOffsets[i])
                labelOffsets[i]->set(other->labelOffsets[i]->x, other->labelOffsets[i]->y);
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
        _centerLabelOffset = other->_centerLabelOffset
                                 ? make<PixPoint>(other->_centerLabelOffset->x, other->_centerLabelOffset->y)
                                 : nullptr;
        if (other->_slice9_arrays) _slice9_arrays = *other->_slice9_arrays;
        if (other->_slice9_assets) _slice9_assets = *other->_slice9_assets;
        if (_slice9_arrays && _slice9_assets) {
            resize(other->get_width(), other->get_height());
        } else if (other->graphic) {
            this->loadGraphic(other->graphic, true, int(std::trunc(other->get_width())),
                              int(std::trunc(other->get_height())));
        }
    }

    // --- Graphic.
    void graphicLoaded() override {
        Base::graphicLoaded();
        this->setupAnimation("normal_toggled", 3);
        this->setupAnimation("highlight_toggled", 4);
        this->setupAnimation("pressed_toggled", 5);
        if (_autoCleanup) cleanup();
    }

    void addToCleanup(const std::string& key) {
        if (!_assetsToCleanup) _assetsToCleanup = std::vector<std::string>();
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
        _destroyed = true;
        resize_point = PixDestroyUtil::put(resize_point);
        Base::destroy();
    }

    // --- Skin loaders.

    void loadGraphicSlice9(std::optional<AssetList> assets = std::nullopt, int width = 80, int height = 20,
                           std::optional<SliceList> slices = std::nullopt, int Tile = 0, double ratio = -1,
                           bool toggle = false, int srcW = 0, int srcH = 0,
                           std::optional<IntList> frameIndices = std::nullopt) {
        if (srcW != 0) _src_w = srcW;
        if (srcH != 0) _src_h = srcH;
        resize_ratio = ratio;
        tile = Tile;
        has_toggle = toggle;
        _slice9_assets = assets;
        _slice9_arrays = slices;

        IntList fi;
        if (!frameIndices) {
            fi = has_toggle ? IntList{0, 1, 2, 3, 4, 5} : IntList{0, 1, 2};
        } else {
            fi = *frameIndices;
            const size_t want = has_toggle ? 6 : 3;
            while (fi.size() < want) fi.push_back(int(fi.size()) - 1);
            for (auto& v : fi) v = std::clamp(v, 0, 5);
        }
        _frame_indeces = fi;

        if (width == 0) width = 80;
        if (height == 0) height = 20;
        {
            auto size = U::applyResize(resize_ratio, resize_ratio_axis, width, height);
            width = int(std::trunc(size->x));
            height = int(std::trunc(size->y));
        }

        if (!assets) {
            assets = AssetList{has_toggle ? DEFAULT_BUTTON_TOGGLE : DEFAULT_BUTTON};
            slices = SliceList{PixStringUtil::toIntArray(std::string(DEFAULT_SLICE))};
            auto b = requireBmp((*assets)[0]);
            _src_w = b->get_width();
            _src_h = b->get_height() / (has_toggle ? 6 : 3);
        }

        size_t slotCount = 3;
        if (has_toggle || assets->size() > 3) {
            has_toggle = true;
            slotCount = 6;
        }
        std::vector<BitmapPtr> slots(6);
        std::vector<std::shared_ptr<PixUISprite>> sprites(6);

        const displaykit::Rectangle frameRect(0, 0, width, height);
        if (this->_flashRect2) *this->_flashRect2 = frameRect;

        std::string sourceKey = listString(*assets) + "_slice9=" + listString(slices) +
                                "_src=" + std::to_string(_src_w) + "x" + std::to_string(_src_h);
        std::string skinKey = sourceKey + "_final=" + std::to_string(width) + "x" + std::to_string(height) +
                              "_fi=" + listString(fi);

        int frameW = width, frameH = height;
        auto finish = [&] {
            for (auto& s : sprites)
                if (s) s->destroy();
            sprites.clear();
            slots.clear();
        };

        if (assets->size() == 1) {
            if (_src_w == 0 || _src_h == 0)
                throw displaykit::KitError(
                    "Ambiguous situation! If you only provide one asset, you MUST provide src_w and src_h. "
                    "Otherwise I can't tell if it's a stacked set of frames or a single frame.");
            auto b = requireBmp((*assets)[0]);
            sourceKey += "_all";
            skinKey += "_all";
            if (_src_h < b->get_height()) {
                sourceKey += "_multiframe";
                skinKey += "_multiframe";
            }
            if (PixG::bitmap->checkCache(skinKey)) {
                this->loadGraphic(skinKey, true, width, height);
                return;
            }
            if (_src_h >= b->get_height()) {
                slots[0] = b;
            } else {
                for (size_t i = 0; i < slotCount; ++i)
                    slots[i] = grabButtonFrame(b, int(i), has_toggle, _src_w, _src_h, sourceKey);
                const Slice first = slices && !slices->empty() ? (*slices)[0] : Slice();
                if (first) {
                    for (size_t i = 0; i < slotCount; ++i) {
                        auto sprite =
                            make<PixUI9SliceSprite>(0, 0, slots[i], frameRect, first, tile, false,
                                                    (*assets)[0] + ":" + std::to_string(i), resize_ratio);
                        sprites[i] = sprite;
                        slots[i] = sprite->get_pixels();
                    }
                    if (slots[0]) {
                        frameW = slots[0]->get_width();
                        frameH = slots[0]->get_height();
                    }
                }
            }
        } else {
            if (PixG::bitmap->checkCache(skinKey)) {
                this->loadGraphic(skinKey, true, width, height);
                return;
            }
            while (assets->size() < (has_toggle ? 6u : 3u)) assets->push_back("");
            // A name that gives no image is reported before anything changes.
            for (const auto& asset : *assets)
                if (!asset.empty()) requireBmp(asset);
            if ((*assets)[0].empty()) {
                slots[0] = std::make_shared<displaykit::BitmapData>(width, height * 3, true, 0x00000000);
                _no_graphic = true;
            } else {
                if (slices && !slices->empty() && (*slices)[0] && !(*slices)[0]->empty()) {
                    while (slices->size() < assets->size()) slices->push_back(std::nullopt);
                    for (size_t i = 0; i < assets->size() && i < 6; ++i) {
                        const std::string& asset = (*assets)[i];
                        if (i > 0 && asset.empty()) continue;
                        if (i == 0 || (*slices)[i]) {
                            sprites[i] = make<PixUI9SliceSprite>(0, 0, asset, frameRect, (*slices)[i], tile,
                                                                 false, std::string(), resize_ratio);
                        } else {
                            sprites[i] = make<PixUISprite>(0, 0, asset);
                        }
                        slots[i] = sprites[i]->get_pixels();
                    }
                } else {
                    for (size_t i = 0; i < assets->size() && i < 6; ++i)
                        if (!(*assets)[i].empty()) slots[i] = requireBmp((*assets)[i]);
                }
                if (slots[0]) {
                    frameW = slots[0]->get_width();
                    frameH = slots[0]->get_height();
                }
            }
        }

        // An up frame that names an empty slot takes slot 0: a strip cannot start empty.
        auto slot = [&](size_t k) {
            BitmapPtr b = k < fi.size() ? slots[size_t(fi[k])] : slots[0];
            if (!b && (k == 0 || k == 3)) b = slots[0];
            return b;
        };
        BitmapPtr strip;
        if (!has_toggle) {
            strip = assembleButtonFrames(slot(0), slot(1), slot(2));
        } else {
            auto normal = assembleButtonFrames(slot(0), slot(1), slot(2));
            auto toggled_ = assembleButtonFrames(slot(3), slot(4), slot(5));
            strip = combineToggleBitmaps(normal, toggled_);
            PixDestroyUtil::dispose(normal);
            PixDestroyUtil::dispose(toggled_);
        }
        if (strip) {
            PixG::bitmap->add(strip, true, skinKey);
            this->loadGraphic(skinKey, true, frameW, frameH);
        }
        finish();
    }

    void loadGraphicsMultiple(std::vector<std::optional<std::string>> assets, std::string key = "") {
        _slice9_assets = std::nullopt;
        _slice9_arrays = std::nullopt;
        resize_ratio = -1;
        auto empty = [&](size_t i) { return !assets[i] || assets[i]->empty(); };
        auto joined = [&] {
            std::string out;
            for (size_t i = 0; i < assets.size(); ++i) {
                if (i) out += ",";
                out += assets[i] ? *assets[i] : std::string("null");
            }
            return out;
        };
        auto bmp = [&](size_t i) {
            if (!assets[i] || assets[i]->empty()) return BitmapPtr();
            return requireBmp(*assets[i]);
        };
        if (assets.size() <= 3) {
            while (assets.size() < 3) assets.push_back(std::nullopt);
            if (empty(1)) assets[1] = assets[0];
            if (empty(2)) assets[2] = assets[1];
            if (key.empty()) key = joined();
            if (PixG::bitmap->checkCache(key))
                loadGraphicsUpOverDown(key, false, key);
            else
                loadGraphicsUpOverDown(assembleButtonFrames(bmp(0), bmp(1), bmp(2)), false, key);
        } else if (assets.size() <= 6) {
            while (assets.size() < 6) assets.push_back(std::nullopt);
            if (empty(4)) assets[4] = assets[3];
            if (empty(5)) assets[5] = assets[4];
            if (key.empty()) key = joined();
            if (PixG::bitmap->checkCache(key)) {
                loadGraphicsUpOverDown(key, true, key);
            } else {
                auto normal = assembleButtonFrames(bmp(0), bmp(1), bmp(2));
                auto toggledStrip = assembleButtonFrames(bmp(3), bmp(4), bmp(5));
                loadGraphicsUpOverDown(combineToggleBitmaps(normal, toggledStrip), true, key);
                PixDestroyUtil::dispose(normal);
                PixDestroyUtil::dispose(toggledStrip);
            }
        }
    }

    void loadGraphicsUpOverDown(const std::string& asset, bool toggle = false,
                                const std::optional<std::string>& key = std::nullopt) {
        upOverDown(requireBmp(asset), toggle, key);
    }
    void loadGraphicsUpOverDown(const BitmapPtr& asset, bool toggle = false,
                                const std::optional<std::string>& key = std::nullopt) {
        upOverDown(asset, toggle, key);
    }

    BitmapPtr grabButtonFrame(const BitmapPtr& all, int state, bool toggle = false, int frameWidth = 0,
                              int frameHeight = 0, const std::optional<std::string>& key = std::nullopt) {
        if (!all) return nullptr;
        const int h = frameHeight != 0 ? frameHeight : all->get_height() / (toggle ? 6 : 3);
        const int w = frameWidth != 0 ? frameWidth : all->get_width();
        int y = h * state;
        if (h > 0 && y >= all->get_height() && all->get_height() / h == 4) {
            if (state == 4) y = 3 * h;
            if (state == 5) y = 2 * h;
        }
        const displaykit::Rectangle region(0, y, w, h);
        const std::string frameKey = (key ? *key : std::string("null")) + "{x:0y:" + std::to_string(y) +
                                     "w:" + std::to_string(w) + "h:" + std::to_string(h) + "}";
        if (auto cached = PixG::bitmap->get(frameKey); cached && cached->bitmap) return cached->bitmap;
        auto frame =
            std::make_shared<displaykit::BitmapData>(std::max(w, 1), std::max(h, 1), true, 0xFFFFFFFF);
        frame->copyPixels(*all, region, displaykit::Point(0, 0));
        if (key) {
            PixG::bitmap->add(frame, true, frameKey);
            addToCleanup(frameKey);
        }
        return frame;
    }

    BitmapPtr assembleButtonFrames(const BitmapPtr& up, const BitmapPtr& over, const BitmapPtr& down) {
        if (!up) return nullptr;
        const int n = !over ? 1 : (down ? 3 : 2);
        const int uh = up->get_height();
        auto strip =
            std::make_shared<displaykit::BitmapData>(up->get_width(), std::max(uh * n, 1), true, 0xFFFFFFFF);
        strip->copyPixels(*up, up->get_rect(), displaykit::Point(0, 0));
        if (n >= 2) strip->copyPixels(*over, over->get_rect(), displaykit::Point(0, uh));
        if (n == 3) strip->copyPixels(*down, down->get_rect(), displaykit::Point(0, 2 * uh));
        return strip;
    }

    BitmapPtr combineToggleBitmaps(const BitmapPtr& normal, const BitmapPtr& toggledStrip) {
        if (!normal) return nullptr;
        const int th = toggledStrip ? toggledStrip->get_height() : 0;
        auto out = std::make_shared<displaykit::BitmapData>(normal->get_width(), normal->get_height() + th,
                                                            true, 0xFFFFFFFF);
        out->copyPixels(*normal, normal->get_rect(), displaykit::Point(0, 0));
        if (toggledStrip)
            out->copyPixels(*toggledStrip, toggledStrip->get_rect(),
                            displaykit::Point(0, normal->get_height()));
        return out;
    }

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
        l->set_visible(useToggled ? visibleToggled : visiblePlain);
        const auto& color = useToggled ? colorToggled : colorPlain;
        if (color) l->set_color(PixColor(uint32_t(*color)));
    }

    void broadcast(const std::string& event) {
        if (broadcastToPixUI)
            PixUI::event(event, Dynamic(this->template sharedAs<PixSprite>()), Dynamic(), params);
    }

    // The bitmap of a named asset; a name that gives none is reported with the name.
    BitmapPtr requireBmp(const std::string& asset) const {
        auto b = U::getBmp(asset);
        if (!b) throw displaykit::KitError("PixUITypedButton: no image for the asset \"" + asset + "\"");
        return b;
    }

    void upOverDown(const BitmapPtr& all, bool toggle, const std::optional<std::string>& key) {
        _slice9_assets = std::nullopt;
        _slice9_arrays = std::nullopt;
        resize_ratio = -1;
        if (toggle) has_toggle = true;
        if (!all) return;
        auto up = grabButtonFrame(all, 0, has_toggle, 0, 0, key);
        auto over = grabButtonFrame(all, 1, has_toggle, 0, 0, key);
        auto down = grabButtonFrame(all, 2, has_toggle, 0, 0, key);
        if (!has_toggle) {
            const bool cached = key && !key->empty() && PixG::bitmap->checkCache(*key);
            PixGraphicSource source =
                cached ? PixGraphicSource(*key) : PixGraphicSource(assembleButtonFrames(up, over, down));
            this->loadGraphic(source, true, up->get_width(), up->get_height(), false, key);
        } else {
            auto normal = assembleButtonFrames(up, over, down);
            auto tup = grabButtonFrame(all, 3, true, 0, 0, key);
            auto tover = grabButtonFrame(all, 4, true, 0, 0, key);
            auto tdown = grabButtonFrame(all, 5, true, 0, 0, key);
            auto toggledStrip = assembleButtonFrames(tup, tover, tdown);
            auto strip = combineToggleBitmaps(normal, toggledStrip);
            PixDestroyUtil::dispose(normal);
            PixDestroyUtil::dispose(toggledStrip);
            this->loadGraphic(strip, true, tup->get_width(), tup->get_height(), false, key);
        }
    }

    static std::string listString(const IntList& list) {
        std::string out = "[";
        for (size_t i = 0; i < list.size(); ++i) out += (i ? "," : "") + std::to_string(list[i]);
        return out + "]";
    }
    static std::string listString(const Slice& list) { return list ? listString(*list) : "null"; }
    static std::string listString(const std::optional<SliceList>& list) {
        if (!list) return "null";
        std::string out = "[";
        for (size_t i = 0; i < list->size(); ++i) out += (i ? "," : "") + listString((*list)[i]);
        return out + "]";
    }
    static std::string listString(const AssetList& list) {
        std::string out = "[";
        for (size_t i = 0; i < list.size(); ++i) out += (i ? "," : "") + list[i];
        return out + "]";
    }
};

template <class T>
const PixClass& PixUITypedButton<T>::staticClass() {
    using B = PixUITypedButton<T>;
    static const PixClass& cls =
        PixClass::define<B>(PixUITypedButtonClassName<T>::value)
            .template extends<PixSprite>()
            .template implements<PixUITypedButtonBase>()
            .field("name", &B::name)
            .field("broadcastToPixUI", &B::broadcastToPixUI)
            .field("params", &B::params, &B::set_params)
            .field("skipButtonUpdate", &B::skipButtonUpdate, &B::set_skipButtonUpdate)
            .field("label", &Base::label, &B::set_label)
            .field("toggle_label", &B::toggle_label, &B::set_toggle_label)
            .property("toggled", &B::get_toggled, &B::set_toggled)
            .field("status", &Base::status, &B::set_status)
            .property("justMousedOver", &B::get_justMousedOver)
            .property("mouseIsOver", &B::get_mouseIsOver)
            .property("mouseIsOut", &B::get_mouseIsOut)
            .property("justMousedOut", &B::get_justMousedOut)
            .field("up_color", &B::up_color)
            .field("over_color", &B::over_color)
            .field("down_color", &B::down_color)
            .field("up_toggle_color", &B::up_toggle_color)
            .field("over_toggle_color", &B::over_toggle_color)
            .field("down_toggle_color", &B::down_toggle_color)
            .field("up_visible", &B::up_visible)
            .field("over_visible", &B::over_visible)
            .field("down_visible", &B::down_visible)
            .field("up_toggle_visible", &B::up_toggle_visible)
            .field("over_toggle_visible", &B::over_toggle_visible)
            .field("down_toggle_visible", &B::down_toggle_visible)
            .field("resize_ratio", &B::resize_ratio)
            .field("resize_point", &B::resize_point)
            .field("has_toggle", &B::has_toggle)
            .field("autoResizeLabel", &B::autoResizeLabel)
            .field("round_labels", &B::round_labels)
            .method("autoCenterLabel", &B::autoCenterLabel)
            .method("forceStateHandler", &B::forceStateHandler)
            .method("resize", &B::resize)
            .method("set_toggled", &B::set_toggled)
            .method("setAllLabelOffsets", &B::setAllLabelOffsets)
            .customMethod("loadGraphicSlice9",
                          [](B& b, const PixFunction::Args& a) {
                              auto arg = [&](size_t i) { return i < a.size() ? a[i] : Dynamic(); };
                              auto num = [&](size_t i, double def) {
                                  return arg(i).isNull() ? def : arg(i).asFloat();
                              };
                              auto assets = PixDynamicConvert<std::optional<AssetList>>::from(arg(0));
                              auto slices = PixDynamicConvert<std::optional<SliceList>>::from(arg(3));
                              auto frames = PixDynamicConvert<std::optional<IntList>>::from(arg(9));
                              b.loadGraphicSlice9(assets, int(num(1, 80)), int(num(2, 20)), slices,
                                                  int(num(4, 0)), num(5, -1), arg(6).asBool(), int(num(7, 0)),
                                                  int(num(8, 0)), frames);
                              return Dynamic();
                          })
            .customMethod("loadGraphicsMultiple",
                          [](B& b, const PixFunction::Args& a) {
                              auto assets = PixDynamicConvert<std::vector<std::optional<std::string>>>::from(
                                  a.empty() ? Dynamic() : a[0]);
                              b.loadGraphicsMultiple(assets, a.size() > 1 && a[1].isString() ? a[1].str() : "");
                              return Dynamic();
                          })
            .customMethod("loadGraphicsUpOverDown",
                          [](B& b, const PixFunction::Args& a) {
                              Dynamic asset = a.empty() ? Dynamic() : a[0];
                              const bool toggle = a.size() > 1 && a[1].asBool();
                              std::optional<std::string> key;
                              if (a.size() > 2 && a[2].isString()) key = a[2].str();
                              if (auto bitmap = asset.template opaqueAs<displaykit::BitmapData>())
                                  b.loadGraphicsUpOverDown(bitmap, toggle, key);
                              else if (asset.isString())
                                  b.loadGraphicsUpOverDown(asset.str(), toggle, key);
                              return Dynamic();
                          })
            .build();
    return cls;
}

// The kit's buttons over their two label kinds are compiled once, in
// PixUITypedButton.cpp.
extern template class PixTypedButton<PixUIText>;
extern template class PixUITypedButton<PixUIText>;
extern template class PixUITypedButton<PixSprite>;
