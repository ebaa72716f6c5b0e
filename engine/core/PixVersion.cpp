/*
 * Builds the version's display text and its reflected class record. The three numbers belong to
 * each instance, while sha is one string shared by them all.
 */
#include "PixVersion.h"

#include "PixClass.h"

std::string PixVersion::sha = "";

const PixClass& PixVersion::staticClass() {
    static const PixClass& cls = PixClass::define<PixVersion>("pix.system.PixVersion")
                                     .field("major", &PixVersion::major)
                                     .field("minor", &PixVersion::minor)
                                     .field("patch", &PixVersion::patch)
                                     .staticField("sha", &PixVersion::sha)
                                     .method("toString", &PixVersion::toString)
                                     .build();
    return cls;
}
PIX_REGISTER_CLASS(PixVersion)

std::string PixVersion::toString() const {
    std::string text =
        "Gridmotor " + std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(patch);
    // substr stops at the end of a shorter sha, so "1a2b3c4d5e" gives "@1a2b3c4" and "1a2" gives
    // "@1a2".
    if (!sha.empty()) text += "@" + sha.substr(0, 7);
    return text;
}
