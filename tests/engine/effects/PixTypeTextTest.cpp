// Typewriter text: step timing and remainders, typing variation, erasing,
// completion and its callbacks, waiting and automatic erasing, skipping by call
// and by key, the cursor, line breaks at wrap points, markup, step sounds and
// the built-in click.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "EffectsTestSupport.h"
#include "PixKey.h"
#include "PixRandom.h"
#include "PixSound.h"
#include "PixTextFormat.h"
#include "PixTypeText.h"
#include "SoundFrontEnd.h"
#include "TypeSound.h"
#include "displaykit/sound/AudioSource.h"
#include "displaykit/storage/ByteArray.h"
#include "displaykit/sound/Sound.h"
#include "displaykit/text/TextField.h"

namespace {

using Text = std::shared_ptr<PixTypeText>;

// Fixture for tests that drive update() by hand with chosen seconds, so each step falls at a known
// moment. Delays such as 0.25 and 0.125 are exact in binary, which lets many checks compare timers
// and step counts without a tolerance. Completion and erase callbacks are observed through the
// names they append to the shared list.
class PixTypeTextTest : public effectstest::EffectsTest {
protected:
    // Names in the order the callbacks ran. The list is not cleared inside a test, so a later
    // expectation repeats the earlier entries, and an unchanged size means that no further
    // callback ran.
    std::vector<std::string> calls;

    // A width of 0 leaves the field without word wrap; tests that need wrap points pass a width in
    // pixels.
    Text typed(const std::string& text, int width = 0) { return make<PixTypeText>(10, 20, width, text); }
    // The returned callback holds a pointer to the fixture, so it must not run after the test has
    // ended.
    PixTypeText::Callback noting(const std::string& name) {
        return [this, name] { calls.push_back(name); };
    }
    // Runs n updates of the seconds each.
    static void run(const Text& t, int n, double seconds) {
        // The seconds go in as n separate updates, not one long one, because text changes,
        // callbacks and sounds are handled once per update.
        for (int i = 0; i < n; i++) t->update(seconds);
    }
    // Builds a steady tone in memory, so no asset is needed. Each frame takes two values, hence
    // the doubled count. The tests ask for 1000 ms, long enough that a tone found silent was
    // stopped and did not just run out.
    static std::shared_ptr<PixSound> tone(int ms) {
        std::vector<float> frames(static_cast<size_t>(displaykit::Mixer::msToFrames(ms)) * 2, 0.25f);
        auto sound = displaykit::Sound::fromSource(displaykit::AudioSource::fromFrames(std::move(frames)));
        return make<PixSound>()->loadEmbedded(sound);
    }
};

}  // namespace

TEST_F(PixTypeTextTest, ConstructionShowsNothingUntilStart) {
    auto t = typed("Hello");
    EXPECT_EQ(t->x, 10);
    EXPECT_EQ(t->y, 20);
    EXPECT_EQ(t->text, "");
    EXPECT_EQ(t->_finalText, "Hello");
    EXPECT_EQ(t->delay, 0.05);
    EXPECT_EQ(t->eraseDelay, 0.02);
    EXPECT_EQ(t->cursorCharacter, "|");
    EXPECT_TRUE(t->skipKeys.empty());
    EXPECT_FALSE(t->sounds.has_value());
    // This is 1.5 seconds at a delay of 0.05, enough for all five characters if typing were
    // already running.
    run(t, 30, 0.05);
    EXPECT_EQ(t->text, "");
}

TEST_F(PixTypeTextTest, OneCharacterEverySixthFrameAtOneHundredTwentyFramesPerSecond) {
    // 600 frames at 6 frames per step give about 100 steps, so 200 characters keep the text from
    // completing and ending the measurement early.
    auto t = typed(std::string(200, 'x'));
    t->start();
    std::vector<int> gaps;
    int last = 0, lastLength = 0;
    for (int f = 1; f <= 600; f++) {
        t->update(1.0 / 120);
        // A frame of 1/120 s is far shorter than the delay of 0.05, so two characters in one frame
        // would mean that the timer had kept too much.
        ASSERT_LE(t->_length - lastLength, 1) << "frame " << f;
        if (t->_length != lastLength) {
            gaps.push_back(f - last);
            last = f;
            lastLength = t->_length;
        }
    }
    // Five seconds hold 100 steps of 0.05, but 1/120 is not exact in binary, so the last step may
    // still be pending after frame 600. That is why 99 is accepted here and for the length below.
    ASSERT_GE(gaps.size(), 99u);
    // The remainder carries over: rounding may move one step by a frame, never drift.
    for (size_t i = 1; i < gaps.size(); i++) EXPECT_TRUE(gaps[i] >= 5 && gaps[i] <= 7) << i;
    EXPECT_GE(t->_length, 99);
    EXPECT_LE(t->_length, 100);
    EXPECT_EQ(t->text, std::string(t->_length, 'x'));
}

