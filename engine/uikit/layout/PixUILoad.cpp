// Loading a layout document: the passes over the root's children (screen
// region, injects, includes, point size, definitions, defaults, variables,
// modes, groups), the element pass that builds and files each widget, and
// the post-load pass that sizes, places and stacks them again once every
// widget exists.
#include <algorithm>
#include <cmath>
#include <iterator>

#include "BitmapFrontEnd.h"
#include "IPixUIButton.h"
#include "IResizable.h"
#include "PixG.h"
#include "PixGraphic.h"
#include "PixMake.h"
#include "PixNumber.h"
#include "PixPoint.h"
#include "PixSprite.h"
#include "PixStringUtil.h"
#include "PixTrace.h"
#include "PixUI.h"
#include "PixUI9SliceSprite.h"
#include "PixUIBar.h"
#include "PixUICheckBox.h"
#include "PixUIDropDownMenu.h"
#include "PixUINumericStepper.h"
#include "PixUIRadioGroup.h"
#include "PixUITabMenu.h"
#include "PixUIInputText.h"
#include "PixUILine.h"
#include "PixUIText.h"
#include "PixUITileTest.h"
#include "PixUILoadError.h"
#include "PixUIRegion.h"
#include "U.h"
#include "displaykit/bitmap/BitmapData.h"
#include "displaykit/KitError.h"

