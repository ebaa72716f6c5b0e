/*
 * Turns atlas descriptions in five formats into named frames on a graphic. Each public reader
 * hands a parsing lambda to readAtlas, which fetches the graphic, returns the borderless atlas it
 * may already have, and otherwise runs the lambda on a new, empty collection. The lambdas reduce
 * each picture to a region in the bitmap, an untrimmed size, an offset and an angle, and pass
 * these to addAtlasFrame. Errors thrown while parsing travel back through readAtlas, which undoes
 * the unfinished collection. addBorder later derives a collection with a wider border from one
 * already read, using the same findFrame lookup.
 */
#include "PixAtlasFrames.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "BitmapFrontEnd.h"
#include "PixClass.h"
#include "PixError.h"
#include "PixFrame.h"
#include "PixG.h"
#include "PixGraphic.h"
#include "PixMake.h"
#include "PixMath.h"
#include "PixNumber.h"
#include "PixPoint.h"
#include "PixRect.h"
#include "PixStringUtil.h"
#include "displaykit/display/Assets.h"
#include "windowkit/XmlDocument.h"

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
    // The kept range is [b, e). For a text of nothing but white space b runs up to e, the second
    // loop does not start and the result is empty.
    size_t b = 0, e = s.size();
    while (b < e && isWhite(s[b])) b++;
    while (e > b && isWhite(s[e - 1])) e--;
    return s.substr(b, e - b);
}

// The text between two positions, each clamped into the string and the two
// exchanged when the first is past the second (a position of -1 stands for a
// separator that is not there).
std::string slice(const std::string& s, long start, long end) {
    const long n = static_cast<long>(s.size());
    start = std::clamp(start, 0L, n);
    end = std::clamp(end, 0L, n);
    if (start > end) std::swap(start, end);
    return s.substr(static_cast<size_t>(start), static_cast<size_t>(end - start));
}

long indexOf(const std::string& s, char c) {
    auto at = s.find(c);
    // The -1 is useful to callers: getDimensions adds 1 to it, so a missing separator makes the
    // slice start at position 0.
    return at == std::string::npos ? -1 : static_cast<long>(at);
}

// An integer as frame names hold them: 0 where the text has no number.
int readInt(const std::string& text) { return PixNumber::parseInt(text).value_or(0); }
// Tells a real 0 from text without a number, which readInt folds together; the WHOLE check of the
// packer reader depends on the difference.
bool startsWithNumber(const std::string& text) { return PixNumber::parseInt(text).has_value(); }

// Where char is signed, the bytes of non-ASCII UTF-8 letters are negative; the c >= 0 test keeps
// them from counting as control characters. A tab is let through.
bool isControl(char c) { return (c >= 0 && c < ' ' && c != '\t') || c == 0x7F; }

constexpr const char* kByteOrderMark = "\xEF\xBB\xBF";

// A description and, when it named a text asset, that asset's id (for messages).
struct DescriptionText {
    std::string text;
    std::string source;
};

DescriptionText descriptionText(const std::string& description) {
    // The asset lookup comes first, so a text that equals an existing asset id is read as that
    // asset. For a literal text the source stays empty, and rootElement then leaves the id out of
    // its message.
    if (displaykit::Assets::exists(description))
        return {displaykit::Assets::getText(description), description};
    return {description, ""};
}

// The first element of an XML description; a description without any
// element cannot be an atlas.
windowkit::XmlElement rootElement(const windowkit::XmlDocument& document, const DescriptionText& text) {
    auto root = document.firstElement();
    if (!root) {
        std::string message = "Atlas description";
        if (!text.source.empty()) message += " \"" + text.source + "\"";
        throw PixError(message + " holds no XML element");
    }
    return root;
}

// A graphic's cached atlas, or a new one filled by the reader. A reader that
// throws leaves nothing behind on the graphic: its partial collection is taken
// off and destroyed before the error goes on.
template <class Reader>
PixAtlasFrames::Ptr readAtlas(const PixGraphicSource& source, bool hasDescription, Reader&& read) {
    // The graphic is fetched before the description is considered, so a call without a description
    // still returns an atlas that the graphic already has.
    auto graphic = PixG::bitmap->add(source, false);
    if (!graphic) return nullptr;
    if (auto found = PixAtlasFrames::findFrame(graphic)) return found;
    if (!hasDescription) return nullptr;
    // From here on a failure has something to undo, which is why the reading below sits in a try
    // block.
    auto atlas = make<PixAtlasFrames>(graphic);
    try {
        read(atlas);
    } catch (...) {
        auto& list = graphic->getFramesCollections(PixFrameCollectionType::ATLAS);
        // Removal goes by pointer identity, so atlas collections of the same graphic with other
        // borders stay in the list.
        list.erase(
            std::remove(list.begin(), list.end(), std::static_pointer_cast<PixFramesCollection>(atlas)),
            list.end());
        // The collection leaves the list before it is destroyed, so findFrame cannot come upon a
        // destroyed atlas. The bare throw then passes on the same exception with its type
        // unchanged.
        atlas->destroy();
        throw;
    }
    return atlas;
}
}  // namespace

