// The engine's clickable sprite, generic over its label's sprite type. It has
// three statuses (normal, highlight, pressed), follows the listed mouse
// buttons and every touch in every camera it is drawn in, and fires onOver,
// onDown, onUp (the click) and onOut. Each status has its own animation of the
// button sheet and its own label offset and label alpha. The button is itself
// an input state that other code can poll, and it ends a press on the stage's
// "mouseUp" between update steps.
//
// Made with make<PixTypedButton<T>>(x, y, onClick); loadDefaultGraphic and the
// status handlers are virtual and reached from init.
#pragma once
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "IPixInput.h"
#include "PixAnimationController.h"
#include "PixAtlas.h"
#include "PixButtonEvent.h"
#include "PixButtonGraphic.h"
#include "PixButtonStatus.h"
#include "PixCallback.h"
#include "PixDestroyUtil.h"
#include "PixFramesCollection.h"
#include "PixG.h"
#include "PixGraphic.h"
#include "PixImageFrame.h"
#include "PixInput.h"
#include "PixMouse.h"
#include "PixMouseButton.h"
#include "PixNode.h"
#include "PixPoint.h"
#include "PixPointer.h"
#include "PixSprite.h"
#include "PixTileFrames.h"
#include "PixTouch.h"
#include "PixTouchManager.h"
#include "displaykit/events/EventDispatcher.h"
#include "displaykit/display/Stage.h"

// Turns a sprite into a control driven by polling. Each visible update tests the listed mouse
// buttons and, if none hits, the touches against the sprite in every camera; a hit moves the
// status through updateStatus, and updateButton then decides between a click and an exit. The
// handlers set the status, drive the button's own input and fire the event last; the sheet's
// animation follows a status change. The stage listener can finish a press between updates, and
// both paths meet in onUpHandler. The label belongs to the button, which positions, fades, draws
// and destroys it.
template <class T>
class PixTypedButton : public PixSprite, public IPixInput {
public:
    using Ptr = std::shared_ptr<PixTypedButton>;
    using LabelPtr = std::shared_ptr<T>;

    LabelPtr label;
    std::vector<PointPtr> labelOffsets;
    std::vector<double> labelAlphas;
    std::vector<std::optional<std::string>> statusAnimations;
    // When true, an input already held as it enters the button counts as a press; when false it
    // only highlights the button.
    bool allowSwiping = true;
    std::vector<int> mouseButtons;
    double maxInputMovement = std::numeric_limits<double>::infinity();
    int status = PixButtonStatus::NORMAL;
    PixButtonEvent::Ptr onUp;
    PixButtonEvent::Ptr onDown;
    PixButtonEvent::Ptr onOver;
    PixButtonEvent::Ptr onOut;
    // The same object as label, seen as a PixSprite; position, alpha and drawing go through it.
    // set_label keeps the two in step, so assigning label directly would leave this one stale.
    std::shared_ptr<PixSprite> _spriteLabel;
    std::shared_ptr<PixInput> input;
    // The mouse button or touch that pressed the button; owned by its manager.
    IPixInput* currentInput = nullptr;
    // Status whose animation was last played; -1 matches none, so the first visible update plays
    // one.
    int lastStatus = -1;

