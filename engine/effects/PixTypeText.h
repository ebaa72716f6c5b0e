// A text sprite that types its text out one character at a time and can erase
// it again the same way: a delay per character (optionally varied at random),
// a blinking cursor, typing sounds (a list, or the built-in TypeSound), keys
// that skip to the end, an optional wait followed by erasing, and callbacks
// when typing completes and when erasing ends. Soft wraps at spaces become
// hard line breaks before typing starts, so a word never jumps to the next
// line while it is being typed.
//
//   auto line = make<PixTypeText>(240, 500, int(PixG::width * 0.6), "");
//   line->resetText("Hello there!");
//   line->start(0.04, true);
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "PixCallback.h"
#include "PixText.h"

class PixSound;

class PixTypeText : public PixText {
    PIX_CLASS(PixTypeText)
public:
    using Callback = PixCallback<void()>;
    using SoundPtr = std::shared_ptr<PixSound>;

    // Scratch text in which update assembles what is shown; shared by all.
    static std::string helperString;

    // Seconds per typed character.
    double delay = 0.05;
    // Seconds per erased character.
    double eraseDelay = 0.02;
    bool showCursor = false;
    // Only its first character is shown.
    std::string cursorCharacter = "|";
    // Seconds of one blink cycle: hidden in the first half, shown in the second.
    double cursorBlinkSpeed = 0.5;
    // Always shown in front of the typed part; never typed or erased.
    std::string prefix = "";
    // After completing, wait waitTime seconds and erase.
    bool autoErase = false;
    double waitTime = 1.0;
    // Freezes typing, erasing and the wait (the cursor and skip keys go on).
    bool paused = false;
    // One of them plays per typing or erasing step.
    std::optional<std::vector<SoundPtr>> sounds;
    // Play the built-in TypeSound instead of `sounds`.
    bool useDefaultSound = false;
    // Let a playing step sound finish instead of restarting it.
    bool finishSounds = false;
    // Key codes that skip to the end when just pressed.
    std::vector<int> skipKeys;
    Callback completeCallback;
    Callback eraseCallback;

    std::string _finalText;
    // Time towards the next step; may be negative with typing variation.
    double _timer = 0;
    double _waitTimer = 0;
    // Characters of _finalText shown.
    int _length = 0;
    bool _typing = false;
    bool _erasing = false;
    bool _waiting = false;
    double _cursorTimer = 0;
    bool _typingVariation = false;
    // Size of the variation as a fraction of the delay, within [0, 1].
    double _typeVarPercent = 0.5;
    // The loaded default sound.
    SoundPtr _sound;

    PixTypeText() = default;
    // Shows nothing until start; the text is kept as the text to type.
    void init(double X, double Y, int Width, const std::string& Text, int Size = 8, bool EmbeddedFont = true);

    // Types from the current length (from nothing with forceRestart).
    void start(std::optional<double> Delay = std::nullopt, bool ForceRestart = false, bool AutoErase = false,
               const std::optional<std::vector<int>>& SkipKeys = std::nullopt,
               const Callback& callback = nullptr);
    // Erases from the current length (from the whole text with forceRestart).
    void erase(std::optional<double> EraseDelay = std::nullopt, bool ForceRestart = false,
               const std::optional<std::vector<int>>& SkipKeys = std::nullopt,
               const Callback& callback = nullptr);
    // A new text to type; shows nothing and stops typing, erasing and waiting.
    void resetText(const std::string& Text);
    // Typing: shows the whole text. Erasing or waiting: clears it.
    void skip();
    void setTypingVariation(double Amount = 0.5, bool On = true);

    // The stripped text becomes the text to type; its format ranges apply to
    // each character as it is revealed.
    PixText::Ptr applyMarkup(const std::string& input,
                             const std::vector<PixTextFormatMarkerPair::Ptr>& rules) override;
    void update(double elapsed) override;

    void insertBreakLines();
    void loadDefaultSound();
    void onComplete();
    void onErased();
};