void PixAtlasFrames::init(const std::shared_ptr<PixGraphic>& Parent,
                          const std::shared_ptr<PixPoint>& Border) {
    // The ATLAS type is fixed here because findFrame and the clean-up in readAtlas look in the
    // graphic's list of that type.
    PixFramesCollection::init(Parent, PixFrameCollectionType::ATLAS, Border);
}

PixAtlasFrames::Ptr PixAtlasFrames::findFrame(const std::shared_ptr<PixGraphic>& graphic,
                                              const std::shared_ptr<PixPoint>& border) {
    if (!graphic) return nullptr;
    // The coordinates are copied before putWeak gives the point up; the search below must use the
    // copies and not read border again.
    double bx = border ? border->x : 0, by = border ? border->y : 0;
    if (border) border->putWeak();
    for (const auto& collection : graphic->getFramesCollections(PixFrameCollectionType::ATLAS)) {
        auto atlas = std::dynamic_pointer_cast<PixAtlasFrames>(collection);
        // Borders are compared by value through PixMath::equal, not by point identity. A
        // collection of another class or without a border point is passed over.
        if (atlas && atlas->border && PixMath::equal(atlas->border->x, bx) &&
            PixMath::equal(atlas->border->y, by))
            return atlas;
    }
    return nullptr;
}

PixAtlasFrames::Ptr PixAtlasFrames::fromSparrow(const PixGraphicSource& source,
                                                const Description& description) {
    // readAtlas does not call the lambda without a description, so dereferencing the optional
    // inside it is valid.
    return readAtlas(source, description.has_value(), [&](const Ptr& atlas) {
        auto text = descriptionText(*description);
        auto document = windowkit::XmlDocument::parse(text.text, text.source);
        auto root = rootElement(document, text);
        for (const auto& texture : root.elements("SubTexture")) {
            auto required = [&](const char* attribute) {
                auto value = texture.attribute(attribute);
                if (!value) throw PixError(texture.name() + " is missing attribute " + attribute);
                return *value;
            };
            // A missing attribute is an empty optional, which compares unequal to the text and so
            // counts as false, as do "True" and "1".
            auto isTrue = [&](const char* attribute) { return texture.attribute(attribute) == "true"; };

            std::string name = required("name");
            double x = PixNumber::parseFloat(required("x"));
            double y = PixNumber::parseFloat(required("y"));
            double width = PixNumber::parseFloat(required("width"));
            double height = PixNumber::parseFloat(required("height"));
            // frameX alone decides whether the picture is trimmed. Once it is there, the other
            // three trim attributes are required too and a missing one throws.
            const bool trimmed = texture.hasAttribute("frameX");
            const bool rotated = isTrue("rotated");
            const bool flipX = isTrue("flipX");
            const bool flipY = isTrue("flipY");

            auto region = PixRect::get(x, y, width, height);
            double trimX = 0, trimY = 0, trimW = width, trimH = height;
            if (trimmed) {
                trimX = readInt(required("frameX"));
                trimY = readInt(required("frameY"));
                trimW = readInt(required("frameWidth"));
                trimH = readInt(required("frameHeight"));
            }
            // The trim position is stored with the opposite sign: frameX="-3" means that 3 empty
            // columns were cut from the left, and gives an offset of 3.
            auto offset = PixPoint::get(-trimX, -trimY);
            // Width and height are those of the area in the bitmap, so a turned picture without
            // trim data has its sides exchanged: 20 x 50 in the bitmap gives a source size of 50 x
            // 20. Trim sizes are used as written.
            auto sourceSize =
                rotated && !trimmed ? PixPoint::get(height, width) : PixPoint::get(trimW, trimH);
            atlas->addAtlasFrame(region, sourceSize, offset, name, rotated ? -90 : 0, flipX, flipY);
        }
    });
}

