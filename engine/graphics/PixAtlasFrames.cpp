#include "PixAtlasFrames.h"

#include <vector>

#include "BitmapFrontEnd.h"
#include "PixClass.h"
#include "PixFrame.h"
#include "PixG.h"
#include "PixGraphic.h"
#include "PixMake.h"
#include "PixMath.h"
#include "PixNumber.h"
#include "PixPoint.h"
#include "PixRect.h"
#include "displaykit/Assets.h"

const PixClass& PixAtlasFrames::staticClass() {
    static const PixClass& cls = PixClass::define<PixAtlasFrames>("pix.graphics.frames.PixAtlasFrames")
                                     .extends<PixFramesCollection>()
                                     .build();
    return cls;
}
PIX_REGISTER_CLASS(PixAtlasFrames)

namespace {
bool isWhite(char c) { return c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r' || c == ' '; }

std::string trim(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && isWhite(s[b])) b++;
    while (e > b && isWhite(s[e - 1])) e--;
    return s.substr(b, e - b);
}

std::vector<std::string> split(const std::string& s, char sep) {
    std::vector<std::string> out;
    size_t start = 0;
    for (size_t i = 0; i <= s.size(); i++) {
        if (i == s.size() || s[i] == sep) {
            out.push_back(s.substr(start, i - start));
            start = i + 1;
        }
    }
    return out;
}

// The description text: the text of the asset it names, when it names one.
std::string descriptionText(const std::string& description) {
    if (displaykit::Assets::exists(description)) return displaykit::Assets::getText(description);
    return description;
}
}  // namespace

void PixAtlasFrames::init(const std::shared_ptr<PixGraphic>& Parent,
                          const std::shared_ptr<PixPoint>& Border) {
    PixFramesCollection::init(Parent, PixFrameCollectionType::ATLAS, Border);
}

PixAtlasFrames::Ptr PixAtlasFrames::findFrame(const std::shared_ptr<PixGraphic>& graphic,
                                              const std::shared_ptr<PixPoint>& border) {
    double bx = border ? border->x : 0, by = border ? border->y : 0;
    for (const auto& collection : graphic->getFramesCollections(PixFrameCollectionType::ATLAS)) {
        auto atlas = std::dynamic_pointer_cast<PixAtlasFrames>(collection);
        if (atlas && atlas->border && PixMath::equal(atlas->border->x, bx) &&
            PixMath::equal(atlas->border->y, by))
            return atlas;
    }
    return nullptr;
}

PixAtlasFrames::Ptr PixAtlasFrames::fromSpriteSheetPacker(const PixGraphicSource& source,
                                                          const std::optional<std::string>& description) {
    auto graphic = PixG::bitmap->add(source, false);
    if (!graphic) return nullptr;
    if (auto found = findFrame(graphic)) return found;
    if (!description) return nullptr;

    auto atlas = make<PixAtlasFrames>(graphic);
    std::string text = trim(descriptionText(*description));
    for (const auto& line : split(text, '\n')) {
        auto pieces = split(line, '=');
        std::string name = trim(pieces[0]);
        std::vector<std::string> fields =
            pieces.size() > 1 ? split(trim(pieces[1]), ' ') : std::vector<std::string>{};
        auto field = [&](size_t i) {
            return i < fields.size() ? PixNumber::parseInt(fields[i]).value_or(0) : 0;
        };
        int x = field(0), y = field(1), w = field(2), h = field(3);
        atlas->addAtlasFrame(PixRect::get(x, y, w, h), PixPoint::get(w, h), PixPoint::get(0, 0), name);
    }
    return atlas;
}

std::shared_ptr<PixFramesCollection> PixAtlasFrames::addBorder(const std::shared_ptr<PixPoint>& extra) {
    auto combined = PixPoint::get(border->x + extra->x, border->y + extra->y);
    if (auto found = findFrame(get_parent(), combined)) {
        combined->put();
        return found;
    }
    auto atlas = make<PixAtlasFrames>(get_parent(), combined);
    for (size_t i = 0; i < frames.size(); i++) atlas->pushFrame(frames[i]->setBorderTo(extra));
    return atlas;
}
