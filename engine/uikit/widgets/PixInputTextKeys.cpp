// The text box's keyboard side: the key table, insertion and deletion, the
// maximum length, the character filters and forced case.
#include <algorithm>
#include <exception>

#include "PixError.h"
#include "PixInputText.h"
#include "PixNumber.h"
#include "PixRegex.h"
#include "PixTrace.h"
#include "PixUnicodeUtil.h"
#include "U.h"
#include "displaykit/events/KeyboardEvent.h"
#include "displaykit/text/TextField.h"

namespace {
bool validFilterMode(int mode) {
    return mode >= PixInputText::NO_FILTER && mode <= PixInputText::CUSTOM_FILTER;
}

std::string unknownMode(int mode) {
    return "PixInputText: Unknown filterMode (" + std::to_string(mode) + ")";
}

// The text without the code point at `index` (unchanged when there is none).
std::string withoutCharAt(const std::string& text, int index) {
    if (index < 0 || index >= PixUnicodeUtil::uLength(text)) return text;
    const size_t from = PixUnicodeUtil::byteOffset(text, index);
    const size_t to = PixUnicodeUtil::byteOffset(text, index + 1);
    return text.substr(0, from) + text.substr(to);
}
}  // namespace

void PixInputText::onKeyDown(displaykit::KeyboardEvent& event) {
    if (!hasFocus) return;
    // A key must never throw out of the stage's dispatch: the failure is reported and the key dropped.
    try {
        handleKey(static_cast<int>(event.keyCode), static_cast<int>(event.charCode));
    } catch (const std::exception& e) {
        PIX_TRACE(std::string(e.what()));
    }
}

void PixInputText::handleKey(int keyCode, int charCode) {
    const int length = textLength();
    switch (keyCode) {
        case 16:   // Shift
        case 17:   // Control
        case 220:  // backslash: its characters are never typed
        case 27:   // Escape
            return;
        case 37:
            if (caretIndex > 0) moveCaret(caretIndex - 1);
            return;
        case 39:
            if (caretIndex < length) moveCaret(caretIndex + 1);
            return;
        case 35:
            moveCaret(length);
            return;
        case 36:
            moveCaret(0);
            return;
        case 8:
            if (caretIndex > 0) {
                // A caret left past the end (the text was rewritten shorter) deletes from the end.
                if (caretIndex > length) caretIndex = length;
                set_caretIndex(caretIndex - 1);
                removeCharAt(caretIndex, BACKSPACE_ACTION);
            }
            return;
        case 46:
            if (!text.empty() && caretIndex >= 0 && caretIndex < length)
                removeCharAt(caretIndex, DELETE_ACTION);
            return;
        case 13:
            onChange(ENTER_ACTION);
            return;
        default:
            typeChar(charCode);
    }
}

void PixInputText::moveCaret(int index) {
    set_caretIndex(index);
    set_text(text);
}

void PixInputText::removeCharAt(int index, const std::string& action) {
    set_text(withoutCharAt(text, index));
    onChange(action);
}

void PixInputText::typeChar(int charCode) {
    if (charCode <= 0) return;
    std::string typed;
    PixUnicodeUtil::append(typed, charCode);
    const std::string t = filter(typed);
    if (t.empty()) return;
    const int length = textLength();
    if (maxLength > 0 && length + PixUnicodeUtil::uLength(t) > maxLength) return;
    // An index outside the text (none, or past a shortened text) types at the end.
    if (caretIndex < 0 || caretIndex > length) caretIndex = length;
    set_text(insertSubstring(text, t, caretIndex));
    set_caretIndex(caretIndex + 1);
    onChange(INPUT_ACTION);
}

std::string PixInputText::filter(const std::string& value) {
    std::string out = value;
    if (forceCase == UPPER_CASE)
        out = U::strCase(out, "u");
    else if (forceCase == LOWER_CASE)
        out = U::strCase(out, "l");
    switch (filterMode) {
        case NO_FILTER:
            return out;
        case ONLY_ALPHA:
            return PixRegex("[^a-zA-Z]*", "g").replace(out, "");
        case ONLY_NUMERIC:
            return PixRegex("[^0-9]*", "g").replace(out, "");
        case ONLY_ALPHANUMERIC:
            return PixRegex("[^a-zA-Z0-9]*", "g").replace(out, "");
        case CUSTOM_FILTER:
            // Without a pattern there is nothing to remove.
            return customFilterPattern ? customFilterPattern->replace(out, "") : out;
        default:
            throw PixError(unknownMode(filterMode));
    }
}

int PixInputText::set_filterMode(int value) {
    // Refused before it is stored: a stored unknown mode would fail every later key.
    if (!validFilterMode(value)) throw PixError(unknownMode(value));
    filterMode = value;
    set_text(filter(text));
    return filterMode;
}

int PixInputText::set_forceCase(int value) {
    forceCase = value;
    set_text(filter(text));
    return forceCase;
}

PixRegex::Ptr PixInputText::set_customFilterPattern(const PixRegex::Ptr& value) {
    customFilterPattern = value;
    filterMode = CUSTOM_FILTER;
    set_text(filter(text));
    return customFilterPattern;
}

int PixInputText::set_maxLength(int value) {
    maxLength = value;
    if (value > 0 && textLength() > value) set_text(PixUnicodeUtil::uSub(text, 0, value));
    return maxLength;
}
