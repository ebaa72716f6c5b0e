// The camera's flash, fade and shake effects and their overlay.
#include "PixCamera.h"
#include "PixG.h"
#include "PixNumber.h"
#include "PixRandom.h"
#include "displaykit/display/Sprite.h"

// --- Effects

void PixCamera::flash(PixColor Color, double Duration, Callback OnComplete, bool Force) {
    // A flash that is still visible blocks a new one unless Force is set, and the refused call's
    // OnComplete is neither stored nor called.
    if (!Force && _fxFlashAlpha > 0) return;
    _fxFlashColor = Color;
    // updateFlash divides by the duration, so zero and negative values become a tiny positive one;
    // the next update with normal elapsed time then ends the flash.
    _fxFlashDuration = Duration <= 0 ? 0.000001 : Duration;
    _fxFlashComplete = std::move(OnComplete);
    _fxFlashAlpha = 1;
}

void PixCamera::fade(PixColor Color, double Duration, bool FadeIn, Callback OnComplete, bool Force) {
    if (!Force && !_fxFadeCompleted) return;
    _fxFadeColor = Color;
    _fxFadeDuration = Duration <= 0 ? 0.000001 : Duration;
    _fxFadeIn = FadeIn;
    _fxFadeComplete = std::move(OnComplete);
    // Both starts lie just inside the 0 to 1 range, so drawFX, which skips an alpha of 0, already
    // draws the first frame of a fade-out.
    _fxFadeAlpha = FadeIn ? 0.999999 : 0.000001;
    _fxFadeCompleted = false;
}

void PixCamera::shake(double Intensity, double Duration, Callback OnComplete, bool Force, PixAxes Axes) {
    if (!Force && _fxShakeDuration > 0) return;
    _fxShakeIntensity = Intensity;
    _fxShakeDuration = Duration;
    _fxShakeComplete = std::move(OnComplete);
    _fxShakeAxes = Axes;
}

// Ends the drawing by zeroing the state the draw and update methods test. The stored callbacks are
// not called here.
void PixCamera::stopFX() {
    _fxFlashAlpha = 0;
    _fxFadeAlpha = 0;
    _fxShakeDuration = 0;
    updateFlashSpritePosition();
}

void PixCamera::updateFlash(double elapsed) {
    if (_fxFlashAlpha <= 0) return;
    // The alpha falls linearly: with a duration of 0.5 and updates of 0.125, each takes off 0.25,
    // so the flash ends on the fourth.
    _fxFlashAlpha -= elapsed / _fxFlashDuration;
    if (_fxFlashAlpha <= 0 && _fxFlashComplete) {
        // Held: the callback may start a new flash, which replaces the field.
        Callback complete = _fxFlashComplete;
        complete();
    }
}

void PixCamera::updateFade(double elapsed) {
    if (_fxFadeCompleted) return;
    if (_fxFadeIn) {
        _fxFadeAlpha -= elapsed / _fxFadeDuration;
        if (_fxFadeAlpha <= 0) {
            _fxFadeAlpha = 0;
            completeFade();
        }
    } else {
        _fxFadeAlpha += elapsed / _fxFadeDuration;
        if (_fxFadeAlpha >= 1) {
            _fxFadeAlpha = 1;
            completeFade();
        }
    }
}

void PixCamera::completeFade() {
    // Marked complete before the callback runs, so the callback can chain another fade without
    // Force. Setting it afterwards would switch that new fade off at once.
    _fxFadeCompleted = true;
    if (_fxFadeComplete) {
        Callback complete = _fxFadeComplete;
        complete();
    }
}

void PixCamera::updateShake(double elapsed) {
    if (_fxShakeDuration <= 0) return;
    _fxShakeDuration -= elapsed;
    // The update that uses up the remaining time runs the callback and returns, so no offset is
    // applied on that last step.
    if (_fxShakeDuration <= 0) {
        if (_fxShakeComplete) {
            Callback complete = _fxShakeComplete;
            complete();
        }
        return;
    }
    if (!flashSprite) return;
    if (_fxShakeAxes != PixAxes::Y) {
        // Intensity is a fraction of the view: 0.05 with a width of 640 gives a random offset from
        // -32 to 32, before zoom and stage scale.
        const double limit = _fxShakeIntensity * width;
        const double r = PixG::random->float_(-limit, limit);
        flashSprite->set_x(flashSprite->get_x() + r * zoom * stageScaleX());
    }
    if (_fxShakeAxes != PixAxes::X) {
        const double limit = _fxShakeIntensity * height;
        const double r = PixG::random->float_(-limit, limit);
        flashSprite->set_y(flashSprite->get_y() + r * zoom * stageScaleY());
    }
}

void PixCamera::drawFX() {
    auto overlay = [this](PixColor fxColor, double strength) {
        const uint32_t argb = fxColor;
        double a = (argb >> 24) & 0xFF;
        // A colour with an alpha byte of 0 counts as opaque, so a plain 0xRRGGBB value gives a
        // visible effect.
        if (a == 0) a = 255;
        const double s = a * strength;
        if (PixG::renderBlit) {
            // Blitting carries the strength in the colour's own alpha byte: alpha 128 at strength
            // 0.5 gives 64. The other branch passes the same strength as a fraction, 64 / 255.
            const uint32_t alphaByte = static_cast<uint32_t>(PixNumber::toInt(s)) & 0xFF;
            fill(PixColor((alphaByte << 24) | (argb & 0xFFFFFF)));
        } else {
            fill(PixColor(argb & 0xFFFFFF), true, s / 255.0, canvas ? &canvas->get_graphics() : nullptr);
        }
    };
    // The flash is filled first, so a fade running at the same time covers it.
    if (_fxFlashAlpha > 0) overlay(_fxFlashColor, _fxFlashAlpha);
    if (_fxFadeAlpha > 0) overlay(_fxFadeColor, _fxFadeAlpha);
}
