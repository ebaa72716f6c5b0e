/*
 * Turns a bar style into a dynamic record and back. Writing adds a key only for a field that holds
 * a value, and reading checks the type under each key, so a mistyped entry leaves its field unset
 * rather than failing. Both directions spell out the same nine keys, so a new field has to be
 * added to both.
 */
#include "PixUIBarStyle.h"

namespace {
Dynamic colorList(const std::vector<PixColor>& colors) {
    Dynamic out = Dynamic::array();
    // Colours go out as signed 32-bit numbers: 0xFF000000 is stored as -16777216.
    for (PixColor c : colors) out.push(Dynamic(static_cast<int>(static_cast<uint32_t>(c))));
    return out;
}
std::optional<PixColor> colorOf(const Dynamic& r, const char* key) {
    Dynamic v = r.get(key);
    if (!v.isNumber()) return std::nullopt;
    // The int64 step matters for negative numbers: -16777216 wraps to 0xFF000000, as 4278190080
    // does, while casting a negative double straight to unsigned is undefined.
    return PixColor(static_cast<uint32_t>(static_cast<int64_t>(v.asFloat())));
}
std::optional<std::vector<PixColor>> colorsOf(const Dynamic& r, const char* key) {
    Dynamic v = r.get(key);
    // An empty array gives a present but empty list, which is not the same as an unset one.
    if (!v.isArray()) return std::nullopt;
    std::vector<PixColor> out;
    for (size_t i = 0; i < v.size(); i++) out.push_back(PixColor(static_cast<uint32_t>(static_cast<int64_t>(v.at(i).asFloat()))));
    return out;
}
std::optional<int> intOf(const Dynamic& r, const char* key) {
    Dynamic v = r.get(key);
    return v.isNumber() ? std::optional<int>(v.asInt()) : std::nullopt;
}
std::optional<std::string> textOf(const Dynamic& r, const char* key) {
    Dynamic v = r.get(key);
    return v.isString() ? std::optional<std::string>(v.str()) : std::nullopt;
}
}  // namespace

Dynamic PixUIBarStyle::toRecord() const {
    Dynamic r = Dynamic::record();
    auto color = [&](const char* key, const std::optional<PixColor>& c) {
        if (c) r.set(key, Dynamic(static_cast<int>(static_cast<uint32_t>(*c))));
    };
    color("borderColor", borderColor);
    color("emptyColor", emptyColor);
    color("filledColor", filledColor);
    if (filledColors) r.set("filledColors", colorList(*filledColors));
    if (emptyColors) r.set("emptyColors", colorList(*emptyColors));
    if (chunkSize) r.set("chunkSize", Dynamic(*chunkSize));
    if (gradRotation) r.set("gradRotation", Dynamic(*gradRotation));
    if (emptyImgSrc) r.set("emptyImgSrc", Dynamic(*emptyImgSrc));
    if (filledImgSrc) r.set("filledImgSrc", Dynamic(*filledImgSrc));
    return r;
}

PixUIBarStyle::Ptr PixUIBarStyle::fromRecord(const Dynamic& r) {
    // Null means there was no style at all; an empty record still gives a style, with its fields
    // unset.
    if (!r.isRecord()) return nullptr;
    auto s = std::make_shared<PixUIBarStyle>();
    s->borderColor = colorOf(r, "borderColor");
    s->emptyColor = colorOf(r, "emptyColor");
    s->filledColor = colorOf(r, "filledColor");
    s->filledColors = colorsOf(r, "filledColors");
    s->emptyColors = colorsOf(r, "emptyColors");
    s->chunkSize = intOf(r, "chunkSize");
    s->gradRotation = intOf(r, "gradRotation");
    s->emptyImgSrc = textOf(r, "emptyImgSrc");
    s->filledImgSrc = textOf(r, "filledImgSrc");
    return s;
}