    void init(double X = 0, double Y = 0, PixCallback<void()> onClick = nullptr) {
        lastStatus = -1;
        maxInputMovement = std::numeric_limits<double>::infinity();
        mouseButtons = {-1};
        allowSwiping = true;
        statusAnimations = {std::string("normal"), std::string("highlight"), std::string("pressed")};
        // The position and alpha overrides read these tables, so they are filled before the base
        // init runs.
        labelAlphas = {0.8, 1.0, 0.5};
        labelOffsets = {PixPoint::get(0, 0), PixPoint::get(0, 0), PixPoint::get(0, 1)};
        PixSprite::init(X, Y);
        loadDefaultGraphic();
        onUp = std::make_shared<PixButtonEvent>(onClick);
        onDown = std::make_shared<PixButtonEvent>();
        onOver = std::make_shared<PixButtonEvent>();
        onOut = std::make_shared<PixButtonEvent>();
        set_status(PixButtonStatus::NORMAL);
        if (scrollFactor) scrollFactor->set(0, 0);
        if (auto stage = PixG::get_stage()) {
            // The stage holds the listener, so it captures a weak pointer: a strong one would keep
            // the button alive for as long as the listener stayed registered.
            std::weak_ptr<PixTypedButton> weak = self();
            _stage = stage;
            _upToken = stage->addEventListener("mouseUp", [weak](displaykit::Event&) {
                if (auto b = weak.lock()) b->onUpEventListener();
            });
        }
        input = std::make_shared<PixInput>(0);
    }

    // --- Input state.
    bool get_justPressed() const override { return input && input->get_justPressed(); }
    bool get_pressed() const override { return input && input->get_pressed(); }
    bool get_justReleased() const override { return input && input->get_justReleased(); }
    // Without an input, before init or after destroy, the button reads as released and the other
    // three getters as false.
    bool get_released() const override { return !input || input->get_released(); }

    // --- Properties.
    LabelPtr set_label(LabelPtr value) {
        // The label's own scroll point goes back to the pool and the button's is shared, so both
        // scroll alike; null just clears the label.
        if (value) {
            value->scrollFactor = PixDestroyUtil::put(value->scrollFactor);
            value->scrollFactor = scrollFactor;
        }
        label = value;
        _spriteLabel = value;
        updateLabelPosition();
        return value;
    }

    // The label's alpha changes at once, while the sheet's animation waits for the next visible
    // update.
    int set_status(int value) {
        status = value;
        updateLabelAlpha();
        return status;
    }

    double set_x(double value) override {
        PixSprite::set_x(value);
        updateLabelPosition();
        return x;
    }

    double set_y(double value) override {
        PixSprite::set_y(value);
        updateLabelPosition();
        return y;
    }

    double set_alpha(double value) override {
        const double result = PixSprite::set_alpha(value);
        updateLabelAlpha();
        return result;
    }

    // --- Graphic.
    virtual void loadDefaultGraphic() { loadGraphic(PixButtonGraphic::ensure(), true, 80, 20); }

    void graphicLoaded() override {
        PixSprite::graphicLoaded();
        setupAnimation("normal", PixButtonStatus::NORMAL);
        setupAnimation("highlight", PixButtonStatus::HIGHLIGHT);
        setupAnimation("pressed", PixButtonStatus::PRESSED);
    }

    void setupAnimation(const std::string& name, int frameIndex) {
        // A sheet with fewer tiles than statuses reuses its last one: with a single tile numFrames
        // - 1 is 0, so all three animations show tile 0.
        frameIndex = std::min(frameIndex, numFrames - 1);
        if (animation) animation->add(name, std::vector<int>{frameIndex});
    }

    virtual void updateStatusAnimation() {
        if (!animation) return;
        if (status >= 0 && status < int(statusAnimations.size()))
            animation->play(statusAnimations[size_t(status)]);
        else
            animation->play(std::nullopt);
    }

    // --- Per frame.
    void update(double elapsed) override {
        PixSprite::update(elapsed);
        if (visible) {
            updateButton();
            if (status != lastStatus) {
                updateStatusAnimation();
                lastStatus = status;
            }
        }
        // Runs after the handlers, and for a hidden button too. The null test matters because a
        // callback fired above may have destroyed the button.
        if (input) input->update();
    }

    virtual void updateButton() {
        // These checks are not plain queries: a hit goes through updateStatus and may fire onDown
        // or onOver.
        bool overlap = checkMouseOverlap();
        if (!overlap) overlap = checkTouchOverlap();
        // The click: the input that pressed the button was released over it. onUpHandler leaves
        // the status NORMAL, so the exit test below then fails and onOut does not follow.
        if (currentInput && currentInput->get_justReleased() && overlap) onUpHandler();
        if (status != PixButtonStatus::NORMAL &&
            (!overlap || (currentInput && currentInput->get_justReleased())))
            onOutHandler();
    }

