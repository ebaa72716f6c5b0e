// The three statuses of every button; PixButton shows them as its statics.
#pragma once

struct PixButtonStatus {
    static constexpr int NORMAL = 0;
    static constexpr int HIGHLIGHT = 1;
    static constexpr int PRESSED = 2;
};
