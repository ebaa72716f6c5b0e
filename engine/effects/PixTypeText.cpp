/*
 * Reveals a text character by character and can take it away again. The state is a character
 * count, _length, and the flags for typing, waiting and erasing: start and erase set the flags,
 * update turns elapsed time into steps of _length and rebuilds the shown text from the prefix,
 * that many characters and the cursor. When the shown text changes and an end is reached,
 * onComplete or onErased runs; with autoErase, onComplete leads on to waiting or erasing. Apart
 * from the prefix, what is shown comes from _finalText, never from the text on screen.
 */
#include "PixTypeText.h"

#include <cmath>
#include <string_view>

#include "PixClass.h"
#include "PixG.h"
#include "PixInputStatus.h"
#include "PixKeyboard.h"
#include "PixNumber.h"
#include "PixRandom.h"
#include "PixSound.h"
#include "PixUnicodeUtil.h"
#include "SoundFrontEnd.h"
#include "TypeSound.h"
#include "displaykit/text/TextField.h"

// Scratch buffer shared by all instances; update rebuilds it from the prefix each time, so nothing
// in it lasts from one update to the next.
std::string PixTypeText::helperString;

const PixClass& PixTypeText::staticClass() {
    static const PixClass& cls = PixClass::define<PixTypeText>("pix.addons.text.PixTypeText")
                                     .extends<PixText>()
                                     .field("delay", &PixTypeText::delay)
                                     .field("eraseDelay", &PixTypeText::eraseDelay)
                                     .field("showCursor", &PixTypeText::showCursor)
                                     .field("cursorCharacter", &PixTypeText::cursorCharacter)
                                     .field("cursorBlinkSpeed", &PixTypeText::cursorBlinkSpeed)
                                     .field("prefix", &PixTypeText::prefix)
                                     .field("autoErase", &PixTypeText::autoErase)
                                     .field("waitTime", &PixTypeText::waitTime)
                                     .field("paused", &PixTypeText::paused)
                                     .field("useDefaultSound", &PixTypeText::useDefaultSound)
                                     .field("finishSounds", &PixTypeText::finishSounds)
                                     .field("skipKeys", &PixTypeText::skipKeys)
                                     .build();
    return cls;
}
PIX_REGISTER_CLASS(PixTypeText)

namespace {
// The first `count` characters of the text.
std::string_view firstChars(const std::string& text, int count) {
    // _length counts characters, while substr counts bytes, so the count is converted first; a
    // character of two bytes followed by one of a single byte gives offset 3 for count 2. The view
    // points into the given string and must not outlive it.
    return std::string_view(text).substr(0, PixUnicodeUtil::byteOffset(text, count));
}
}  // namespace

void PixTypeText::init(double X, double Y, int Width, const std::string& Text, int Size, bool EmbeddedFont) {
    delay = 0.05;
    eraseDelay = 0.02;
    showCursor = false;
    cursorCharacter = "|";
    cursorBlinkSpeed = 0.5;
    prefix = "";
    autoErase = false;
    waitTime = 1.0;
    paused = false;
    sounds.reset();
    useDefaultSound = false;
    finishSounds = false;
    skipKeys.clear();
    completeCallback = nullptr;
    eraseCallback = nullptr;
    _timer = 0;
    _waitTimer = 0;
    _length = 0;
    _typing = _erasing = _waiting = false;
    _cursorTimer = 0;
    _typingVariation = false;
    _typeVarPercent = 0.5;
    _sound = nullptr;

    // The base gets an empty string and the real text goes to _finalText, so the text stays hidden
    // until typing begins.
    PixText::init(X, Y, Width, std::string(""), Size, EmbeddedFont);
    _finalText = Text;
}

// Without ForceRestart typing goes on from the present _length, for example from 3 when an erasure
// was interrupted there. An omitted Delay or SkipKeys keeps the former value, but the callback is
// replaced even by an empty one. Set the prefix before this call, because the line breaks are
// worked out with it.
void PixTypeText::start(std::optional<double> Delay, bool ForceRestart, bool AutoErase,
                        const std::optional<std::vector<int>>& SkipKeys, const Callback& callback) {
    if (Delay) delay = *Delay;
    _typing = true;
    _erasing = false;
    paused = false;
    _waiting = false;
    if (ForceRestart) {
        set_text("");
        _length = 0;
    }
    autoErase = AutoErase;
    if (SkipKeys) skipKeys = *SkipKeys;
    completeCallback = callback;
    insertBreakLines();
    if (useDefaultSound) loadDefaultSound();
}

