// Names and ordinals of the engine's closed enumerations (enum class with
// ordinals in declaration order). An enumeration makes its names known with
// PIX_ENUM_INFO next to its declaration:
//
//   enum class PixAxes { X, Y, XY };
//   PIX_ENUM_INFO(PixAxes, "pix.util.PixAxes", "X", "Y", "XY")
//
// and then pixEnumName(PixAxes::XY) is "XY", pixEnumOrdinal(PixAxes::Y) is 1,
// pixEnumFromName<PixAxes>("X") is PixAxes::X and PixEnumInfo<PixAxes>::name
// the dotted enumeration name.
#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>

template <class E>
struct PixEnumInfo;

#define PIX_ENUM_INFO(E, dotted, ...)                      \
    template <>                                            \
    struct PixEnumInfo<E> {                                \
        static constexpr const char* name = dotted;        \
        static constexpr std::array cases = {__VA_ARGS__}; \
    };

template <class E>
int pixEnumOrdinal(E e) {
    return static_cast<int>(e);
}

template <class E>
std::string pixEnumName(E e) {
    auto i = static_cast<size_t>(e);
    return i < PixEnumInfo<E>::cases.size() ? PixEnumInfo<E>::cases[i] : std::to_string(static_cast<int>(e));
}

template <class E>
std::optional<E> pixEnumFromName(std::string_view name) {
    for (size_t i = 0; i < PixEnumInfo<E>::cases.size(); i++)
        if (name == PixEnumInfo<E>::cases[i]) return static_cast<E>(i);
    return std::nullopt;
}
