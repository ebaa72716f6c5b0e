/*
 * Plays a short start-up animation as a game state and then hands over to nextState. create saves
 * some global settings, changes them for the duration and starts one timer per logo piece. Each
 * timer draws the next piece and recolours the name; the fifth also starts the fade. When the fade
 * ends, onComplete restores the settings, takes the two display objects off the stage and switches
 * state. Those objects sit directly on the stage, so onResize has to place them by hand.
 */
#include "PixSplash.h"

#include <initializer_list>
#include <utility>

#include "CameraFrontEnd.h"
#include "PixAssets.h"
#include "PixClass.h"
#include "PixDisplayObjectRef.h"
#include "PixEase.h"
#include "PixG.h"
#include "PixGame.h"
#include "PixKeyboard.h"
#include "PixSound.h"
#include "PixTimer.h"
#include "PixTween.h"
#include "SoundFrontEnd.h"
#include "TweenOptions.h"
#include "displaykit/display/Assets.h"
#include "displaykit/graphics/Graphics.h"
#include "displaykit/KitError.h"
#include "displaykit/sound/Sound.h"
#include "displaykit/display/Sprite.h"
#include "displaykit/display/Stage.h"
#include "displaykit/text/TextField.h"
#include "displaykit/text/TextFormat.h"

// Held as a class, so the state itself is created only when the splash ends. While null, the
// splash ends without switching.
const PixClass* PixSplash::nextState = nullptr;
bool PixSplash::muted = false;

namespace {
using PieceDrawing = PixCallback<void()>;

// The engine's display name.
const char* const NAME = "Gridmotor";

// A kit object field read as a reflectable handle and written from one.
template <class T>
std::shared_ptr<T> kitObjectOf(const Dynamic& value) {
    // Gives null both for a value that is no display object handle and for a handle whose target
    // has another type.
    auto ref = value.as<PixDisplayObjectRef>();
    return ref ? std::dynamic_pointer_cast<T>(ref->target) : nullptr;
}

// Accepts null, and removes the object only if the stage is its direct parent, so one already
// detached is left alone.
void removeFromStage(const std::shared_ptr<displaykit::DisplayObject>& object) {
    auto stage = PixG::get_stage();
    if (object && stage && object->get_parent() == stage.get()) stage->removeChild(object);
}
}  // namespace

const PixClass& PixSplash::staticClass() {
    static const PixClass& cls =
        PixClass::define<PixSplash>("pix.system.PixSplash")
            .extends<PixState>()
            // The two statics, reached through any instance.
            .custom(
                "nextState",
                [](const PixSplash&) { return nextState ? Dynamic(nextState->name()) : Dynamic(); },
                [](PixSplash&, const Dynamic& v) {
                    // A state is set by its class name. An unknown name, or a class not derived
                    // from PixState, clears nextState instead of failing.
                    const PixClass* cls = v.isString() ? PixClass::byName(v.str()) : nullptr;
                    nextState = cls && cls->is(PixState::staticClass()) ? cls : nullptr;
                })
            .custom(
                "muted", [](const PixSplash&) { return Dynamic(muted); },
                [](PixSplash&, const Dynamic& v) { muted = v.asBool(); })
            .custom(
                "_sprite", [](const PixSplash& s) { return Dynamic(PixDisplayObjectRef::of(s._sprite)); },
                [](PixSplash& s, const Dynamic& v) { s._sprite = kitObjectOf<displaykit::Sprite>(v); })
            .custom(
                "_gfx", [](const PixSplash& s) { return Dynamic::opaque(s._gfx); },
                [](PixSplash& s, const Dynamic& v) { s._gfx = v.opaqueAs<displaykit::Graphics>(); })
            .custom(
                "_text", [](const PixSplash& s) { return Dynamic(PixDisplayObjectRef::of(s._text)); },
                [](PixSplash& s, const Dynamic& v) { s._text = kitObjectOf<displaykit::TextField>(v); })
            .field("_times", &PixSplash::_times)
            .field("_colors", &PixSplash::_colors)
            .custom(
                "_functions",
                [](const PixSplash& s) {
                    // No list and an empty list stay distinct: the first reads as a null value,
                    // the second as an empty array.
                    if (!s._functions) return Dynamic();
                    Dynamic list = Dynamic::array();
                    for (const PieceDrawing& f : *s._functions)
                        list.push(Dynamic::opaque(std::make_shared<PieceDrawing>(f)));
                    return list;
                },
                [](PixSplash& s, const Dynamic& v) {
                    if (!v.isArray()) {
                        s._functions = std::nullopt;
                        return;
                    }
                    std::vector<PieceDrawing> list;
                    for (size_t i = 0; i < v.size(); i++) {
                        auto f = v.at(i).opaqueAs<PieceDrawing>();
                        // An element that is no drawing becomes an empty callback, so the later
                        // ones keep their index and still match _colors.
                        list.push_back(f ? *f : PieceDrawing());
                    }
                    s._functions = std::move(list);
                })
            .field("_curPart", &PixSplash::_curPart)
            .custom(
                "_cachedBgColor", [](const PixSplash& s) { return Dynamic(s._cachedBgColor.toInt()); },
                [](PixSplash& s, const Dynamic& v) { s._cachedBgColor = PixColor::fromInt(v.asInt()); })
            .field("_cachedTimestep", &PixSplash::_cachedTimestep)
            .field("_cachedAutoPause", &PixSplash::_cachedAutoPause)
            .build();
    return cls;
}
PIX_REGISTER_CLASS(PixSplash)