PixAtlasFrames::Ptr PixAtlasFrames::fromSpriteSheetPacker(const PixGraphicSource& source,
                                                          const Description& description, PackerLines lines) {
    return readAtlas(source, description.has_value(), [&](const Ptr& atlas) {
        std::string text = descriptionText(*description).text;
        // A byte order mark an editor saved is no part of the first name.
        if (text.rfind(kByteOrderMark, 0) == 0) text.erase(0, std::strlen(kByteOrderMark));
        // Trimming has to follow the removal of the mark: its bytes are not white space, so blanks
        // behind it would otherwise stay.
        text = trim(text);
        const bool whole = lines == PackerLines::WHOLE;
        // Checked before the split, so an empty text is reported as such and not as a bad first
        // line.
        if (whole && text.empty()) throw PixError("it holds no picture");
        const auto all = PixStringUtil::split(text, '\n');
        for (size_t i = 0; i < all.size(); ++i) {
            // The line is cut at every "=", so a name cannot contain one. "hero_0 = 0 0 32 48"
            // gives the name "hero_0" and the fields 0, 0, 32 and 48. Trimming the pieces also
            // removes the carriage return of a Windows line end.
            auto pieces = PixStringUtil::split(all[i], '=');
            std::string name = trim(pieces[0]);
            std::vector<std::string> fields =
                pieces.size() > 1 ? PixStringUtil::split(trim(pieces[1]), ' ') : std::vector<std::string>{};
            // Read whole: a name without control characters, an "=", and four
            // fields that each start with a number; what follows them is not read.
            if (whole && (name.empty() || std::any_of(name.begin(), name.end(), isControl) || fields.size() < 4 ||
                          !std::all_of(fields.begin(), fields.begin() + 4, startsWithNumber)))
                throw PixError("line " + std::to_string(i + 1) + " is not \"name = x y width height\"");
            // With WHOLE four fields are certain by now; the fallback to 0 serves short lines read
            // with ANY.
            auto field = [&](size_t f) { return f < fields.size() ? readInt(fields[f]) : 0; };
            int x = field(0), y = field(1), w = field(2), h = field(3);
            atlas->addAtlasFrame(PixRect::get(x, y, w, h), PixPoint::get(w, h), PixPoint::get(0, 0), name);
        }
    });
}

PixAtlasFrames::Ptr PixAtlasFrames::fromTexturePackerJson(const PixGraphicSource& source,
                                                          const Dynamic& description) {
    return readAtlas(source, !description.isNull(), [&](const Ptr& atlas) {
        Dynamic data = description.isString() ? Dynamic::parseJson(descriptionText(description.str()).text)
                                              : description;
        Dynamic frames = data.get("frames");
        // When "frames" is neither an array nor a record, no picture is added and the atlas stays
        // empty.
        if (frames.isArray()) {
            for (size_t i = 0; i < frames.size(); i++) {
                Dynamic picture = frames.at(i);
                texturePackerHelper(picture.get("filename").str(), picture, atlas);
            }
        } else if (frames.isRecord()) {
            for (const auto& name : frames.keys()) texturePackerHelper(name, frames.get(name), atlas);
        }
    });
}

void PixAtlasFrames::texturePackerHelper(const std::string& name, const Dynamic& frameData,
                                         const std::shared_ptr<PixAtlasFrames>& frames) {
    const bool rotated = frameData.get("rotated").asBool();
    Dynamic sourceSize = frameData.get("sourceSize");
    Dynamic spriteSourceSize = frameData.get("spriteSourceSize");
    Dynamic frame = frameData.get("frame");
    auto size = PixPoint::get(sourceSize.get("w").asFloat(), sourceSize.get("h").asFloat());
    auto offset = PixPoint::get(spriteSourceSize.get("x").asFloat(), spriteSourceSize.get("y").asFloat());
    double x = frame.get("x").asFloat(), y = frame.get("y").asFloat();
    double w = frame.get("w").asFloat(), h = frame.get("h").asFloat();
    // The record gives the size of the upright picture, while a turned one lies on its side in the
    // bitmap: w 30 and h 10 occupy a region 10 wide and 30 high.
    auto region = rotated ? PixRect::get(x, y, h, w) : PixRect::get(x, y, w, h);
    frames->addAtlasFrame(region, size, offset, name, rotated ? -90 : 0);
}

