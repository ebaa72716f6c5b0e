/*
 * Combines and compares text formats member by member, where an unset member counts as a value of
 * its own. merge and intersect run one small helper over the same 17 members that operator==
 * compares, so a new member has to be added to all three or it is silently left out.
 */
#include "displaykit/text/TextFormat.h"

namespace displaykit {

namespace {

// An unset source leaves the target alone, so merging can set or replace a member but never clear
// it: size 12 merged with an unset size stays 12.
template <typename T>
void take(std::optional<T>& into, const std::optional<T>& from) {
    if (from) into = from;
}

// Two unset optionals compare equal, and unset differs from a set 0 or false. Once reset, a member
// stays unset through further intersections, so folding a span's formats into the first one gives
// the same members in any order.
template <typename T>
void keepEqual(std::optional<T>& into, const std::optional<T>& other) {
    if (into != other) into.reset();
}

}  // namespace

void TextFormat::merge(const TextFormat& o) {
    take(font, o.font);
    take(size, o.size);
    take(color, o.color);
    take(bold, o.bold);
    take(italic, o.italic);
    take(underline, o.underline);
    take(url, o.url);
    take(target, o.target);
    take(align, o.align);
    take(leftMargin, o.leftMargin);
    take(rightMargin, o.rightMargin);
    take(indent, o.indent);
    take(leading, o.leading);
    take(letterSpacing, o.letterSpacing);
    take(kerning, o.kerning);
    take(blockIndent, o.blockIndent);
    take(bullet, o.bullet);
}

void TextFormat::intersect(const TextFormat& o) {
    keepEqual(font, o.font);
    keepEqual(size, o.size);
    keepEqual(color, o.color);
    keepEqual(bold, o.bold);
    keepEqual(italic, o.italic);
    keepEqual(underline, o.underline);
    keepEqual(url, o.url);
    keepEqual(target, o.target);
    keepEqual(align, o.align);
    keepEqual(leftMargin, o.leftMargin);
    keepEqual(rightMargin, o.rightMargin);
    keepEqual(indent, o.indent);
    keepEqual(leading, o.leading);
    keepEqual(letterSpacing, o.letterSpacing);
    keepEqual(kerning, o.kerning);
    keepEqual(blockIndent, o.blockIndent);
    keepEqual(bullet, o.bullet);
}

bool TextFormat::operator==(const TextFormat& o) const {
    return font == o.font && size == o.size && color == o.color && bold == o.bold && italic == o.italic &&
           underline == o.underline && url == o.url && target == o.target && align == o.align &&
           leftMargin == o.leftMargin && rightMargin == o.rightMargin && indent == o.indent &&
           leading == o.leading && letterSpacing == o.letterSpacing && kerning == o.kerning &&
           blockIndent == o.blockIndent && bullet == o.bullet;
}

}  // namespace displaykit