TEST_F(PixTypeTextTest, ALongFrameRevealsSeveralCharactersAndKeepsTheRemainder) {
    auto t = typed("abcdefgh");
    t->start(0.25);
    // 0.875 holds three whole steps of 0.25, which use 0.75 and leave 0.125. The next 0.125 brings
    // the timer to exactly 0.25, and a timer equal to the delay already counts as due.
    t->update(0.875);
    EXPECT_EQ(t->text, "abc");
    EXPECT_DOUBLE_EQ(t->_timer, 0.125);
    t->update(0.125);
    EXPECT_EQ(t->text, "abcd");
    // Never past the end.
    t->update(10);
    EXPECT_EQ(t->_length, 8);
    EXPECT_EQ(t->text, "abcdefgh");
}

TEST_F(PixTypeTextTest, CompletionRunsOnceWhenTheLastCharacterShows) {
    auto t = typed("abc");
    t->start(0.25, false, false, std::nullopt, noting("done"));
    // Two steps show "ab" and typing goes on; the third shows the last character and completes in
    // that same update.
    run(t, 2, 0.25);
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(t->_typing);
    t->update(0.25);
    EXPECT_EQ(calls, std::vector<std::string>{"done"});
    EXPECT_FALSE(t->_typing);
    EXPECT_EQ(t->_timer, 0);
    // The ten further updates check that a finished run does not report again.
    run(t, 10, 0.25);
    EXPECT_EQ(calls.size(), 1u);

    // Started again without a forced restart: nothing changes on screen, so it
    // does not complete again without a cursor.
    t->start(0.25, false, false, std::nullopt, noting("again"));
    // An unforced start keeps the characters already shown, so the length is still 3 and there is
    // nothing left to type.
    EXPECT_EQ(t->_length, 3);
    run(t, 10, 0.25);
    EXPECT_EQ(calls.size(), 1u);
    // With a cursor, its blink changes the text and completes the run.
    t->showCursor = true;
    // Completion is noticed only when the shown text differs from the previous one. Within 0.375
    // seconds the cursor reaches its visible half, "abc" becomes "abc|", and that change sets off
    // the pending callback.
    run(t, 3, 0.125);
    EXPECT_EQ(calls, (std::vector<std::string>{"done", "again"}));

    // A forced restart types from nothing.
    t->showCursor = false;
    t->start(0.25, true);
    EXPECT_EQ(t->text, "");
    EXPECT_EQ(t->_length, 0);
}

TEST_F(PixTypeTextTest, TypingVariationRestartsTheTimerWithinHalfTheAmount) {
    auto t = typed(std::string(400, 'x'));
    // An amount of 1 means the full delay as total spread: with a delay of 0.05 the timer restarts
    // somewhere from -0.025 to 0.025 after a step, in place of the usual remainder.
    t->setTypingVariation(1);
    EXPECT_EQ(t->_typeVarPercent, 1);
    t->start(0.05);
    // Both start beyond the possible range on the wrong side, so the first step replaces them.
    double low = 1, high = -1;
    // Typing 400 characters takes about 20 seconds on average. The cap of 4000 updates, 40
    // seconds, ends the loop even if typing stalls.
    for (int i = 0; i < 4000 && t->_length < 400; i++) {
        const int before = t->_length;
        t->update(0.01);
        if (t->_length != before) {
            ASSERT_GE(t->_timer, -0.025);
            ASSERT_LE(t->_timer, 0.025);
            low = std::min(low, t->_timer);
            high = std::max(high, t->_timer);
        }
    }
    // Over some 400 steps the values should spread well to both sides of zero. These bounds catch
    // a timer that is stuck near 0 or moves only one way.
    EXPECT_LT(low, -0.015);
    EXPECT_GT(high, 0.015);
    // The amount is clamped to 0 through 1, so 3 becomes 1 and -2 becomes 0. The second argument
    // switches the variation on or off separately.
    t->setTypingVariation(3, true);
    EXPECT_EQ(t->_typeVarPercent, 1);
    t->setTypingVariation(-2, false);
    EXPECT_EQ(t->_typeVarPercent, 0);
    EXPECT_FALSE(t->_typingVariation);
}