PixAtlasFrames::Ptr PixAtlasFrames::fromTexturePackerXml(const PixGraphicSource& source,
                                                         const Description& description) {
    return readAtlas(source, description.has_value(), [&](const Ptr& atlas) {
        auto text = descriptionText(*description);
        auto document = windowkit::XmlDocument::parse(text.text, text.source);
        auto root = rootElement(document, text);
        for (const auto& sprite : root.elements()) {
            // Unlike in fromSparrow, a missing attribute does not throw here: it becomes an empty
            // text, which readInt turns into 0.
            auto number = [&](const char* attribute) {
                return readInt(sprite.attribute(attribute).value_or(""));
            };
            std::optional<std::string> name = sprite.attribute("n");
            // Either offset attribute marks the picture as trimmed; the size then comes from oW
            // and oH, and one of them that is missing counts as 0.
            const bool trimmed = sprite.hasAttribute("oX") || sprite.hasAttribute("oY");
            const bool rotated = sprite.attribute("r") == "y";
            int x = number("x"), y = number("y"), w = number("w"), h = number("h");
            auto region = PixRect::get(x, y, w, h);
            auto offset = trimmed ? PixPoint::get(number("oX"), number("oY")) : PixPoint::get(0, 0);
            auto size = trimmed ? PixPoint::get(number("oW"), number("oH")) : PixPoint::get(w, h);
            atlas->addAtlasFrame(region, size, offset, name, rotated ? -90 : 0);
        }
    });
}

PixAtlasFrames::Ptr PixAtlasFrames::fromLibGdx(const PixGraphicSource& source,
                                               const Description& description) {
    return readAtlas(source, description.has_value(), [&](const Ptr& atlas) {
        auto lines = PixStringUtil::split(trim(descriptionText(*description).text), '\n');
        // The header length hangs on the fourth line: with "repeat:" there it is four lines,
        // otherwise five. The trim above makes sure that counting starts at the first line with
        // text.
        const size_t header = lines.size() > 3 && lines[3].find("repeat:") != std::string::npos ? 4 : 5;
        if (lines.size() <= header) return;
        lines.erase(lines.begin(), lines.begin() + static_cast<long>(header));
        // Integer division drops an incomplete last block: 16 lines give two pictures and the
        // remaining two lines are ignored.
        const size_t count = lines.size() / 7;
        // One list serves all getDimensions calls, so each pair must be copied out before the next
        // call overwrites it.
        std::vector<int> dimensions{0, 0};
        for (size_t i = 0; i < count; i++) {
            const size_t at = i * 7;
            const std::string& name = lines[at];
            const bool rotated = lines[at + 1].find("true") != std::string::npos;
            getDimensions(lines[at + 2], dimensions);
            int x = dimensions[0], y = dimensions[1];
            getDimensions(lines[at + 3], dimensions);
            int w = dimensions[0], h = dimensions[1];
            getDimensions(lines[at + 4], dimensions);
            int sourceW = dimensions[0], sourceH = dimensions[1];
            getDimensions(lines[at + 5], dimensions);
            int ox = dimensions[0], oy = dimensions[1];

            auto region = rotated ? PixRect::get(x, y, h, w) : PixRect::get(x, y, w, h);
            // The format counts the vertical offset from the bottom.
            auto offset = PixPoint::get(ox, sourceH - oy - h);
            atlas->addAtlasFrame(region, PixPoint::get(sourceW, sourceH), offset, name, rotated ? 90 : 0);
        }
    });
}

std::vector<int>& PixAtlasFrames::getDimensions(const std::string& line, std::vector<int>& list) {
    // A short list is grown so that both writes are in range; a longer one keeps its further
    // elements untouched.
    if (list.size() < 2) list.resize(2, 0);
    const long colon = indexOf(line, ':');
    const long comma = indexOf(line, ',');
    // For "size:32,48" the colon is at 4 and the comma at 7, so the slices are [5, 7) and [8, 10),
    // giving 32 and 48.
    list[0] = readInt(slice(line, colon + 1, comma));
    list[1] = readInt(slice(line, comma + 1, static_cast<long>(line.size())));
    return list;
}

std::shared_ptr<PixFramesCollection> PixAtlasFrames::addBorder(const std::shared_ptr<PixPoint>& extra) {
    // Borders add up: a collection with border 1, 1 asked for 2, 2 more is looked up and made
    // under 3, 3, while each frame is given only the extra 2, 2.
    auto combined = PixPoint::get(border->x + extra->x, border->y + extra->y);
    if (auto found = findFrame(get_parent(), combined)) {
        // On a hit the point made for the lookup is given back; on a miss it goes to the new
        // collection as its border, so it must not be put there.
        combined->put();
        return found;
    }
    auto atlas = make<PixAtlasFrames>(get_parent(), combined);
    for (size_t i = 0; i < frames.size(); i++) atlas->pushFrame(frames[i]->setBorderTo(extra));
    return atlas;
}
