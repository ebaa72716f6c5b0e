// Buttons from layout nodes: a text-label or sprite-label button, its resize
// settings and parameters, the skin of every state from the node's "graphic"
// children (or a tab's images, or the kit's default skin), its label style
// and label offset.
#include <cmath>

#include "IPixUIButton.h"
#include "PixMake.h"
#include "PixNumber.h"
#include "PixStringUtil.h"
#include "PixTextAlign.h"
#include "PixTrace.h"
#include "PixTypedSpriteGroup.h"
#include "PixUI.h"
#include "PixUI9SliceSprite.h"
#include "PixUIAssets.h"
#include "PixUIButton.h"
#include "PixUISprite.h"
#include "PixUISpriteButton.h"
#include "PixUIText.h"
#include "PixUITypedButton.h"
#include "U.h"

namespace {

using XmlNode = PixUI::XmlNode;
using IntList = std::vector<int>;
using Slice = std::optional<IntList>;
using SliceList = std::vector<Slice>;
using AssetList = std::vector<std::string>;

// Names the layout source in trace messages; a node with no source name is reported as "layout".
std::string fileOf(const XmlNode& node) {
    std::string source = node.sourceName();
    return source.empty() ? "layout" : source;
}

// The state slot a graphic's name selects: 0 normal, 1 highlight, 2 pressed;
// -1 for a name outside the table ("all" included).
int slotOf(const std::string& name) {
    // An empty name counts as normal, so a single unnamed graphic fills slot 0 and loadSkin copies
    // it into the other states.
    if (name.empty() || name == "normal" || name == "up" || name == "inactive") return 0;
    if (name == "over" || name == "hover" || name == "highlight" || name == "hilight" || name == "active")
        return 1;
    if (name == "down" || name == "pressed" || name == "pushed") return 2;
    return -1;
}

// Takes the same words as PixUI::_loadTileRule; a word added to one has to be added to the other
// or buttons and panels will read layouts differently. An empty or unknown word means no tiling.
int tileOf(const std::string& word) {
    if (word == "h" || word == "horizontal") return PixUI9SliceSprite::TILE_H;
    if (word == "v" || word == "vertical") return PixUI9SliceSprite::TILE_V;
    if (word == "all" || word == "both" || word == "hv" || word == "vh" || word == "true")
        return PixUI9SliceSprite::TILE_BOTH;
    return PixUI9SliceSprite::TILE_NONE;
}

// A slice rescaled to the scaled image it belongs to; none stays none.
Slice scaledSlice(PixUI& ui, Slice slice, const XmlNode& child, const std::string& image) {
    // The slice was passed by value, so the rescaling edits this copy and the caller's own slice
    // keeps its unscaled numbers.
    if (slice) ui.load9SliceSprite_scaleSub(*slice, child, image, "image");
    return slice;
}

// The shift is subtracted from the offset already there: an offset of 3 with dx 5 becomes -2. A
// null sprite, or one without an offset, is left alone, so callers need not test their labels
// first.
void moveOffset(const std::shared_ptr<PixSprite>& sprite, int dx, int dy) {
    if (sprite && sprite->offset) sprite->offset->set(sprite->offset->x - dx, sprite->offset->y - dy);
}

// The state skins: graphic children, a tab's images, or the kit's default skin.
template <class T>
void loadSkin(PixUI& ui, PixUITypedButton<T>& button, const XmlNode& data, int W, int H, double ratio,
              bool isToggle, const std::string& loadCode) {
    std::vector<XmlNode> graphics = data.elements("graphic");
    // Each side falls back on its own when it is zero or negative: W 120 with H 0 gives a default
    // skin of 120 by 20.
    auto defaultSkin = [&] {
        button.loadGraphicSlice9(std::nullopt, W > 0 ? W : 80, H > 0 ? H : 20, std::nullopt, 0, ratio, isToggle);
    };
    // Only the first graphic's "blank" is looked at, and when it is true the remaining graphics
    // are not read at all.
    if (!graphics.empty() && U::xml_bool(graphics[0], "blank", false)) {
        // The toggle flag goes along, so a blank toggle button still toggles.
        button.loadGraphicSlice9(AssetList{"", "", ""}, W, H, std::nullopt, 0, ratio, isToggle);
        return;
    }
    if (graphics.empty()) {
        if (loadCode != "tab_menu") {
            defaultSkin();
            return;
        }
        // The first three entries are the untoggled states and the last three the toggled ones, so
        // a tab shows the back image until it is selected. Within each half, normal, highlight and
        // pressed look the same.
        AssetList images{PixUIAssets::IMG_TAB_BACK, PixUIAssets::IMG_TAB_BACK, PixUIAssets::IMG_TAB_BACK,
                         PixUIAssets::IMG_TAB,      PixUIAssets::IMG_TAB,      PixUIAssets::IMG_TAB};
        SliceList slices(6, PixStringUtil::toIntArray(PixUIAssets::SLICE9_TAB));
        button.loadGraphicSlice9(images, W, H, slices, 0, ratio, isToggle);
        return;
    }

    // Slots 0 to 2 hold normal, highlight and pressed, and slots 3 to 5 the same states while
    // toggled. Plain buttons have just the first three.
    const size_t slots = isToggle ? 6 : 3;
    AssetList images(slots, "");
    SliceList slices(slots, std::nullopt);
    const XmlNode& first = graphics[0];
    // The frame size and the frame list describe the whole button, so they are read from the first
    // graphic only.
    int srcW = U::xml_i(first, "src_w", 0);
    int srcH = U::xml_i(first, "src_h", 0);
    std::optional<IntList> frames;
    if (std::string text = U::xml_str(first, "frames", true); !text.empty()) {
        // An entry that is not a number becomes frame 0 instead of being dropped, so later entries
        // keep their positions: "4,x,2" gives 4, 0, 2.
        frames.emplace();
        for (const std::string& entry : PixStringUtil::split(text, ','))
            frames->push_back(U::parseIntText(entry).value_or(0));
    }
    int tile = 0;
    for (const XmlNode& child : graphics) {
        const std::string name = U::xml_name(child);
        std::string image = U::xml_str(child, "image");
        // An image the asset lookup refuses (a mod's layout may name one
        // outside the game's assets) is reported and left out of its slot.
        if (!image.empty())
            if (std::optional<std::string> why = PixUI::_imageRefusal(U::gfx(image))) {
                ui._assetRefused(*why);
                // With the name cleared, a refused image is treated like a missing one: a state's
                // slot can still be filled from another state, and an "all" graphic falls back to
                // the default skin.
                image.clear();
            }
        const Slice slice = PixStringUtil::toIntArray(U::xml_str(child, "slice9"));
        // There is one tile rule for the whole button. Each graphic overwrites it, so the word of
        // the last graphic is the one handed over.
        tile = tileOf(U::xml_str(child, "tile", true));
        const bool toggled = isToggle && U::xml_bool(child, "toggle", false);
        const std::string path = U::gfx(image);
        if (name == "all") {
            if (image.empty()) {
                PIX_TRACE("PixUI._loadButton(): " + fileOf(data) +
                          ": a graphic \"all\" needs an \"image\"; the button takes the default skin");
                defaultSkin();
                return;
            }
            // The number of frames stacked in the strip. With a "src_h" it is measured from the
            // unscaled image: 80 high with src_h 20 gives 4. Without one, or when the bitmap is
            // not found, it stays at 3, or 6 for a toggle button.
            int n = isToggle ? 6 : 3;
            if (srcH != 0)
                if (auto bitmap = U::getBmp(path)) n = PixNumber::toInt(bitmap->get_height() / double(srcH));
            // One strip now serves all states, so both lists shrink to a single entry and anything
            // earlier graphics put in them is dropped.
            images = AssetList{ui.loadScaledSrc(child, "image", "scale_src", 1, n)};
            slices = SliceList{scaledSlice(ui, slice, child, images[0])};
            // Scaling changes the frame size, so it is measured again: a scaled strip 120 high
            // with 3 frames gives srcH 40. The test on n prevents a division by zero, which a
            // src_h much larger than the image would cause; srcW and srcH then keep the node's
            // values.
            if (auto bitmap = U::getBmp(images[0]); bitmap && n != 0) {
                srcW = bitmap->get_width();
                srcH = PixNumber::toInt(bitmap->get_height() / double(n));
            }
        } else if (int slot = slotOf(name); slot >= 0) {
            // A toggled graphic lands three slots further on, so a toggled "down" goes to 2 + 3 =
            // 5. Names that slotOf does not know never get here and change no slot.
            const size_t at = size_t(slot + (toggled ? 3 : 0));
            // An earlier "all" graphic may have cut the lists to one entry, so they grow again
            // before the slot is written.
            if (images.size() <= at) images.resize(at + 1, "");
            if (slices.size() <= at) slices.resize(at + 1, std::nullopt);
            // A graphic without an image leaves the slot's image as it was, which lets a child
            // supply only a slice.
            if (!image.empty()) images[at] = ui.loadScaledSrc(child, "image", "scale_src");
            slices[at] = scaledSlice(ui, slice, child, images[at]);
        }
        // Gaps are filled after every graphic, so the order of the children matters. Normal A
        // followed by over B gives A, B, A, because pressed was already filled with A; over B
        // followed by normal A gives A, B, B. The size test skips the single strip of an "all"
        // graphic.
        if (!images[0].empty() && images.size() >= 3) {
            if (images[1].empty()) images[1] = images[0];
            if (images[2].empty()) images[2] = images[1];
            // A toggled state without its own image borrows from the same state untoggled, which
            // the lines above have already filled.
            if (images.size() == 6) {
                if (images[3].empty()) images[3] = images[0];
                if (images[4].empty()) images[4] = images[1];
                if (images[5].empty()) images[5] = images[2];
            }
        }
    }
    button.loadGraphicSlice9(images, W, H, slices, tile, ratio, isToggle, srcW, srcH, frames);
}

// Everything after the button is made: resize settings, params, skin, label
// style and offset, the toggled label and the layout's clean-up keys.
template <class T>
void finishButton(PixUI& ui, PixUITypedButton<T>& button, const XmlNode& data, bool attachParams,
                  bool isToggle, const std::string& loadCode, double ratio, const PixPoint::Ptr& resizePoint,
                  bool resizeLabel, const Dynamic& params, int W, int H) {
    // Does the part that both button kinds share: resize settings, parameters and skin. Label
    // style, offsets, the toggled label and the clean-up keys are left to _loadButton once this
    // returns.
    button.resize_ratio = ratio;
    button.resize_point = resizePoint;
    button.autoResizeLabel = resizeLabel;
    // When attachParams is false, as the drop-down menu passes it, the button gets no parameters
    // from here.
    if (attachParams) button.set_params(params);
    loadSkin(ui, button, data, W, H, ratio, isToggle, loadCode);
}

}  // namespace