namespace {

// The cast to unsigned char matters: std::tolower is undefined for negative values, which a plain
// char can hold for bytes above 127.
std::string lower(std::string s) {
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// "<kind name="...">" for messages.
std::string describe(const PixUI::XmlNode& node) {
    // A null node or the document node has no element name to print, so messages fall back to a
    // general phrase.
    if (!node || !node.isElement()) return "the document";
    std::string out = "<" + node.name();
    if (auto name = node.attribute("name"))
        out += " name=\"" + *name + "\"";
    else if (auto id = node.attribute("id"))
        out += " id=\"" + *id + "\"";
    return out + ">";
}

// A node that carries no source name still needs something in front of the colon in error
// messages.
std::string fileOf(const PixUI::XmlNode& node) {
    std::string source = node.sourceName();
    return source.empty() ? "layout" : source;
}

// Nested layouts load in time proportional to their size (sprite groups pass
// a point setting on to each member once); the limit only bounds the depth of
// the load's recursion.
constexpr int kMaxNesting = 40;

}  // namespace

// Builds the layout in passes whose order matters: injects are spliced in first so every later
// pass sees their elements, definitions and defaults are indexed before any widget is resolved,
// and groups exist before the widgets that name them. A null document leaves fresh, empty indexes
// and goes straight to _onFinishLoad, without the post-load pass.
void PixUI::load(XmlNode data) {
    _group_index.emplace();
    _asset_index.emplace();
    _tag_index.emplace();
    _definition_index.emplace();
    _mode_index.emplace();
    // Unlike the other indexes this one survives a reload, so variables set before the call are
    // still there when load_if conditions are tested.
    if (!_variable_index) _variable_index.emplace();
    if (!data) {
        _onFinishLoad();
        return;
    }
    // Duplicates are refused within one load only; a reload may inject the same files again.
    _injected.clear();
    _modeOrder.clear();
    _loadingElement = XmlNode();
    try {
        int depth = 0;
        // Counts the enclosing layouts: 0 for the outermost one. A depth of 40 still loads and 41
        // throws, which also stops a layout that nests itself.
        for (Ptr up = _superIndexUI.lock(); up; up = up->_superIndexUI.lock()) depth++;
        if (depth > kMaxNesting)
            throw PixUILoadError(fileOf(data) + ": " + describe(data) + ": layouts nested deeper than " +
                                 std::to_string(kMaxNesting) + " levels");
        // Only the outermost layout gets the "screen" region, sized to the game. This runs before
        // the injects, so a screen_override that comes from an injected file is not seen here.
        if (!_superIndexUI.lock()) {
            WidgetPtr screen = make<PixUIRegion>(0, 0, PixG::width, PixG::height);
            screen->name = std::string("screen");
            addAsset(screen, "screen");
            if (XmlNode override_ = data.firstElement("screen_override"); override_ && _loadTest(override_)) {
                _loadPosition(override_, screen);
                screen->set_width(_loadWidth(override_, PixG::width));
                screen->set_height(_loadHeight(override_, PixG::height));
            }
        }
        _data = data;
        _injectAll(data);
        // Includes come before the document's own definitions and defaults, so a default written
        // in the document replaces an included one of the same name.
        _includeAll(data);
        if (data.firstElement("point_size")) _loadPointSize(data);

        for (XmlNode definition : data.elements("definition")) {
            if (!_loadTest(definition)) continue;
            std::string name = U::xml_name(definition);
            // These prefixes mark the keys of defaults and includes in the same index. A
            // definition with either text anywhere in its name is passed over, so it cannot land
            // on one of those keys.
            if (name.find("default:") != std::string::npos || name.find("include:") != std::string::npos)
                continue;
            U::unparentXML(definition);
            _definition_index->set(name, definition);
        }
        for (XmlNode default_ : data.elements("default")) {
            if (!_loadTest(default_)) continue;
            std::string name = U::xml_name(default_);
            U::unparentXML(default_);
            // The name of a default is the element name it serves: <default name="text"> is stored
            // as "default:text", the key _loadThingGetInfo looks up for each <text>.
            _definition_index->set("default:" + name, default_);
        }
        // Variables are stored one at a time in document order. The definitions and defaults above
        // were tested before this loop, so their conditions do not see the values set here.
        for (const XmlNode& variable : data.elements("variable")) {
            if (!_loadTest(variable)) continue;
            std::string name = U::xml_name(variable);
            if (!name.empty()) _variable_index->set(name, U::xml_str(variable, "value"));
        }
        for (XmlNode mode : data.elements("mode")) {
            std::string name = U::xml_name(mode);
            if (!_loadTest(mode)) {
                // A mode whose test fails keeps its place in the order but is not stored in the
                // index, so this node is not what getMode returns for the name.
                _modeOrder.emplace_back(name, mode);
                continue;
            }
            XmlNode resolved = applyNodeConditionals(mode);
            // applyNodeConditionals hands back the same node when there is nothing to apply, and a
            // changed copy otherwise. In the second case the copy is indexed and the written
            // element has to be taken out of the document separately.
            if (resolved == mode)
                U::unparentXML(resolved);
            else
                mode.remove();
            _mode_index->set(name, resolved);
            _modeOrder.emplace_back(name, resolved);
        }
        // All groups are made and added before any element is built, so an element can name a
        // group written further down in the document.
        for (const XmlNode& groupNode : data.elements("group")) {
            if (!_loadTest(groupNode)) continue;
            std::string custom = U::xml_str(groupNode, "custom");
            PixUIGroup::Ptr group;
            if (std::shared_ptr<IEventGetter> owner = _ptr.lock(); owner && !custom.empty())
                group =
                    owner->getRequest("ui_get_group:", Dynamic(sharedAs<PixUI>()), Dynamic(custom), Dynamic())
                        .as<PixUIGroup>();
            // Used when there is no owner, no custom name, or no group in the owner's answer.
            if (!group) group = make<PixUIGroup>(0, 0);
            std::string name = U::xml_name(groupNode);
            group->name = name;
            _group_index->set(name, group);
            add(group);
        }

        for (const XmlNode& element : data.elements()) _loadSub(element);
        // Cleared before the post-load pass, so that an error raised there is not blamed on the
        // last element built.
        _loadingElement = XmlNode();
        _postLoad(data);
    } catch (const PixUILoadError&) {
        // This error already names its file and element, perhaps those of a nested layout;
        // wrapping it again would put a second location in front.
        throw;
    } catch (const std::exception& e) {
        // Other exceptions get the location added here, in the form: file, then the element being
        // built if there is one, then the original message.
        std::string where = fileOf(data) + ": ";
        if (_loadingElement) where += describe(_loadingElement) + ": ";
        _loadingElement = XmlNode();
        throw PixUILoadError(where + e.what());
    }
}

// Replaces each inject element with copies of the children of the file it names. The search
// restarts from the first inject on every turn, so injects that arrive inside an injected file are
// handled too.
void PixUI::_injectAll(XmlNode data) {
    while (XmlNode inject = data.firstElement("inject")) {
        std::string name = U::xml_name(inject);
        // The position has to be read while the element is still in the tree.
        int position = inject.childIndex();
        // The element goes whatever happens to its file, so the loop ends.
        inject.remove();
        // Without this check a file that injects itself, or two files that inject each other,
        // would keep the loop going forever.
        if (std::find(_injected.begin(), _injected.end(), name) != _injected.end()) {
            PIX_TRACE("PixUI.load(): \"" + name + "\" is already injected into " + fileOf(data) +
                      ", skipped");
            continue;
        }
        // Recorded before the file is read, so a file that can't be read is tried once per load.
        _injected.push_back(name);
        XmlNode root = U::xml(name, "xml");
        if (!root) {
            PIX_TRACE("PixUI.load(): can't inject \"" + name + "\" into " + fileOf(data) + ", skipped");
            continue;
        }
        // The position moves on with each copy to keep the file's order: an inject at index 2 with
        // three elements puts them at 2, 3 and 4, ahead of what followed the inject.
        for (const XmlNode& child : root.elements()) data.insertCopy(child, position++);
    }
}

// Takes definitions, defaults and the point size from each included file and ignores the rest,
// including any further include elements in it. A file that gives no root is passed over silently.
void PixUI::_includeAll(XmlNode data) {
    for (const XmlNode& include : data.elements("include")) {
        XmlNode root = U::xml(U::xml_name(include));
        if (!root) continue;
        for (XmlNode definition : root.elements("definition")) {
            std::string name = U::xml_name(definition);
            U::unparentXML(definition);
            // No condition is tested here. A load_if inside the definition is merged into each
            // element that uses it and is tested there by _loadThingGetInfo.
            _definition_index->set("include:" + name, definition);
        }
        if (root.firstElement("point_size")) _loadPointSize(root);
        for (XmlNode default_ : root.elements("default")) {
            if (!_loadTest(default_)) continue;
            std::string name = U::xml_name(default_);
            U::unparentXML(default_);
            _definition_index->set("default:" + name, default_);
        }
    }
}

// Builds one element, then files, groups and places it. Only _loadThing works on the data merged
// with defaults and definitions; the name, group, tags, tooltip, global attributes and position
// are taken from the element as written.
void PixUI::_loadSub(XmlNode data) {
    std::string type = lower(data.name());
    if (type == "load_if") {
        // A load_if with children wraps them: they load as if they stood in its place, or not at
        // all. One without children builds nothing here.
        if (_loadTest(data) && data.firstElement())
            for (const XmlNode& child : data.elements()) _loadSub(child);
        return;
    }
    std::string name = U::xml_name(data);
    PixUIGroup::Ptr group;
    // If no such group is found the widget is added to the layout itself.
    if (data.hasAttribute("group")) group = getGroup(U::xml_str(data, "group"));
    // Remembered so that error and trace messages raised while building can name the element.
    _loadingElement = data;
    WidgetPtr thing = _loadThing(type, data);
    // Null is normal here: elements such as align or change act on other widgets, and an element
    // whose conditions fail builds nothing.
    if (!thing) return;
    _loadGlobals(data, thing);
    // An unnamed widget is still added and placed, but it is not in the index and its tags are
    // ignored, since tags refer to names. A repeated name makes the index point to the later
    // widget while the earlier one stays in the layout.
    if (!name.empty()) {
        _asset_index->set(name, thing);
        thing->name = name;
        std::string tags = U::xml_str(data, "tags");
        if (!tags.empty()) _addTags(PixStringUtil::split(tags, ","), name);
    }
    _loadTooltip(thing, data);
    auto sprite = std::dynamic_pointer_cast<PixSprite>(thing);
    if (group)
        group->add(sprite);
    else
        add(sprite);
    // This is a first placing. Widgets written further down do not exist yet, so _postLoadThing
    // places the element again later.
    _loadPosition(data, thing);
}

// Picks the builder for an element by its lower-cased kind. It returns null for kinds that only
// act on or record something, for elements whose conditions fail, and for unknown kinds the owner
// does not answer.
PixUI::WidgetPtr PixUI::_loadThing(const std::string& type, XmlNode data) {
    XmlNode info = _loadThingGetInfo(data);
    if (!info) return nullptr;
    // At this point it can reach only widgets built so far; _postLoadThing runs align, change and
    // position elements once more when all of them exist.
    if (type == "align") {
        _alignThing(info);
        return nullptr;
    }
    if (type == "change") {
        _changeThing(info);
        return nullptr;
    }
    if (type == "failure") {
        if (!_failure_checks) _failure_checks.emplace();
        // Only recorded now, because the target may not be built or finally sized yet; _postLoad
        // runs the checks.
        _failure_checks->push_back(info);
        return nullptr;
    }
    // The passes in load have dealt with these kinds already. Returning here keeps them from being
    // offered to the owner as unknown widgets.
    if (type == "default" || type == "group" || type == "include" || type == "inject" || type == "load_if" ||
        type == "mode")
        return nullptr;
    if (type == "position") {
        if (WidgetPtr thing = getAsset(U::xml_name(info))) _loadPosition(info, thing);
        return nullptr;
    }
    if (type == "layout" || type == "ui") return _loadLayout(info);

    // The kit's element kinds that draw a bitmap of their size (a region and
    // a line draw none: they are scaled).
    static const char* const drawnKinds[] = {
        "text", "input_text", "sprite", "chrome", "nine_slice", "nine_slice_sprite", "nineslice",
        "nineslicesprite", "tile_test", "box", "bar", "button", "button_toggle", "checkbox", "radio_group",
        "dropdown", "dropdown_menu", "pulldown", "pulldown_menu", "num_stepper", "numeric_stepper",
        "numstepper", "tab_menu"};
    // The check comes before any builder runs, so an oversized element fails with its name in the
    // message before its bitmap is made.
    if (std::find(std::begin(drawnKinds), std::end(drawnKinds), type) != std::end(drawnKinds))
        _boundElementSize(info);

    // Text, pictures, shapes and bars.
    if (type == "text") return _loadText(info);
    if (type == "input_text") return _loadInputText(info);
    if (type == "sprite") return _loadSprite(info);
    if (type == "chrome" || type == "nine_slice" || type == "nine_slice_sprite" || type == "nineslice" ||
        type == "nineslicesprite")
        return _load9SliceSprite(info);
    if (type == "region") return _loadRegion(info);
    if (type == "tile_test") return _loadTileTest(info);
    if (type == "box") return _loadBox(info);
    if (type == "line") return _loadLine(info);
    if (type == "bar") return _loadBar(info);

    // Buttons, choices, drop-downs, steppers and tab menus.
    if (type == "button") return std::dynamic_pointer_cast<IPixUIWidget>(_loadButton(info));
    if (type == "button_toggle") return std::dynamic_pointer_cast<IPixUIWidget>(_loadButton(info, true, true));
    if (type == "checkbox") return _loadCheckBox(info);
    if (type == "radio_group") return _loadRadioGroup(info);
    if (type == "dropdown" || type == "dropdown_menu" || type == "pulldown" || type == "pulldown_menu")
        return _loadDropDownMenu(info);
    if (type == "num_stepper" || type == "numeric_stepper" || type == "numstepper")
        return _loadNumericStepper(info);
    if (type == "tab_menu") return _loadTabMenu(info);
    // End of the kit's own element kinds.

    // Kinds the kit does not build are asked of the owner.
    std::shared_ptr<IEventGetter> owner = _ptr.lock();
    // The owner receives both the resolved element and, in the array, the element as written. The
    // kind is lower-cased, so <MiniMap> is requested as "ui_get:minimap". An answer that is not a
    // widget becomes null and the element is left out.
    if (!owner) return nullptr;
    Dynamic written = Dynamic::array({Dynamic::opaque(std::make_shared<XmlNode>(data))});
    Dynamic answer = owner->getRequest("ui_get:" + type, Dynamic(sharedAs<PixUI>()),
                                       Dynamic::opaque(std::make_shared<XmlNode>(info)), written);
    return std::dynamic_pointer_cast<IPixUIWidget>(answer.object());
}

// The tests are negated on purpose: every comparison with NaN is false, so a plain "w <=
// MAX_BITMAP_SIDE" would reject it. A side exactly at the bound is accepted.
bool PixUI::_withinBitmapBound(double w, double h) {
    // NaN sizes build nothing of their own and pass.
    return !(w > MAX_BITMAP_SIDE) && !(h > MAX_BITMAP_SIDE);
}

// Throws if either side is too large. Callers in the build pass may leave the element out, as
// _loadingElement names it; the post-load pass must give it, because _loadingElement is empty by
// then.
void PixUI::_boundBitmap(double w, double h, XmlNode element) const {
    if (_withinBitmapBound(w, h)) return;
    const std::string bound = PixNumber::toString(MAX_BITMAP_SIDE);
    throw PixUILoadError(fileOf(_data) + ": " + describe(element ? element : _loadingElement) +
                         ": a bitmap of " + PixNumber::toString(w) + " x " + PixNumber::toString(h) +
                         " pixels is past the bound of " + bound + " x " + bound);
}

// Checks each size the element could end up with. A missing width or height counts as 0 and
// passes.
void PixUI::_boundElementSize(XmlNode data) {
    const double w = _loadWidth(data, 0), h = _loadHeight(data, 0);
    _boundBitmap(w, h);
    // Only the minimums are checked: they can force a widget to grow, while a large maximum alone
    // does not.
    if (std::optional<SizeBounds> bounds = calcMaxMinSize(data))
        _boundBitmap(bounds->min_width, bounds->min_height);
    // A resize ratio derives the height from the width, or the width from the height.
    PixPoint::Ptr ratio = getResizeRatio(data, 1);
    // The ratio is copied out before the point is given back with put().
    const double r = ratio->x;
    ratio->put();
    // With a ratio of 2, a height of 300 gives a width of 600, and a width of 300 gives a height
    // of 150. The test also avoids dividing by zero.
    if (r > 0) _boundBitmap(h * r, w / r);
}

// Reports a refused asset without throwing, so the load goes on. With no element being built, the
// file name comes from the document.
void PixUI::_assetRefused(const std::string& message) const {
    PIX_TRACE(fileOf(_loadingElement ? _loadingElement : _data) + ": " + describe(_loadingElement) + ": " +
              message + ", left out");
}

// Missing attributes are written too, as visible, active, ID 0 and alpha 1, so they replace
// whatever the builder had set for these.
void PixUI::_loadGlobals(XmlNode data, const WidgetPtr& thing) {
    auto* basic = dynamic_cast<PixBasic*>(thing.get());
    if (!basic) return;
    basic->set_visible(U::xml_bool(data, "visible", true));
    basic->set_active(U::xml_bool(data, "active", true));
    basic->ID = U::xml_i(data, "num_id", 0);
    if (auto* sprite = dynamic_cast<PixSprite*>(basic)) sprite->set_alpha(U::xml_f(data, "alpha", 1.0));
}

PixUI::Ptr PixUI::_loadLayout(XmlNode data) {
    std::string name = U::xml_str(data, "name", true);
    // Read through the same helpers as width and height, with "x" and "y" as the attribute names.
    double x = _loadWidth(data, 0, "x");
    double y = _loadHeight(data, 0, "y");
    Ptr ui = createUI(data);
    ui->set_x(x);
    ui->set_y(y);
    ui->name = name;
    return ui;
}

// Runs once every widget exists, in a fixed order: elements are sized and placed, then the default
// mode is applied, then the failure checks measure the result.
void PixUI::_postLoad(XmlNode data) {
    _postLoaded = true;
    for (const XmlNode& element : data.elements()) _postLoadThing(lower(element.name()), element);
    // The first mode marked as default wins; later ones are ignored.
    for (const auto& [name, mode] : _modeOrder)
        if (U::xml_bool(mode, "is_default", false)) {
            setMode(name);
            break;
        }
    if (_failure_checks) {
        // Stops at the first check that reports a failure, so failed_by holds that check's amount.
        for (const XmlNode& check : *_failure_checks)
            if (_checkFailure(check)) {
                failed = true;
                break;
            }
        _failure_checks->clear();
        _failure_checks.reset();
    }
    _onFinishLoad();
}

void PixUI::_postLoadThing(const std::string& type, XmlNode data) {
    if (type == "load_if") {
        if (_loadTest(data) && data.firstElement())
            for (const XmlNode& child : data.elements()) _postLoadThing(lower(child.name()), child);
        return;
    }
    if (!_loadTest(data)) return;
    std::string name = U::xml_name(data);
    WidgetPtr thing;
    PixUIGroup::Ptr group;
    // Groups and widgets are indexed apart, so the element kind decides where the name is looked
    // up.
    if (type == "group")
        group = getGroup(name);
    else
        thing = getAsset(name);
    if (type == "align") _alignThing(data);
    if (type == "change") _changeThing(data);
    if (type == "position") {
        if (thing) _loadPosition(data, thing);
        // A position element only moves its widget. Going on would treat it as the widget's own
        // element and resize or restack by it.
        return;
    }
    if (type == "cursor") _loadCursor(data);
    if (!thing && !group) return;
    if (thing) {
        if (auto* resizable = dynamic_cast<IResizable*>(thing.get())) {
            double w = _getDataSize("w", U::xml_str(data, "width", true), 0);
            double h = _getDataSize("h", U::xml_str(data, "height", true), 0);
            // From here on 0 means that no particular size is asked for, so a size the widget
            // already has is not forced again.
            if (w == resizable->get_width()) w = 0;
            if (h == resizable->get_height()) h = 0;
            if (std::optional<SizeBounds> bounds = calcMaxMinSize(data)) {
                _boundBitmap(w, h, data);
                _boundBitmap(bounds->min_width, bounds->min_height, data);
                if (w != 0) {
                    // The wanted width is clamped and then becomes both limits: 500 within 100 to
                    // 400 gives 400, and _resizeThing gets 400 to 400. If the minimum is above the
                    // maximum, the minimum wins. A width of 0 leaves the range open.
                    w = PixNumber::max(bounds->min_width, PixNumber::min(w, bounds->max_width));
                    bounds->min_width = bounds->max_width = w;
                }
                if (h != 0) {
                    h = PixNumber::max(bounds->min_height, PixNumber::min(h, bounds->max_height));
                    bounds->min_height = bounds->max_height = h;
                }
                _resizeThing(*resizable, *bounds);
            }
        }
        if (auto* object = dynamic_cast<PixObject*>(thing.get())) {
            // Puts the widget back at 0, 0 so the second placing does not start from the result of
            // the first.
            object->set_x(object->x - object->x);
            object->set_y(object->y - object->y);
        }
        _loadPosition(data, thing);
    }
    WidgetPtr target = thing ? thing : std::static_pointer_cast<IPixUIWidget>(group);
    std::string sendTo = U::xml_str(data, "send_to", true);
    if (sendTo == "back" || sendTo == "bottom")
        _sendTo(target, -1);
    else if (sendTo == "front" || sendTo == "top")
        _sendTo(target, 1);
    // A nested layout that has already run its own post-load pass has the flag up and is not told
    // again.
    if (auto nested = std::dynamic_pointer_cast<PixUI>(thing); nested && !nested->_postLoaded)
        nested->getEvent("post_load", Dynamic(sharedAs<PixUI>()), Dynamic());
}

// Adapts a nine-slice rectangle (left, top, right, bottom) written for the source picture to a
// scaled version of it. The list is changed in place and returned; whenever the pictures can't be
// compared it is returned unchanged.
std::vector<int>& PixUI::load9SliceSprite_scaleSub(std::vector<int>& slice9, XmlNode data,
                                                   const std::string& scaledSrc,
                                                   const std::string& srcField) {
    std::string src = U::xml_str(data, srcField);
    std::string srcPath = src.empty() ? "" : U::gfx(src);
    if (srcPath == scaledSrc) return slice9;
    std::shared_ptr<displaykit::BitmapData> scaled, source;
    try {
        if (auto graphic = PixG::bitmap ? PixG::bitmap->get(scaledSrc) : nullptr) scaled = graphic->bitmap;
        source = U::registryBitmap(srcPath);
        // With no scaled picture in the cache, the source stands in; the ratios are then 1 and the
        // slice stays as it is.
        if (!scaled) scaled = source;
    } catch (const displaykit::KitError&) {
        return slice9;
    }
    if (!scaled || !source || source->get_width() == 0 || source->get_height() == 0) return slice9;
    const double sw = scaled->get_width(), sh = scaled->get_height();
    const double w = source->get_width(), h = source->get_height();
    const double ratioX = sw / w, ratioY = sh / h;
    // Tiny differences count as unscaled, so that rounding does not shift the slice.
    if (std::fabs(1 - ratioX) <= 0.001 && std::fabs(1 - ratioY) <= 0.001) return slice9;
    slice9.resize(std::max<size_t>(slice9.size(), 4), 0);
    slice9[0] = PixNumber::toInt(slice9[0] * ratioX);
    slice9[1] = PixNumber::toInt(slice9[1] * ratioY);
    // The right and bottom edges are measured from the far side, so the margin is what gets
    // scaled: for a source 30 wide scaled to 60, a right edge at 20 leaves 10, which becomes 20,
    // and the new edge is 60 - 20 = 40.
    slice9[2] = PixNumber::toInt(sw - PixNumber::toInt((w - slice9[2]) * ratioX));
    slice9[3] = PixNumber::toInt(sh - PixNumber::toInt((h - slice9[3]) * ratioY));
    return slice9;
}