TEST_F(PixTypeTextTest, ErasingKeepsTheRemainderModuloTheTypingDelay) {
    auto t = typed("abcdef");
    // No delay is given, so eraseDelay stays at 0.02, and the forced start puts the whole text on
    // screen first.
    t->erase(std::nullopt, true, std::nullopt, noting("erased"));
    EXPECT_EQ(t->text, "abcdef");
    EXPECT_EQ(t->_length, 6);
    // 0.03 covers one erase step of 0.02. What is kept is the timer modulo the typing delay of
    // 0.05, so all of 0.03 remains. That already exceeds 0.02, which is why an update of just
    // 0.001 removes the next character.
    t->update(0.03);
    EXPECT_EQ(t->text, "abcde");
    EXPECT_DOUBLE_EQ(t->_timer, 0.03) << "0.03 mod 0.05";
    t->update(0.001);
    EXPECT_EQ(t->text, "abcd") << "the remainder alone is already a step";
    run(t, 20, 0.03);
    EXPECT_EQ(t->text, "");
    EXPECT_EQ(calls, std::vector<std::string>{"erased"});
    EXPECT_FALSE(t->_erasing);
    EXPECT_EQ(t->_timer, 0);
}

TEST_F(PixTypeTextTest, PrefixStaysInFrontAndIsNeverErased) {
    auto t = typed("hi");
    t->prefix = "> ";
    t->start(0.25, false, false, std::nullopt, noting("done"));
    // 0.1 is less than one step, yet the prefix appears, since the shown text is rebuilt on each
    // update and not only when a character is due. The 0.1 stays in the timer, and two more
    // updates of 0.25 are enough for both letters.
    t->update(0.1);
    EXPECT_EQ(t->text, "> ");
    run(t, 2, 0.25);
    EXPECT_EQ(t->text, "> hi");
    EXPECT_EQ(calls, std::vector<std::string>{"done"});
    t->erase(0.25, false, std::nullopt, noting("erased"));
    // Two steps clear "hi"; the other two updates check that the prefix survives and the callback
    // does not run twice.
    run(t, 4, 0.25);
    EXPECT_EQ(t->text, "> ");
    EXPECT_EQ(calls, (std::vector<std::string>{"done", "erased"}));
}

TEST_F(PixTypeTextTest, AutoEraseWaitsThenErases) {
    auto t = typed("ab");
    t->waitTime = 0.5;
    t->eraseDelay = 0.25;
    t->eraseCallback = noting("erased");
    t->start(0.25, false, true, std::nullopt, noting("done"));
    // The second step completes the text, which runs the callback and loads the wait timer with
    // waitTime in the same update.
    run(t, 2, 0.25);
    EXPECT_TRUE(t->_waiting);
    EXPECT_EQ(t->_waitTimer, 0.5);
    t->paused = true;
    run(t, 10, 0.25);
    EXPECT_TRUE(t->_waiting) << "paused: the wait does not run";
    t->paused = false;
    // The first 0.25 leaves half of the wait. The second uses it up and also counts towards
    // erasing, and since eraseDelay is 0.25 too, "b" goes in that very frame.
    t->update(0.25);
    EXPECT_TRUE(t->_waiting);
    t->update(0.25);  // the wait runs out and the same frame's timer runs
    EXPECT_FALSE(t->_waiting);
    EXPECT_TRUE(t->_erasing);
    EXPECT_EQ(t->text, "a");
    run(t, 10, 0.25);
    EXPECT_EQ(t->text, "");
    EXPECT_EQ(calls, (std::vector<std::string>{"done", "erased"}));
}

TEST_F(PixTypeTextTest, AutoEraseWithoutWaitStartsErasingAtCompletion) {
    auto t = typed("ab");
    t->waitTime = 0;
    t->start(0.25, false, true);
    run(t, 2, 0.25);
    EXPECT_TRUE(t->_erasing);
    EXPECT_FALSE(t->_waiting);

    // An empty text with a prefix completes and finishes erasing in one frame.
    auto empty = typed("");
    empty->prefix = "$";
    // A negative wait counts as no wait, like 0 above.
    empty->waitTime = -1;
    empty->eraseCallback = noting("erased");
    empty->start(0.25, true, true, std::nullopt, noting("done"));
    // The text goes from "" to "$", and this change triggers completion. Erasing begins at once
    // with nothing to remove, so the second callback follows in the same update.
    empty->update(0.01);
    EXPECT_EQ(calls, (std::vector<std::string>{"done", "erased"}));
    EXPECT_FALSE(empty->_typing || empty->_erasing || empty->_waiting);

    // With no prefix and no cursor, it never completes.
    auto silent = typed("");
    silent->start(0.25, true, false, std::nullopt, noting("never"));
    // The shown text stays "" and so never changes, which leaves completion without a trigger. The
    // two entries counted below come from the earlier text.
    run(silent, 20, 0.25);
    EXPECT_EQ(calls.size(), 2u);
}