// ForceRestart puts the whole text up at once and erases from its end; otherwise erasing begins at
// the characters shown so far. Clearing _waiting cancels the pause before an automatic erasure.
void PixTypeText::erase(std::optional<double> EraseDelay, bool ForceRestart,
                        const std::optional<std::vector<int>>& SkipKeys, const Callback& callback) {
    _erasing = true;
    _typing = false;
    paused = false;
    _waiting = false;
    if (EraseDelay) eraseDelay = *EraseDelay;
    if (ForceRestart) {
        _length = PixUnicodeUtil::uLength(_finalText);
        set_text(_finalText);
    }
    if (SkipKeys) skipKeys = *SkipKeys;
    eraseCallback = callback;
    if (useDefaultSound) loadDefaultSound();
}

// Stops whatever is running and shows nothing; start has to be called to type the new text. Text
// must not refer to this object's own `text`, which is emptied before the copy is made.
void PixTypeText::resetText(const std::string& Text) {
    set_text("");
    _finalText = Text;
    _typing = _erasing = _waiting = false;
    paused = false;
    _length = 0;
}

// Moves only the count; the text itself follows when update rebuilds it.
void PixTypeText::skip() {
    if (_erasing || _waiting) {
        _length = 0;
        _waiting = false;
    } else if (_typing) {
        _length = PixUnicodeUtil::uLength(_finalText);
    }
}

void PixTypeText::setTypingVariation(double Amount, bool On) {
    _typingVariation = On;
    // NaN propagates through the helpers, so it is clamped by hand.
    _typeVarPercent = Amount < 0 ? 0 : Amount > 1 ? 1 : Amount;
}

// The base method leaves the text without its markers in `text`. That becomes the text to type,
// and typing waits for start.
PixText::Ptr PixTypeText::applyMarkup(const std::string& input,
                                      const std::vector<PixTextFormatMarkerPair::Ptr>& rules) {
    PixText::applyMarkup(input, rules);
    const std::string stripped = text;  // resetText clears `text` first
    resetText(stripped);
    return sharedAs<PixText>();
}