    bool checkMouseOverlap() {
        bool overlap = false;
        auto cams = get_cameras();
        if (!cams || !PixG::mouse) return false;
        for (size_t c = 0; c < cams->size(); ++c) {
            auto camera = (*cams)[c];
            for (int id : mouseButtons) {
                auto button = PixMouseButton::getByID(id);
                if (!button) continue;
                // The loop goes on after a hit, so a fresh press of a later button in the list is
                // not missed.
                if (checkInput(*PixG::mouse, *button, button->justPressedPosition, camera)) overlap = true;
            }
        }
        return overlap;
    }

    bool checkTouchOverlap() {
        bool overlap = false;
        auto cams = get_cameras();
        if (!cams || !PixG::touches || !PixG::touches->list) return false;
        for (size_t c = 0; c < cams->size(); ++c) {
            auto camera = (*cams)[c];
            auto& touches = *PixG::touches->list;
            for (size_t i = 0; i < touches.size(); ++i) {
                auto touch = touches[i];
                if (touch && checkInput(*touch, *touch, touch->justPressedPosition, camera)) overlap = true;
            }
        }
        return overlap;
    }

    bool checkInput(PixPointer& pointer, IPixInput& Input, const PointPtr& justPressedPosition,
                    const CameraPtr& camera) {
        // With a limit of 10, a press that began at (100, 50) and is now at (100, 65) has moved
        // 15: the press is forgotten and this check reports no overlap. Inputs other than the one
        // that pressed are not limited.
        if (maxInputMovement != std::numeric_limits<double>::infinity() && justPressedPosition) {
            auto here = pointer.getScreenPosition(nullptr, PixPoint::weak());
            const double distance = justPressedPosition->distanceTo(here);
            if (distance > maxInputMovement && &Input == currentInput) {
                currentInput = nullptr;
                return false;
            }
        }
        if (!_point) _point = PixPoint::get();
        pointer.getWorldPosition(camera, _point);
        if (!overlapsPoint(_point, true, camera)) return false;
        updateStatus(Input);
        return true;
    }

    void updateStatus(IPixInput& Input) {
        // A fresh press counts in any status, and only here is currentInput set; a held input that
        // slides in presses the button without becoming currentInput.
        if (Input.get_justPressed()) {
            currentInput = &Input;
            onDownHandler();
        } else if (status == PixButtonStatus::NORMAL) {
            // Reached only from NORMAL, so resting on the button does not fire onOver or onDown
            // again each step.
            if (allowSwiping && Input.get_pressed())
                onDownHandler();
            else
                onOverHandler();
        }
    }

    // --- Handlers.
    virtual void onUpHandler() {
        set_status(PixButtonStatus::NORMAL);
        if (input) input->release();
        // Status and currentInput are reset before the event: with them cleared, neither
        // updateButton nor the stage listener reports the same release again.
        currentInput = nullptr;
        fireEvent(onUp);
    }

    virtual void onDownHandler() {
        set_status(PixButtonStatus::PRESSED);
        if (input) input->press();
        fireEvent(onDown);
    }

    virtual void onOverHandler() {
        if (PixG::mouse && !PixG::mouse->enabled) {
            set_status(PixButtonStatus::NORMAL);
            return;
        }
        set_status(PixButtonStatus::HIGHLIGHT);
        fireEvent(onOver);
    }

    // currentInput is kept, so a press that slides off and back can still end as a click on
    // release.
    virtual void onOutHandler() {
        set_status(PixButtonStatus::NORMAL);
        if (input) input->release();
        fireEvent(onOut);
    }