TEST_F(PixTypeTextTest, SkipInEveryPhase) {
    // Typing: the whole text in the same frame.
    auto t = typed("hello");
    t->start(0.25, false, false, std::nullopt, noting("done"));
    t->update(0.25);
    // The call itself only prepares the jump; the text and the callback follow in the next update,
    // even one of 0.01 that is too short for a step.
    t->skip();
    t->update(0.01);
    EXPECT_EQ(t->text, "hello");
    EXPECT_EQ(calls, std::vector<std::string>{"done"});

    // Waiting: cleared to the prefix, no erase callback, idle.
    t->prefix = "#";
    t->waitTime = 5;
    t->eraseCallback = noting("erased");
    // No completion callback is passed here, and the list still holds one "done" afterwards: the
    // callback of the earlier run is not used again.
    t->start(0.25, true, true);
    // Five steps type "hello" and enter the wait of 5 seconds, so the skip below lands in the
    // middle of it.
    run(t, 5, 0.25);
    ASSERT_TRUE(t->_waiting);
    t->skip();
    t->update(0.01);
    EXPECT_EQ(t->text, "#");
    EXPECT_FALSE(t->_typing || t->_erasing || t->_waiting);
    EXPECT_EQ(calls, std::vector<std::string>{"done"});

    // Erasing: cleared, and the erase callback follows in that frame.
    t->erase(0.25, true, std::nullopt, noting("erased"));
    t->update(0.01);
    t->skip();
    t->update(0.01);
    EXPECT_EQ(t->text, "#");
    EXPECT_EQ(calls, (std::vector<std::string>{"done", "erased"}));

    // Idle: nothing.
    t->skip();
    t->update(0.01);
    EXPECT_EQ(t->text, "#");
}

TEST_F(PixTypeTextTest, SkipKeysWorkEvenWhilePaused) {
    auto t = typed("a longer line");
    t->start(0.25, false, false, std::vector<int>{PixKey::SPACE}, noting("done"));
    EXPECT_EQ(t->skipKeys, std::vector<int>{PixKey::SPACE});
    t->paused = true;
    // The key test comes with the text paused, so the timer cannot be what reveals the characters.
    pressKey(PixKey::ENTER);
    t->update(0.01);
    EXPECT_EQ(t->text, "") << "not a skip key";
    releaseKey(PixKey::ENTER);
    pressKey(PixKey::SPACE);
    t->update(0.01);
    EXPECT_EQ(t->text, "a longer line");
    EXPECT_EQ(calls, std::vector<std::string>{"done"});
    // Only in the frame the key went down.
    t->start(0.25, true);
    EXPECT_EQ(t->skipKeys, std::vector<int>{PixKey::SPACE}) << "kept when none are given";
    // SPACE is still held down. Moving on one frame ends its "just pressed" state, and without
    // this call the restarted text would be skipped at once.
    frame();
    t->update(0.01);
    EXPECT_EQ(t->text, "");
}

TEST_F(PixTypeTextTest, PausedFreezesTheTimerButADueStepFires) {
    auto t = typed("abc");
    t->start(0.25);
    t->update(0.2);
    t->paused = true;
    run(t, 10, 0.2);
    EXPECT_EQ(t->text, "");
    EXPECT_DOUBLE_EQ(t->_timer, 0.2);
    // Pausing only stops time from being added. A timer set beyond the delay by hand is still
    // acted on, and 0.3 is worth one step of 0.25.
    t->_timer = 0.3;
    t->update(0.2);
    EXPECT_EQ(t->text, "a");
    // Starting lifts the pause, even when no argument is given.
    t->start();
    EXPECT_FALSE(t->paused);
}