void PixTypeText::update(double elapsed) {
    // Checked before the timing, so a skip shows in this same update.
    if (!skipKeys.empty() && PixG::keys &&
        PixG::keys->checkKeyArrayState(skipKeys, PixInputStatus::JUST_PRESSED))
        skip();

    bool timerRuns = !paused;
    // The wait uses up the elapsed time instead of the step timer. On the update in which it runs
    // out, the timer runs too, so erasing starts without losing a frame. Pausing holds both.
    if (_waiting) {
        timerRuns = false;
        if (!paused) {
            _waitTimer -= elapsed;
            if (_waitTimer <= 0) {
                _erasing = true;
                _waiting = false;
                timerRuns = true;
            }
        }
    }

    if (timerRuns) {
        const int length = _length;
        // The timer stands still once the whole text is out, or once nothing is left to erase.
        if (length < PixUnicodeUtil::uLength(_finalText) && _typing) _timer += elapsed;
        if (length > 0 && _erasing) _timer += elapsed;
    }

    const bool typeStep = _typing && _timer >= delay;
    const bool eraseStep = _erasing && _timer >= eraseDelay;
    if (typeStep) {
        // One slow frame can reveal several characters: with delay 0.05 and _timer 0.12, two are
        // added and the modulo below leaves 0.02 for the next step.
        _length += PixNumber::toInt(_timer / delay);
        const int finalLength = PixUnicodeUtil::uLength(_finalText);
        if (_length > finalLength) _length = finalLength;
    }
    if (eraseStep) {
        _length -= PixNumber::toInt(_timer / eraseDelay);
        if (_length < 0) _length = 0;
    }

    if (typeStep || eraseStep) {
        if (_typingVariation) {
            const double d = _typing ? delay : eraseDelay;
            // Starts the timer a little early or late instead of at the remainder. With d 0.05 and
            // _typeVarPercent 0.5 the spread is 0.0125, so the next step comes after 0.0375 to
            // 0.0625 seconds.
            const double spread = d * _typeVarPercent * 0.5;
            _timer = PixG::random->float_(-spread, spread);
        } else {
            // Modulo the typing delay also while erasing.
            _timer = std::fmod(_timer, delay);
        }

        // One sound is started per step, however many characters the step covers. The default
        // sound takes precedence over the list, from which one is picked at random.
        if (useDefaultSound) {
            if (_sound) _sound->play(!finishSounds);
        } else if (sounds && !sounds->empty()) {
            if (!finishSounds)
                for (const auto& sound : *sounds)
                    if (sound) sound->stop();
            if (SoundPtr sound = PixG::random->getObject(*sounds)) sound->play(!finishSounds);
        }
    }

    // Rebuilt on each update, even without a step, because the cursor blinks and the prefix may
    // have been changed.
    helperString = prefix;
    helperString += firstChars(_finalText, _length);

    if (showCursor) {
        _cursorTimer += elapsed;
        // The character the cursor would stand in front of; S is a prefix of it.
        const std::string full = prefix + _finalText;
        // True when the next character is a line break; the cursor is then left out. The size test
        // keeps the index inside the text once all of it is shown.
        const bool beforeBreak = helperString.size() < full.size() && full[helperString.size()] == '\n';
        // With cursorBlinkSpeed 0.5 the cursor is hidden for the first 0.25 seconds and shown
        // until the timer passes 0.5 and restarts. Only the first character of cursorCharacter is
        // used.
        if (_cursorTimer > cursorBlinkSpeed * 0.5 && !beforeBreak)
            helperString += firstChars(cursorCharacter, 1);
        if (_cursorTimer > cursorBlinkSpeed) _cursorTimer = 0;
    }

    // Skips laying out an unchanged text. The two end checks sit inside, so an end is noticed only
    // on an update that changes what is shown.
    if (helperString != text) {
        set_text(helperString);
        if (_length >= PixUnicodeUtil::uLength(_finalText) && _typing && !_waiting && !_erasing) onComplete();
        if (_length == 0 && _erasing && !_typing && !_waiting) onErased();
    }

    PixText::update(elapsed);
}

// Turns the spaces where the text field wraps into real line breaks, so that a half-typed word
// does not jump to the next line. A break that leaves the line count unchanged stands where the
// field wrapped anyway and is kept. If "aaa bbb ccc" wraps after "bbb", it has 2 lines: breaking
// at the second space keeps 2 and stays, breaking at the first gives 3 and is dropped. One byte
// replaces one byte, so p stays valid.
void PixTypeText::insertBreakLines() {
    const std::string shown = text;
    size_t p = _finalText.rfind(' ');
    // A space at index 0 is never a wrap point worth replacing.
    while (p != std::string::npos && p > 0) {
        set_text(prefix + _finalText);
        const int lines = textField->get_numLines();
        std::string broken = _finalText.substr(0, p) + "\n" + _finalText.substr(p + 1);
        set_text(prefix + broken);
        if (textField->get_numLines() == lines) _finalText = std::move(broken);
        p = _finalText.rfind(' ', p - 1);
    }
    // The field was used for measuring, so the text shown before is put back.
    set_text(shown);
}

void PixTypeText::loadDefaultSound() { _sound = PixG::sound->load(SoundSource(make<TypeSound>())); }

// _typing is cleared before the callback, so a start called from there is not undone. autoErase
// and waitTime are read after it and can still be changed by it.
void PixTypeText::onComplete() {
    _timer = 0;
    _typing = false;
    if (useDefaultSound) {
        if (_sound) _sound->stop();
    } else if (sounds) {
        for (const auto& sound : *sounds)
            if (sound) sound->stop();
    }
    if (completeCallback) completeCallback();
    if (autoErase) {
        if (waitTime <= 0) {
            _erasing = true;
        } else {
            // update counts this down and then switches to erasing; with a waitTime of 0 or less,
            // erasing is set at once.
            _waitTimer = waitTime;
            _waiting = true;
        }
    }
}

void PixTypeText::onErased() {
    _timer = 0;
    // Cleared before the callback, which may therefore call start or erase again.
    _erasing = false;
    if (eraseCallback) eraseCallback();
}
