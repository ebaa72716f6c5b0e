/*
 * Prints a name-label pair for debugging and orders pairs by either field, with both sort
 * functions sharing one helper.
 */
#include "StrNameLabel.h"

#include "LabelValuePair.h"
#include "PixStringUtil.h"

std::string StrNameLabel::toString() const {
    return PixStringUtil::getDebugString(
        {LabelValuePair::weak("name", Dynamic(name)), LabelValuePair::weak("label", Dynamic(label))});
}

namespace {
int order(const std::string& a, const std::string& b) {
    // std::string compares unsigned character codes, shorter prefix first.
    const int c = a.compare(b);
    // compare() promises only the sign of its result, so it is folded to exactly -1, 0 or 1.
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}
}  // namespace

int StrNameLabel::sortByName(const StrNameLabel& a, const StrNameLabel& b) { return order(a.name, b.name); }

int StrNameLabel::sortByLabel(const StrNameLabel& a, const StrNameLabel& b) {
    return order(a.label, b.label);
}
