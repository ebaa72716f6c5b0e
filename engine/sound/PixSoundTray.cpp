/*
 * Draws the volume overlay and runs it through a timed cycle. init builds the box, label and bars
 * once and leaves them hidden above the top edge; show puts the tray at y 0, lights the bars and
 * restarts the timer; update counts the timer down, slides the tray up and clears active. Both
 * ends of the cycle call saveSoundPreferences, which compares the master volume and mute with the
 * pair last written. init has to run before show, since it makes the bars and records the starting
 * pair.
 */
#include "PixSoundTray.h"

#include <cmath>

#include "PixAssets.h"
#include "PixG.h"
#include "PixGame.h"
#include "PixSave.h"
#include "PixSound.h"
#include "SoundFrontEnd.h"
#include "displaykit/display/Assets.h"
#include "displaykit/bitmap/Bitmap.h"
#include "displaykit/bitmap/BitmapData.h"
#include "displaykit/display/Lib.h"
#include "displaykit/display/Stage.h"
#include "displaykit/text/TextField.h"
#include "displaykit/text/TextFormat.h"

void PixSoundTray::init() {
    _width = 80;
    _defaultScale = 2.0;
    set_visible(false);
    set_scaleX(_defaultScale);
    set_scaleY(_defaultScale);

    auto background = std::make_shared<displaykit::Bitmap>(
        std::make_shared<displaykit::BitmapData>(_width, 30, true, 0x7F000000));
    screenCenter();
    addChild(background);

    auto text = std::make_shared<displaykit::TextField>();
    text->set_width(background->get_width());
    text->set_height(background->get_height());
    text->set_multiline(true);
    text->set_wordWrap(true);
    text->selectable = false;
    displaykit::TextFormat format(PixAssets::FONT_DEFAULT, 10, 0xFFFFFF);
    format.align = displaykit::TextFormatAlign::CENTER;
    text->set_defaultTextFormat(format);
    addChild(text);
    text->set_text("VOLUME");
    text->set_y(16);

    _bars.clear();
    double bx = 10;
    double by = 14;
    // Bar i is i pixels high and starts one pixel above the one before, so all ten stand on one
    // line: the first covers y 14 to 15, the tenth y 5 to 15, just above the label at 16.
    for (int i = 1; i <= 10; i++) {
        auto bar = std::make_shared<displaykit::Bitmap>(
            std::make_shared<displaykit::BitmapData>(4, i, false, 0xFFFFFFFF));
        bar->set_x(bx);
        bar->set_y(by);
        addChild(bar);
        _bars.push_back(bar);
        bx += 6;
        by--;
    }

    set_y(-get_height());
    set_visible(false);
    if (PixG::sound) {
        _savedVolume = PixG::sound->volume;
        _savedMute = PixG::sound->muted;
    }
}

void PixSoundTray::show(bool silent) {
    if (!silent) {
        const std::string beepId = std::string(BEEP_SOUND) + ".ogg";
        if (displaykit::Assets::exists(beepId, "SOUND") || displaykit::Assets::exists(beepId, "MUSIC")) {
            // Freed at its end, so beeps do not pile up in the front end's list.
            if (auto beep = PixG::sound->load(displaykit::Assets::getSound(beepId, true), 1, false, nullptr,
                                              true, false))
                beep->play();
        }
    }
    _timer = 1;
    set_y(0);
    set_visible(true);
    active = true;
    // Rounded, not truncated, because steps of 0.1 drift: eight steps up from 0 give
    // 0.7999999999999999, which must light 8 bars, not 7.
    int lit = static_cast<int>(std::floor(PixG::sound->volume * 10 + 0.5));
    if (PixG::sound->muted) lit = 0;
    for (int i = 0; i < static_cast<int>(_bars.size()); i++) _bars[i]->set_alpha(i < lit ? 1 : 0.5);
    // Saved at every change as well as after hiding, so a change just before
    // the program ends is kept.
    saveSoundPreferences();
}

void PixSoundTray::update(double ms) {
    if (_timer > 0) {
        _timer -= ms / 1000;
    } else if (get_y() > -get_height()) {
        // Two game heights per second, scaled by the elapsed time so that the frame rate does not
        // change the speed.
        set_y(get_y() - ms / 1000 * PixG::height * 2);
        if (get_y() <= -get_height()) {
            set_visible(false);
            active = false;
            saveSoundPreferences();
        }
    }
}

void PixSoundTray::saveSoundPreferences() {
    // Returning here leaves the saved pair untouched, so the change still counts as unsaved at a
    // later call.
    if (!PixG::save) return;
    // Only what changed here: another copy of the game may have stored the other since.
    const bool mute = PixG::sound->muted;
    const double volume = PixG::sound->volume;
    const bool muteChanged = _savedMute != mute, volumeChanged = _savedVolume != volume;
    if (!muteChanged && !volumeChanged) return;
    if (muteChanged) PixG::save->data.set("mute", mute);
    if (volumeChanged) PixG::save->data.set("volume", volume);
    _savedMute = mute;
    _savedVolume = volume;
    PixG::save->flush();
}

void PixSoundTray::screenCenter() {
    set_scaleX(_defaultScale);
    set_scaleY(_defaultScale);
    double gameX = PixG::game ? PixG::game->get_x() : 0;
    // The game's own offset is taken off again: with a stage 1280 wide and the game at x 100, 0.5
    // * (1280 - 80 * 2) - 100 gives 460.
    set_x(0.5 * (displaykit::Lib::stage()->get_stageWidth() - _width * _defaultScale) - gameX);
}