// Returns one of two types: a PixUISpriteButton when a "sprite" child loads, otherwise a
// PixUIButton with a text label. Callers that need one of them cast the result and must expect
// null.
std::shared_ptr<IPixUIButton> PixUI::_loadButton(XmlNode data, bool attachParams, bool isToggle,
                                                 const std::string& loadCode) {
    const int color = _loadColor(data);
    const double ratio = U::xml_f(data, "resize_ratio", -1);
    PixPoint::Ptr resizePoint = _loadCompass(data, "resize_point");
    const bool resizeLabel = U::xml_bool(data, "resize_label", false);
    std::string label = U::xml_str(data, "label");

    std::shared_ptr<PixUISprite> sprite, toggleSprite;
    for (const XmlNode& child : data.elements("sprite")) {
        auto loaded = std::dynamic_pointer_cast<PixUISprite>(_loadThing("sprite", child));
        // When several children compete for a role, the last one wins. On a button that does not
        // toggle, a child marked "toggle" is taken as the ordinary label sprite.
        if (isToggle && U::xml_bool(child, "toggle", false))
            toggleSprite = loaded;
        else
            sprite = loaded;
    }

    const std::string context = U::xml_str(data, "context", true, std::string("ui"));
    const std::string code = U::xml_str(data, "code", true);
    // The label is resolved before anything tests it, so the checks for an empty label below see
    // the final text and not the layout's key.
    label = getText(label, context, true, code);
    // A missing size stays 0 here; only the default skin replaces it with a size of its own.
    const int W = PixNumber::toInt(_loadWidth(data, 0, "width"));
    const int H = PixNumber::toInt(_loadHeight(data, 0, "height"));
    // The skin is one strip of three state frames, six with the toggled ones.
    _boundBitmap(W, double(H) * (isToggle ? 6 : 3));
    const Dynamic params = getParams(data);
    // A "text" child means the node styles its label itself; this decides between formatButtonText
    // and the built-in treatment below.
    const bool hasText = static_cast<bool>(data.firstElement("text"));

    int dx = 0, dy = 0;
    // For each axis "text_x" or "text_y" wins over "label_x" or "label_y", and with neither the
    // shift stays 0. Both button kinds call this only after their label has been styled.
    auto offsets = [&] {
        if (data.hasAttribute("text_x"))
            dx = PixNumber::toInt(_loadWidth(data, 0, "text_x"));
        else if (data.hasAttribute("label_x"))
            dx = PixNumber::toInt(_loadWidth(data, 0, "label_x"));
        if (data.hasAttribute("text_y"))
            dy = PixNumber::toInt(_loadHeight(data, 0, "text_y"));
        else if (data.hasAttribute("label_y"))
            dy = PixNumber::toInt(_loadHeight(data, 0, "label_y"));
    };

    if (sprite) {
        PixUISpriteButton::Ptr button;
        if (label.empty()) {
            button = make<PixUISpriteButton>(0, 0, sprite);
        } else {
            // A sprite and a text together become one group that acts as the button's label. The
            // size, grey colour and centring set here are a starting style that a "text" child can
            // replace later.
            auto text = make<PixUIText>(0, 0, 80, label, 8);
            text->setFormat(std::nullopt, 8, 0x333333, PixTextAlign::CENTER);
            auto group = make<PixSpriteGroup>(0, 0);
            group->add(sprite);
            group->add(text);
            button = make<PixUISpriteButton>(0, 0, group);
        }
        finishButton(*this, *button, data, attachParams, isToggle, loadCode, ratio, resizePoint, resizeLabel,
                     params, W, H);
        // Centring comes before the shift, because moveOffset works relative to whatever offset
        // the label already has.
        button->autoCenterLabel();
        if (!label.empty() && hasText) formatButtonText(data, button);
        offsets();
        // In a group only the first text member is shifted, so the sprite beside it keeps its
        // place.
        if (auto group = std::dynamic_pointer_cast<PixSpriteGroup>(button->label)) {
            if (group->_sprites)
                for (const auto& member : *group->_sprites)
                    if (auto text = std::dynamic_pointer_cast<PixUIText>(member)) {
                        moveOffset(text, dx, dy);
                        break;
                    }
        } else {
            // Without a group the sprite itself is the label. The toggled sprite gets the same
            // shift, so the label does not jump when the button toggles.
            moveOffset(button->label, dx, dy);
            moveOffset(toggleSprite, dx, dy);
        }
        if (toggleSprite) button->set_toggle_label(toggleSprite);
        if (button->_assetsToCleanup)
            for (const std::string& key : *button->_assetsToCleanup) addToCleanup(key);
        return button;
    }

    auto button = make<PixUIButton>(0, 0, label, nullptr, !data.firstElement("graphic"), false,
                                    PixColor::fromInt(color));
    // Set before the skin loads. The image keys the button collects are handed to the layout's own
    // clean-up list at the end instead.
    button->_autoCleanup = false;
    finishButton(*this, *button, data, attachParams, isToggle, loadCode, ratio, resizePoint, resizeLabel,
                 params, W, H);
    // Three cases: a styled label follows its "text" child, an unstyled tab gets white text in all
    // six states, and any other label is centred. The offsets below apply to all three.
    if (hasText) {
        formatButtonText(data, button);
    } else if (loadCode == "tab_menu") {
        button->up_color = button->down_color = button->over_color = 0xffffff;
        button->up_toggle_color = button->down_toggle_color = button->over_toggle_color = 0xffffff;
    } else {
        button->autoCenterLabel();
    }
    offsets();
    moveOffset(button->label, dx, dy);
    if (button->_assetsToCleanup)
        for (const std::string& key : *button->_assetsToCleanup) addToCleanup(key);
    return button;
}
