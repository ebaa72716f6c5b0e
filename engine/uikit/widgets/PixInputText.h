// The editable text box: an engine text that takes the keyboard once clicked
// into, with an optional background and border and a blinking caret that it
// draws itself. It measures one boundary per character from its text field to
// turn clicks into character indexes, place the caret and scroll the caret into
// view. Keys arrive straight from the kit's stage "keyDown" (charCode is the
// typed character); every edit ends in onChange, which calls `callback`.
// Character indexes and lengths count code points.
//
// Made with make<PixInputText>(x, y, fieldWidth, text, size, textColor,
// backgroundColor, embeddedFont).
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Dynamic.h"
#include "PixCallback.h"
#include "PixColor.h"
#include "PixRect.h"
#include "PixRegex.h"
#include "PixText.h"
#include "displaykit/events/EventDispatcher.h"

class PixTimer;
namespace displaykit {
class Event;
class KeyboardEvent;
class Rectangle;
class Stage;
}  // namespace displaykit

class PixInputText : public PixText {
    PIX_CLASS(PixInputText)
public:
    using Ptr = std::shared_ptr<PixInputText>;
    using ChangeCallback = PixCallback<void(const std::string&, const std::string&)>;
    using FocusCallback = PixCallback<void()>;

    static constexpr int NO_FILTER = 0;
    static constexpr int ONLY_ALPHA = 1;
    static constexpr int ONLY_NUMERIC = 2;
    static constexpr int ONLY_ALPHANUMERIC = 3;
    static constexpr int CUSTOM_FILTER = 4;
    static constexpr int ALL_CASES = 0;
    static constexpr int UPPER_CASE = 1;
    static constexpr int LOWER_CASE = 2;
    static inline const std::string BACKSPACE_ACTION = "backspace";
    static inline const std::string DELETE_ACTION = "delete";
    static inline const std::string ENTER_ACTION = "enter";
    static inline const std::string INPUT_ACTION = "input";

    struct ScrollBounds {
        int left = 0, right = 0;
    };

    // What CUSTOM_FILTER removes (the matches), under the pattern's own flags.
    PixRegex::Ptr customFilterPattern;
    ChangeCallback callback;
    bool background = false;
    PixColor caretColor = 0xFF000000;
    int caretWidth = 1;
    Dynamic params;
    bool hasFocus = false;
    // The character before which the caret stands; -1 for no valid position.
    int caretIndex = 0;
    FocusCallback focusGained;
    FocusCallback focusLost;
    int forceCase = ALL_CASES;
    // 0 means no limit.
    int maxLength = 0;
    int lines = 1;
    int filterMode = NO_FILTER;
    PixColor fieldBorderColor = 0xFF000000;
    int fieldBorderThickness = 1;
    PixColor backgroundColor = 0xFFFFFFFF;
    std::shared_ptr<PixSprite> backgroundSprite;
    std::shared_ptr<PixTimer> _caretTimer;
    std::shared_ptr<PixSprite> caret;
    std::shared_ptr<PixSprite> fieldBorderSprite;
    ScrollBounds _scrollBoundIndeces;
    // One per character, in the text field's coordinates; pooled rectangles.
    std::optional<std::vector<PixRect::Ptr>> _charBoundaries;
    int lastScroll = 0;

    PixInputText();
    ~PixInputText() override;
    void init(double X = 0, double Y = 0, int Width = 150,
              const std::optional<std::string>& Text = std::nullopt, int TextSize = 8,
              PixColor TextColor = 0xFF000000, PixColor BackgroundColor = 0xFFFFFFFF,
              bool EmbeddedFont = true);

    // --- Overrides.
    void destroy() override;
    void update(double elapsed) override;
    void draw() override;
    double set_x(double value) override;
    double set_y(double value) override;
    void calcFrame(bool runOnCpu = false) override;
    std::string set_text(const std::string& value) override;
    int set_size(int value) override;

    // --- Own virtual operation: reports an edit.
    virtual void onChange(const std::string& action);
    // Set by destroy: a box destroyed by one of its callbacks reports nothing more.
    bool _destroyed = false;

    // --- Characters and caret.
    // The character index under the mouse pointer.
    int getCaretIndex();
    // The index at a point relative to the box's top-left corner (y unused).
    int getCharIndexAtPoint(double X, double Y);
    // A copy of a character's boundary (the last one for an index past the end), or null.
    std::shared_ptr<displaykit::Rectangle> getCharBoundaries(int charIndex);
    void prepareCharBoundaries(int numChars);
    // Scrolls the text field so that the caret's character is in view.
    void onSetTextCheck();
    // The base with the insertion before code point `index` (clamped to the text).
    static std::string insertSubstring(const std::string& base, const std::string& insert, int index);
    std::string getAlignStr();
    void toggleCaret(const std::shared_ptr<PixTimer>& timer);
    void drawSprite(const std::shared_ptr<PixSprite>& sprite);

    // --- Keys and filters.
    void onKeyDown(displaykit::KeyboardEvent& event);
    // The text after forced case and the filter mode; throws PixError for an unknown mode.
    std::string filter(const std::string& text);

    // --- Accessors; each returns what it stored.
    int set_caretIndex(int value);
    bool set_hasFocus(bool value);
    int set_lines(int value);
    PixColor set_caretColor(PixColor value);
    int set_caretWidth(int value);
    PixColor set_backgroundColor(PixColor value);
    PixColor set_fieldBorderColor(PixColor value);
    int set_fieldBorderThickness(int value);
    Dynamic set_params(const Dynamic& value);
    int set_filterMode(int value);
    int set_forceCase(int value);
    PixRegex::Ptr set_customFilterPattern(const PixRegex::Ptr& value);
    int set_maxLength(int value);
    bool get_passwordMode() const;
    bool set_passwordMode(bool value);

    // The text's length in code points.
    int textLength() const;

private:
    std::weak_ptr<displaykit::Stage> _stage;
    displaykit::ListenerToken _keyToken = 0;
    bool _keyListening = false;

    // The key table of the box, run only while it has focus.
    void handleKey(int keyCode, int charCode);
    void moveCaret(int index);
    void removeCharAt(int index, const std::string& action);
    void typeChar(int charCode);
    void cancelCaretTimer();
    int fieldScrollH() const;
};
