// A replay record of one key: its code and its input state (1 pressed,
// 2 just pressed), as the keyboard's record and playback exchange them.
#pragma once
#include "PixReflectable.h"

class CodeValuePair : public PixReflectable {
    PIX_CLASS(CodeValuePair)
public:
    int code = 0;
    int value = 0;

    CodeValuePair() = default;
    CodeValuePair(int code, int value) : code(code), value(value) {}
    void init(int Code = 0, int Value = 0) {
        code = Code;
        value = Value;
    }
};
