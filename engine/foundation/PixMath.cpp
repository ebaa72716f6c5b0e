#include "PixMath.h"

#include "PixError.h"

int PixMath::wrap(int value, int min, int max) {
    int range = PixNumber::add(PixNumber::sub(max, min), 1);
    if (value < min) {
        double steps = static_cast<double>(PixNumber::sub(min, value)) / range + 1;
        value = PixNumber::add(value, PixNumber::mul(PixNumber::toInt(steps), range));
    }
    if (range == 0) throw PixError("Mod by 0 Error.");
    // 64-bit remainder: INT_MIN % -1 would overflow in 32 bits.
    int64_t rem = static_cast<int64_t>(PixNumber::sub(value, min)) % range;
    return PixNumber::add(min, static_cast<int>(rem));
}

int PixMath::getDecimals(double n) {
    std::string text = PixNumber::toString(n);
    auto dot = text.find('.');
    if (dot == std::string::npos) return 0;
    auto next = text.find('.', dot + 1);
    return static_cast<int>((next == std::string::npos ? text.size() : next) - dot - 1);
}