void PixSplash::init(int maxSize) {
    // Counts the pieces drawn so far and is also the index of the next one.
    _curPart = 0;
    PixState::init(maxSize);
}

void PixSplash::create() {
    // The old values are read before they are overwritten; onComplete puts them back.
    _cachedBgColor = PixG::cameras->get_bgColor();
    PixG::cameras->set_bgColor(PixColor::BLACK);

    _cachedTimestep = PixG::fixedTimestep;
    PixG::fixedTimestep = false;

    _cachedAutoPause = PixG::autoPause;
    PixG::autoPause = false;

    // Not saved like the settings above; onComplete simply switches the keys on.
    PixG::keys->enabled = false;

    auto self = sharedAs<PixSplash>();
    // Times must rise and the three lists must keep the same order. timerCallback picks its piece
    // by counting calls, not by asking which timer fired.
    _times = std::vector<double>{0.041, 0.184, 0.334, 0.495, 0.636};
    _colors = std::vector<int>{0x00B922, 0xFFC132, 0xF5274E, 0x3641FF, 0x04CDFB};
    _functions = std::vector<PieceDrawing>{
        PieceDrawing::bind(self, &PixSplash::drawGreen), PieceDrawing::bind(self, &PixSplash::drawYellow),
        PieceDrawing::bind(self, &PixSplash::drawRed), PieceDrawing::bind(self, &PixSplash::drawBlue),
        PieceDrawing::bind(self, &PixSplash::drawLightBlue)};

    // Timers hold the splash weakly, so a pending one does not keep it alive and does nothing once
    // it is gone.
    std::weak_ptr<PixSplash> weak = self;
    for (double time : *_times)
        make<PixTimer>()->start(
            time,
            [weak](std::shared_ptr<PixTimer> timer) {
                if (auto splash = weak.lock()) splash->timerCallback(std::move(timer));
            },
            1);

    auto stage = PixG::get_stage();
    int stageWidth = stage->get_stageWidth();
    int stageHeight = stage->get_stageHeight();

    _sprite = std::make_shared<displaykit::Sprite>();
    stage->addChild(_sprite);
    // Owned with the sprite, so the drawing stays valid for as long as either is held.
    _gfx = std::shared_ptr<displaykit::Graphics>(_sprite, &_sprite->get_graphics());

    _text = std::make_shared<displaykit::TextField>();
    _text->selectable = false;
    _text->set_embedFonts(true);
    displaykit::TextFormat format(PixAssets::FONT_DEFAULT, 16, 0xFFFFFFu);
    format.align = displaykit::TextFormatAlign::CENTER;
    _text->set_defaultTextFormat(format);
    _text->set_text(NAME);
    stage->addChild(_text);

    // The first layout is done by hand, after both the sprite and the text exist, because onResize
    // returns early without them.
    onResize(stageWidth, stageHeight);

    if (!muted) {
        // Without the jingle the splash runs silently.
        std::shared_ptr<displaykit::Sound> jingle;
        const std::string id = std::string("pix/sounds/pix") + ".ogg";
        // Sound is optional here: a missing asset or a KitError while loading leaves jingle null,
        // and the animation goes on.
        try {
            if (displaykit::Assets::exists(id, "SOUND") || displaykit::Assets::exists(id, "MUSIC"))
                jingle = displaykit::Assets::getSound(id, true);
        } catch (const displaykit::KitError&) {
            jingle = nullptr;
        }
        if (jingle)
            if (auto sound = PixG::sound->load(jingle)) sound->play();
    }
}

void PixSplash::onResize(int width, int height) {
    PixState::onResize(width, height);
    // Covers a resize that arrives before create or after destroy.
    if (!_sprite || !_text) return;
    // Without a game object the layout falls back to a scale of 1.
    double scaleX = PixG::game ? PixG::game->get_scaleX() : 1;
    double scaleY = PixG::game ? PixG::game->get_scaleY() : 1;

    _sprite->set_x(width / 2.0);
    // The logo sits 20 scaled units above the middle and the text 80 below the logo. On a 640 by
    // 480 stage at scale 1 that is (320, 220) for the logo and y 300 for the text.
    _sprite->set_y(height / 2.0 - 20 * scaleY);

    // The field is scaled up again below, so its own width is divided first: 1280 at scale 2 gives
    // 640, shown as 1280. The centred text then lies in the middle of the stage.
    _text->set_width(width / scaleX);
    _text->set_x(0);
    _text->set_y(_sprite->get_y() + 80 * scaleY);

    _text->set_scaleX(scaleX);
    _sprite->set_scaleX(scaleX);
    _text->set_scaleY(scaleY);
    _sprite->set_scaleY(scaleY);
}