TEST_F(PixTypeTextTest, CursorBlinksInTheSecondHalfAndNeverBeforeALineBreak) {
    auto t = typed("abcd");
    t->showCursor = true;
    // With 100 seconds per character no letter appears, so every change of the text comes from the
    // cursor.
    t->start(100);
    t->update(0.125);
    EXPECT_EQ(t->text, "");
    t->update(0.25);  // 0.375: second half
    EXPECT_EQ(t->text, "|");
    t->update(0.25);  // 0.625: past the cycle, shown once more, then reset
    EXPECT_EQ(t->text, "|");
    EXPECT_EQ(t->_cursorTimer, 0);
    t->update(0.125);
    EXPECT_EQ(t->text, "");

    // Only the first character of the cursor text.
    t->cursorCharacter = "_-";
    t->update(0.25);
    EXPECT_EQ(t->text, "_");

    auto broken = typed("ab\ncd");
    broken->showCursor = true;
    broken->start(0.25);
    // Two steps stop just before the line break, and the cursor timer stands at 0.5, inside the
    // visible half. The cursor is held back because the next character is the break.
    broken->update(0.5);
    EXPECT_EQ(broken->text, "ab");
    broken->paused = true;
    // The blink goes on while the text is paused: the timer passes the cycle and resets, then
    // reaches 0.25 and 0.5. The last value would show a cursor anywhere but before a line break.
    broken->update(0.125);
    EXPECT_EQ(broken->text, "ab") << "the next character is a line break";
    broken->update(0.25);
    broken->update(0.25);
    EXPECT_EQ(broken->text, "ab");
    broken->paused = false;
    // From 0, an update of 0.25 lands exactly on the half, which does not yet count as visible.
    // The break can therefore be checked without a cursor behind it.
    broken->_cursorTimer = 0;
    broken->update(0.25);
    EXPECT_EQ(broken->text, "ab\n");
    broken->_cursorTimer = 0.3;
    // An update of no time types nothing but still rebuilds the text, now with the cursor on the
    // new line.
    broken->update(0);
    EXPECT_EQ(broken->text, "ab\n|");
}

TEST_F(PixTypeTextTest, WrapPointsBecomeLineBreaksBeforeTyping) {
    const std::string line = "the quick brown fox jumps over the lazy dog again and again and again";
    auto t = typed(line, 80);
    // Lets the field lay out the whole line once to learn how many lines it needs. The count is
    // measured, not written down, so the test does not depend on the font's widths.
    const int lines = [&] {
        t->set_text(line);
        return t->textField->get_numLines();
    }();
    ASSERT_GT(lines, 2);
    // start() has to lay out the full text to find the wrap points, so a different text is put on
    // screen to show that it comes back afterwards.
    t->set_text("shown");
    t->start();
    EXPECT_EQ(t->text, "shown") << "the shown text is restored";
    EXPECT_EQ(std::count(t->_finalText.begin(), t->_finalText.end(), '\n'), lines - 1);
    EXPECT_GT(std::count(t->_finalText.begin(), t->_finalText.end(), ' '), 0) << "spaces inside lines stay";
    // Turning the breaks back into spaces must give the original line, which proves that each
    // break replaced a space and nothing was added or lost.
    std::string spaced = t->_finalText;
    std::replace(spaced.begin(), spaced.end(), '\n', ' ');
    EXPECT_EQ(spaced, line);
    t->set_text(t->_finalText);
    EXPECT_EQ(t->textField->get_numLines(), lines) << "the layout is unchanged";

    // Without word wrap no space is a wrap point.
    auto unwrapped = typed(line, 0);
    unwrapped->start();
    EXPECT_EQ(unwrapped->_finalText, line);

    // A space at index 0 stays, even when the field wraps there.
    auto leading = typed(" xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx", 30);
    leading->start();
    EXPECT_EQ(leading->_finalText[0], ' ');

    // Erasing inserts no breaks.
    auto erased = typed(line, 80);
    erased->erase(std::nullopt, true);
    EXPECT_EQ(erased->_finalText, line);
}

