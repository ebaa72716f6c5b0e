// Which border a text draws behind its glyphs: none, a drop shadow, an outline
// of eight copies per ring, or a faster outline of four diagonal copies.
#pragma once
#include <optional>
#include <string>

enum class PixTextBorderStyle { NONE, SHADOW, OUTLINE, OUTLINE_FAST };

// "PixTextBorderStyle.SHADOW"
std::string toString(PixTextBorderStyle style);
// The case's own name: "NONE", "SHADOW", "OUTLINE" or "OUTLINE_FAST".
std::string pixTextBorderStyleName(PixTextBorderStyle style);
// The case of that name ("NONE", "SHADOW", "OUTLINE", "OUTLINE_FAST"), or none.
std::optional<PixTextBorderStyle> pixTextBorderStyleByName(const std::string& name);
