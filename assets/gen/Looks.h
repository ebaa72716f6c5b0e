// The look of every character key, shared by the character atlases, the
// health icons, the story-menu figures and the dialogue portraits.
#pragma once
#include <string>

#include "Puppet.h"

namespace gen {

// The main figure of a key; for two-figure keys ("duo-frost", "ghoul") the first.
Look lookFor(const std::string& key);
// The second figure of two-figure keys.
Look secondLook(const std::string& key);
Look scaledLook(const Look& l, double k);
bool isPixelKey(const std::string& key);

}  // namespace gen