void PixSplash::destroy() {
    _sprite = nullptr;
    _gfx = nullptr;
    _text = nullptr;
    // Clearing the lists and the text is also what makes a late timerCallback return without
    // drawing.
    _times = std::nullopt;
    _colors = std::nullopt;
    _functions = std::nullopt;
    PixState::destroy();
}

void PixSplash::timerCallback(std::shared_ptr<PixTimer>) {
    // A timer left over from a splash already taken down draws nothing.
    if (!_functions || !_colors || !_text || _curPart < 0 || _curPart >= static_cast<int>(_functions->size()))
        return;

    // Called through a copy, so the callable stays valid during the call whatever happens to the
    // list.
    PieceDrawing draw = (*_functions)[static_cast<size_t>(_curPart)];
    draw();
    _text->set_textColor(static_cast<uint32_t>((*_colors)[static_cast<size_t>(_curPart)]));
    _text->set_text(NAME);
    _curPart++;

    // Equal to the number of pieces set up in create; the two have to change together, or the fade
    // starts at the wrong piece or not at all.
    if (_curPart == 5) {
        auto self = sharedAs<PixSplash>();
        // Only the sprite's tween carries the completion callback. The text fades over the same
        // 3.0, so one callback serves for both.
        PixTween::tween(PixDisplayObjectRef::of(_sprite), Dynamic::record({{"alpha", 0}}), 3.0,
                        TweenOptions()
                            .ease(PixEase::quadOut)
                            .onComplete(TweenCallback::bind(self, &PixSplash::onComplete)));
        PixTween::tween(PixDisplayObjectRef::of(_text), Dynamic::record({{"alpha", 0}}), 3.0,
                        TweenOptions().ease(PixEase::quadOut));
    }
}

void PixSplash::onComplete(std::shared_ptr<PixTween>) {
    // Settings are restored before the switch, so the next state starts from the original values
    // and its own changes are not overwritten.
    PixG::cameras->set_bgColor(_cachedBgColor);
    PixG::fixedTimestep = _cachedTimestep;
    PixG::autoPause = _cachedAutoPause;
    PixG::keys->enabled = true;

    // destroy only drops the pointers and does not detach anything, so the objects leave the stage
    // here, while they are still held.
    removeFromStage(_sprite);
    removeFromStage(_text);

    if (nextState) {
        // If the created object is not a PixState, no switch takes place.
        if (auto next = std::dynamic_pointer_cast<PixState>(nextState->create())) PixG::switchState(next);
    }
    if (PixG::game) PixG::game->_gameJustStarted = true;
}

namespace {
// Fills one polygon on top of what is already drawn. The list needs at least one point, as the
// first is read unconditionally. Coordinates are relative to the sprite, so (0, 0) is the logo's
// centre and resizing needs no redraw.
void drawPiece(displaykit::Graphics& gfx, uint32_t color,
               std::initializer_list<std::pair<double, double>> points) {
    gfx.beginFill(color, 1);
    auto it = points.begin();
    gfx.moveTo(it->first, it->second);
    for (++it; it != points.end(); ++it) gfx.lineTo(it->first, it->second);
    gfx.endFill();
}
}  // namespace

// A diamond whose four tips are cut one unit wide, as from (0, -37) to (1, -37). The corner pieces
// are built against its slanted sides, so its points cannot change alone. The fill colour is
// repeated in _colors for the text.
void PixSplash::drawGreen() {
    if (_gfx)
        drawPiece(*_gfx, 0x00B922,
                  {{0, -37}, {1, -37}, {37, 0}, {37, 1}, {1, 37}, {0, 37}, {-37, 1}, {-37, 0}, {0, -37}});
}

// Shares the side from (0, -37) to (-37, 0) with the green piece.
void PixSplash::drawYellow() {
    if (_gfx)
        drawPiece(*_gfx, 0xFFC132, {{-50, -50}, {-25, -50}, {0, -37}, {-37, 0}, {-50, -25}, {-50, -50}});
}

// Begins at x 1 rather than 0 because it meets the other end of the cut top tip.
void PixSplash::drawRed() {
    if (_gfx) drawPiece(*_gfx, 0xF5274E, {{50, -50}, {25, -50}, {1, -37}, {37, 0}, {50, -25}, {50, -50}});
}

// Meets the green piece along (0, 37) to (-37, 1), the lower end of the left tip.
void PixSplash::drawBlue() {
    if (_gfx) drawPiece(*_gfx, 0x3641FF, {{-50, 50}, {-25, 50}, {0, 37}, {-37, 1}, {-50, 25}, {-50, 50}});
}

// Closes the last corner along (1, 37) to (37, 1). It is fifth in _functions, so the fade begins
// right after it is drawn.
void PixSplash::drawLightBlue() {
    if (_gfx) drawPiece(*_gfx, 0x04CDFB, {{50, 50}, {25, 50}, {1, 37}, {37, 1}, {50, 25}, {50, 50}});
}