    // Fires the event, held for the call: a callback that destroys the button
    // releases the button's own reference to it.
    static void fireEvent(PixButtonEvent::Ptr event) {
        if (event) event->fire();
    }

    // --- Label.
    void updateLabelPosition() {
        if (!_spriteLabel || status < 0 || status >= int(labelOffsets.size())) return;
        const auto& offset = labelOffsets[size_t(status)];
        // Only the button's position is floored and the offset is added after. With
        // pixelPerfectPosition, x = 10.7 and offset 0 give 10, and y = 20.6 and offset 1 give 21.
        const double bx = pixelPerfectPosition ? std::floor(x) : x;
        const double by = pixelPerfectPosition ? std::floor(y) : y;
        _spriteLabel->set_x(bx + offset->x);
        _spriteLabel->set_y(by + offset->y);
    }

    void updateLabelAlpha() {
        if (_spriteLabel && status >= 0 && status < int(labelAlphas.size()))
            _spriteLabel->set_alpha(alpha * labelAlphas[size_t(status)]);
    }

    void draw() override {
        PixSprite::draw();
        if (_spriteLabel && _spriteLabel->visible) {
            // The label takes the button's cameras at each draw, replacing its own.
            _spriteLabel->set_cameras(_cameras ? _cameras : get_cameras());
            _spriteLabel->draw();
        }
    }

    // Packs the button sheet and the label's pixels into the atlas; the button
    // then draws its status tiles, and the label its image, from the atlas.
    // False when either does not fit (the button keeps its new frames when only
    // the label failed).
    bool stampOnAtlas(const std::shared_ptr<PixAtlas>& atlas) {
        if (!atlas || !graphic) return false;
        auto node = atlas->addNode(graphic->bitmap, graphic->key);
        if (!node) return false;
        // The tile size has to be read before set_frames replaces frames; without tile frames the
        // current frame size is used.
        auto tiles = std::dynamic_pointer_cast<PixTileFrames>(frames);
        auto tileSize = tiles && tiles->tileSize ? PixPoint::get(tiles->tileSize->x, tiles->tileSize->y)
                                                 : PixPoint::get(frameWidth, frameHeight);
        set_frames(node->getTileFrames(tileSize));
        if (label) {
            auto labelGraphic = label->graphic;
            if (!labelGraphic) return false;
            auto labelNode = atlas->addNode(labelGraphic->bitmap, labelGraphic->key);
            if (!labelNode) return false;
            label->set_frames(labelNode->getImageFrame());
        }
        return true;
    }

    void destroy() override {
        if (label) label->destroy();
        label = nullptr;
        // Clears _spriteLabel as well, so the position and alpha setters find no label from here
        // on.
        set_label(nullptr);
        _spriteLabel = nullptr;
        onUp = PixDestroyUtil::destroy(onUp);
        onDown = PixDestroyUtil::destroy(onDown);
        onOver = PixDestroyUtil::destroy(onOver);
        onOut = PixDestroyUtil::destroy(onOut);
        for (auto& p : labelOffsets) p = PixDestroyUtil::put(p);
        labelOffsets.clear();
        labelAlphas.clear();
        currentInput = nullptr;
        input = nullptr;
        if (auto stage = _stage.lock()) stage->removeEventListener("mouseUp", _upToken);
        _stage.reset();
        PixSprite::destroy();
    }

    // The stage's "mouseUp": any release of the left button ends a press.
    void onUpEventListener() {
        // An update that finds the pointer off the button has already left PRESSED, so no overlap
        // test is made here.
        if (visible && exists && active && status == PixButtonStatus::PRESSED) onUpHandler();
    }

private:
    std::weak_ptr<displaykit::Stage> _stage;
    displaykit::ListenerToken _upToken = 0;
    Ptr self() { return sharedAs<PixTypedButton>(); }
};

// The sprite-labelled button is compiled once, in PixSpriteButton.cpp.
extern template class PixTypedButton<PixSprite>;