TEST_F(PixTypeTextTest, ResetTextAndMarkupGiveANewTextToType) {
    auto t = typed("old");
    t->start(0.25);
    // Two letters are on screen and the text is then paused, so the reset has text, length, typing
    // state and pause to clear.
    t->update(0.5);
    t->paused = true;
    t->resetText("new text");
    EXPECT_EQ(t->text, "");
    EXPECT_EQ(t->_finalText, "new text");
    EXPECT_EQ(t->_length, 0);
    EXPECT_FALSE(t->_typing || t->_erasing || t->_waiting || t->paused);

    auto red = std::make_shared<PixTextFormat>(PixColor(0xFFFF0000));
    // The markers are removed from the text and their range is kept as a format. The object
    // returns itself, so calls can be chained.
    auto result = t->applyMarkup("a %red% word", {std::make_shared<PixTextFormatMarkerPair>(red, "%")});
    EXPECT_EQ(result, t);
    EXPECT_EQ(t->_finalText, "a red word");
    EXPECT_EQ(t->text, "");
    EXPECT_EQ(t->_formatRanges.size(), 1u);
    t->start(0.25);
    // While typing, the text is for a time shorter than the red range; the range must survive
    // those partial texts.
    run(t, 5, 0.25);
    EXPECT_EQ(t->text, "a red");
    EXPECT_EQ(t->_formatRanges.size(), 1u);
}

TEST_F(PixTypeTextTest, StepSoundsFromTheListAndTheirStopAtCompletion) {
    auto a = tone(1000), b = tone(1000);
    auto t = typed("abcd");
    t->sounds = std::vector<std::shared_ptr<PixSound>>{a, b};
    t->start(0.25);
    t->update(0.25);
    // Unequal flags mean that exactly one of the two plays, whichever the random choice picked.
    EXPECT_TRUE(a->get_playing() != b->get_playing()) << "one of them per step";
    // Unless finishSounds, the others are stopped before the next one plays.
    for (int i = 0; i < 2; i++) {
        t->update(0.25);
        EXPECT_TRUE(a->get_playing() != b->get_playing());
    }
    // The fourth step shows the last character, so completion silences both tones although each
    // has most of its second left.
    t->update(0.25);
    EXPECT_FALSE(a->get_playing() || b->get_playing()) << "completion stops them all";

    // With finishSounds a playing sound goes on.
    auto only = tone(1000);
    auto u = typed("abc");
    u->sounds = std::vector<std::shared_ptr<PixSound>>{only};
    u->finishSounds = true;
    u->start(0.25);
    u->update(0.25);
    ASSERT_TRUE(only->get_playing());
    effectstest::EffectsTest::frame();
    // Moves playback 100 ms into the tone, so a restart by the next step could be told from a
    // sound that simply goes on.
    displaykit::Mixer::advance(static_cast<int>(displaykit::Mixer::msToFrames(100)));
    const auto channel = only->_channel;
    u->update(0.25);
    EXPECT_TRUE(only->get_playing());
    EXPECT_EQ(only->_channel, channel) << "not restarted";

    // Empty and null lists play nothing and do no harm.
    auto v = typed("ab");
    v->sounds = std::vector<std::shared_ptr<PixSound>>{};
    v->start(0.25);
    run(v, 3, 0.25);
    v->sounds.reset();
    v->start(0.25, true);
    run(v, 3, 0.25);
    EXPECT_EQ(v->text, "ab");
}

TEST_F(PixTypeTextTest, TheBuiltInClickIsDecodedAndPlayedPerStep) {
    auto click = std::make_shared<TypeSound>();
    EXPECT_TRUE(click->loaded());
    EXPECT_GE(click->get_length(), 45);
    EXPECT_LE(click->get_length(), 60);
    EXPECT_FALSE(TypeSound::resourceBytes(TypeSound::resourceName).empty());
    EXPECT_TRUE(TypeSound::resourceBytes("__ASSET__:nothing").empty());

    auto t = typed("abc");
    t->useDefaultSound = true;
    // The flag is set before start(), after which the click is present but silent; the first step
    // plays it.
    t->start(0.25);
    ASSERT_NE(t->_sound, nullptr);
    EXPECT_GT(t->_sound->get_length(), 0);
    EXPECT_FALSE(t->_sound->get_playing());
    t->update(0.25);
    EXPECT_TRUE(t->_sound->get_playing());
    run(t, 2, 0.25);
    EXPECT_FALSE(t->_sound->get_playing()) << "stopped at completion";

    // Damaged data leaves the kit sound empty and reports an error event.
    displaykit::Sound broken;
    // Five arbitrary bytes are no valid compressed sound. The load must end in exactly one event
    // and leave the object unloaded.
    int errors = 0;
    broken.addEventListener(displaykit::Sound::IO_ERROR, [&] { errors++; });
    displaykit::ByteArray junk(std::vector<uint8_t>{1, 2, 3, 4, 5});
    broken.loadCompressedDataFromByteArray(junk, junk.get_length());
    EXPECT_FALSE(broken.loaded());
    EXPECT_EQ(errors, 1);
}
