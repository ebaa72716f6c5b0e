// The UI kit's layout container: a widget group that keeps the widgets of a
// screen findable by name, group and tag, shows, hides, replaces and
// re-stacks them, holds back their first updates for a short safe-input
// delay, and links them to the state that owns the screen (events and
// requests to its owner, focus, text lookups through a localisation
// interface). Its class-level side finds the innermost UI state, hands widget
// events and requests to it, and lets its localisation interface replace font
// names and sizes.
//
// Member lists own the widgets; the indexes only name them. Lookups climb to
// the superior layout (the layout that made a nested one) unless asked not to;
// nothing searches downward into nested layouts.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Dynamic.h"
#include "IEventGetter.h"
#include "PixUIGroup.h"
#include "PixUIIndex.h"
#include "Rounding.h"
#include "SizeBounds.h"
#include "windowkit/XmlDocument.h"

class Anchor;
class BorderDef;
class ButtonLabelStyle;
class FontDef;
class IFireTongue;
class IResizable;
class PixPoint;
class PixUI9SliceSprite;
class PixUIBar;
class PixUIInputText;
class PixUILine;
class PixUIRegion;
class PixUISprite;
class PixUIText;
class PixUITileTest;
namespace displaykit {
class BitmapData;
}
class IPixUIState;
class PixText;
class IPixUIButton;
class TooltipData;
class PixUICheckBox;
class PixUIRadioGroup;
class PixUIDropDownMenu;
class PixUINumericStepper;
class PixUITabMenu;

class PixUI : public PixUIGroup, public IEventGetter {
    PIX_CLASS(PixUI)
public:
    using Ptr = std::shared_ptr<PixUI>;
    using XmlNode = windowkit::XmlElement;
    using WidgetPtr = std::shared_ptr<IPixUIWidget>;
    using WidgetList = std::vector<WidgetPtr>;
    using Variables = std::map<std::string, std::string>;
    // (flag, context, safe) -> the text to show.
    using TextFallback = std::function<std::string(const std::string&, const std::string&, bool)>;

    // While true, update holds the members back until the delay has passed.
    bool do_safe_input_delay = true;
    double safe_input_delay_time = 0.01;
    bool failed = false;
    double failed_by = 0;
    // Handed on to nested layouts by createUI; nothing else reads it.
    std::optional<std::string> liveFilePath;
    // The widget that holds the focus; written through set_focus.
    WidgetPtr focus;
    TextFallback getTextFallback;
    // Widget lists for cursor navigation.
    std::optional<std::vector<WidgetList>> cursorLists;
    std::shared_ptr<IFireTongue> _ptr_tongue;
    // Root element of the last loaded document.
    XmlNode _data;
    bool _postLoaded = false;
    // Pixels per point.
    double _pointX = 1.0, _pointY = 1.0;

    // Null until a load (the variable index also from the constructor's variables).
    std::optional<PixUIIndex<PixUIGroup::Ptr>> _group_index;
    std::optional<PixUIIndex<WidgetPtr>> _asset_index;
    std::optional<PixUIIndex<std::vector<std::string>>> _tag_index;
    std::optional<PixUIIndex<XmlNode>> _definition_index;
    std::optional<PixUIIndex<std::string>> _variable_index;
    std::optional<PixUIIndex<XmlNode>> _mode_index;
    std::string _curr_mode;

    // The owner, which receives events and requests; the state or layout that
    // owns this layout as a member, so it is not kept alive from here.
    std::weak_ptr<IEventGetter> _ptr;
    // The layout that made this nested one; null for a root layout.
    std::weak_ptr<PixUI> _superIndexUI;
    double _safe_input_delay_elapsed = 0;
    std::optional<std::vector<XmlNode>> _failure_checks;
    // Keys of cached images to release in cleanup; null after it.
    std::optional<std::vector<std::string>> _assetsToCleanUp;
    // Keys of scaled images made for this layout; null after cleanup.
    std::optional<std::vector<std::string>> _scaledAssets;

    PixUI() = default;
    // The constructor's body; the live file path is not stored.
    void init(XmlNode data = XmlNode(), const std::shared_ptr<IEventGetter>& ptr = nullptr,
              const Ptr& superIndex = nullptr, std::shared_ptr<IFireTongue> tongue = nullptr,
              const std::optional<std::string>& liveFilePath = std::nullopt,
              const std::optional<Variables>& uiVars = std::nullopt);

    // --- Construction and nesting.

    // A nested layout owned by and subordinate to this one.
    Ptr createUI(XmlNode data = XmlNode());
    void setSuperIndex(const Ptr& superIndex);
    // The owner is the innermost UI state.
    bool get_isRoot() const;

    // --- Loading. Fresh group, asset, tag, definition and mode indexes; the
    // variables survive. The owner hears "finish_load" at the end. An error
    // met while building an element is raised again naming the file and the
    // element.
    void load(XmlNode data);
    void _onFinishLoad();
    void _loadSub(XmlNode data);
    // The widget an element builds (null for none), after resolving it.
    WidgetPtr _loadThing(const std::string& type, XmlNode data);
    WidgetPtr loadThing(const std::string& type, XmlNode data) { return _loadThing(type, data); }
    void _loadGlobals(XmlNode data, const WidgetPtr& thing);
    Ptr _loadLayout(XmlNode data);
    void _postLoad(XmlNode data);
    void _postLoadThing(const std::string& type, XmlNode data);
    // Rescales, in place, a 9-slice rectangle written for the unscaled source
    // image to the scaled copy filed under the key.
    std::vector<int>& load9SliceSprite_scaleSub(std::vector<int>& slice9, XmlNode data,
                                                const std::string& scaledSrc,
                                                const std::string& srcField = "src");

    // --- Node resolution, load tests and variables.

    // The element merged with its element default and its "use_def"
    // definition, conditional children applied; null when a load test fails.
    XmlNode _loadThingGetInfo(XmlNode data);
    // The node's attributes and children over an independent copy of the definition.
    static XmlNode consolidateData(XmlNode data, XmlNode definition, bool combineUniqueChildren = false);
    XmlNode applyNodeConditionals(XmlNode info);
    XmlNode applyNodeChanges(XmlNode data, const std::string& nodeName);
    bool _loadTest(XmlNode data);
    bool _loadTestSub(XmlNode node);
    // A variable test split at its operator.
    struct VarValue {
        std::string variable, op, value;
    };
    static std::optional<VarValue> parseVarValue(const std::string& text);
    bool checkVariable(const std::string& key, const std::string& value, const std::string& type,
                       const std::string& op = "==", bool recursive = true) const;
    // The attribute passed through the text lookup with the node's context and code.
    std::string _loadString(XmlNode data, const std::string& attribute);

    // --- Sizes and attribute arithmetic.

    // One operation on a reference: "back.right-10".
    struct Operation {
        std::string reference;
        std::string op;
        double operand = 0;
        bool inPoints = false;
    };
    // The value in pixels, or the default when it resolves to nothing.
    double _getDataSize(const std::string& target, const std::string& str, double default_ = 0);
    // A coordinate or length; none when the reference does not resolve.
    std::optional<double> _getStretch(int index, const std::string& target, const std::string& str);
    std::optional<Operation> _getOperation(const std::string& str);
    static double _doOperation(double value, const std::string& op, double amount);
    // None when the name is neither a widget, a screen word nor a number.
    std::optional<double> getAssetProperty(int index, const std::string& target, const std::string& str);
    int screenWidth() const;
    int screenHeight() const;
    static int thisWidth();
    static int thisHeight();
    double _loadWidth(XmlNode data, double default_ = 10, const std::string& str = "width",
                      const std::string& defaultRound = "");
    double _loadHeight(XmlNode data, double default_ = 10, const std::string& str = "height",
                       const std::string& defaultRound = "");
    double _loadX(XmlNode data, double default_ = 0) { return _loadWidth(data, default_, "x"); }
    double _loadY(XmlNode data, double default_ = 0) { return _loadHeight(data, default_, "y"); }
    double _loadScale(XmlNode data, double default_ = 1, const std::string& str = "scale") {
        return _loadHeight(data, default_, str, "none");
    }
    double _loadScaleX(XmlNode data, double default_ = 1) {
        return _loadWidth(data, default_, "scale_x", "none");
    }
    double _loadScaleY(XmlNode data, double default_ = 1) {
        return _loadHeight(data, default_, "scale_y", "none");
    }
    void _loadPointSize(XmlNode data);
    static Rounding getRound(XmlNode data, const std::string& default_ = "");
    static double doRound(double value, Rounding round);

    // --- Size bounds, resize ratios and scaled images.

    std::optional<SizeBounds> calcMaxMinSize(XmlNode data, std::optional<double> width = std::nullopt,
                                             std::optional<double> height = std::nullopt);
    static void _resizeThing(IResizable& widget, const SizeBounds& bounds);
    // (ratio, axis code); a ratio of -1 is none.
    std::shared_ptr<PixPoint> getResizeRatio(XmlNode data, int defaultAxis = 1);
    static bool loadSmooth(XmlNode data, bool default_);
    std::string loadScaledSrc(XmlNode data, const std::string& attName = "src",
                              const std::string& scaleName = "scale", int tileCols = 1, int tileRows = 1);
    static std::shared_ptr<displaykit::BitmapData> _loadBitmapRect(const std::string& source,
                                                                   const std::string& rectText);

    // --- Positions, anchors and alignment.

    void _loadPosition(XmlNode data, const WidgetPtr& thing);
    double _getAnchorPos(const WidgetPtr& thing, const std::string& axis, const std::string& str);
    // None when the node has no "anchor" element.
    std::shared_ptr<Anchor> _loadAnchor(XmlNode data);
    static std::shared_ptr<PixPoint> _loadCompass(XmlNode data, const std::string& att = "resize_point");
    static WidgetPtr _center(const WidgetPtr& thing, bool X = true, bool Y = true);
    void _alignThing(XmlNode data);
    void _doAlign(const std::vector<std::string>& objects, const std::string& axis, double spacing,
                  bool resize, const PixPoint& bounds, bool allowGrow = true, bool allowShrink = true);

    // --- Element builders: text, pictures, shapes and bars. Each takes the
    // resolved node and builds its widget at (0, 0).

    std::shared_ptr<PixUIText> _loadText(XmlNode data);
    // The node's font face, none when the asset lookup refuses it.
    std::optional<std::string> _loadTextFace(XmlNode data);
    std::shared_ptr<PixUIInputText> _loadInputText(XmlNode data);
    std::shared_ptr<PixUISprite> _loadSprite(XmlNode data);
    // Null when the width or height is 0; the code "tab_menu" gives the flat
    // chrome image to a panel without a source.
    std::shared_ptr<PixUI9SliceSprite> _load9SliceSprite(XmlNode data, const std::string& loadCode = "");
    std::shared_ptr<PixUIRegion> _loadRegion(XmlNode data);
    std::shared_ptr<PixUITileTest> _loadTileTest(XmlNode data);
    // The tile flags of the node's "tile" word.
    static int _loadTileRule(XmlNode data);
    // Appends the node's "list" children to cursorLists.
    void _loadCursor(XmlNode data);
    std::shared_ptr<PixUISprite> _loadBox(XmlNode data);
    std::shared_ptr<PixUILine> _loadLine(XmlNode data);
    std::shared_ptr<PixUIBar> _loadBar(XmlNode data);
    // The longest side, in pixels, of any bitmap a layout element may ask
    // for: a texture side every renderer the game runs on takes.
    static constexpr double MAX_BITMAP_SIDE = 4096;
    // Whether a bitmap of w by h pixels stays within MAX_BITMAP_SIDE.
    static bool _withinBitmapBound(double w, double h);
    // Raises a load error naming the file and the element (by default the
    // element being built) when a bitmap of w by h would pass the bound.
    void _boundBitmap(double w, double h, XmlNode element = XmlNode()) const;
    // The same for the size an element asks for (its width and height, its
    // minimum or exact size, a size derived from its resize ratio), before
    // its builder allocates anything.
    void _boundElementSize(XmlNode data);
    // Reports an image or font the asset lookup refused for the element being
    // built, naming the layout file and the element; the builder goes on
    // without that asset.
    void _assetRefused(const std::string& message) const;
    // Why the asset lookup gives no image for the path; none when it gives one.
    static std::optional<std::string> _imageRefusal(const std::string& path);

    // --- Element builders: buttons, tooltips, choices, drop-downs, steppers
    // and tab menus.

    // A text-label button, or a sprite-label one when the node has a "sprite"
    // child; never null. "tab_menu" as the load code gives a tab's images and
    // white labels.
    std::shared_ptr<IPixUIButton> _loadButton(XmlNode data, bool attachParams = true, bool isToggle = false,
                                              const std::string& loadCode = "");
    // Registers the node's first "tooltip" child for the widget (a check box's
    // for its button) with the innermost UI state's tooltip manager.
    void _loadTooltip(const WidgetPtr& widget, XmlNode data);
    // A "tooltip" element (or a definition) read over "default:tooltip" and its own "use_def".
    std::shared_ptr<TooltipData> _loadTooltipData(XmlNode data);
    void _loadTooltipStyle(XmlNode data, const std::shared_ptr<TooltipData>& tooltip);
    // One title or body source: the "tooltip" node itself, a "title" or a "body" child.
    void _loadTooltipText(XmlNode data, const std::string& attribute, const std::shared_ptr<TooltipData>& tooltip);
    std::shared_ptr<PixUICheckBox> _loadCheckBox(XmlNode data);
    std::shared_ptr<PixUIRadioGroup> _loadRadioGroup(XmlNode data);
    std::shared_ptr<PixUIDropDownMenu> _loadDropDownMenu(XmlNode data);
    std::shared_ptr<PixUINumericStepper> _loadNumericStepper(XmlNode data, bool attachParams = true);
    std::shared_ptr<PixUITabMenu> _loadTabMenu(XmlNode data);

    // --- End of the element builders.

    // --- Modes, changes, parameters and failure checks.

    void setMode(const std::string& mode, const std::string& target = "");
    const std::string& get_currMode() const { return _curr_mode; }
    const std::string& set_currMode(const std::string& mode) {
        setMode(mode);
        return _curr_mode;
    }
    XmlNode getMode(const std::string& key, bool recursive = true) const;
    void _changeThing(XmlNode data);
    void _changeParamsThing(XmlNode data);
    // The values of the node's "param" children in ascending sort; null without any.
    static Dynamic getParams(XmlNode data);
    static int sortParams(int a, int b) { return a < b ? -1 : (a > b ? 1 : 0); }
    bool _checkFailure(XmlNode data);

    // --- Fonts, colours, borders and label styles.

    std::optional<std::string> _loadFontFace(XmlNode data);
    std::shared_ptr<FontDef> _loadFontDef(XmlNode data);
    static int _loadColor(XmlNode data, const std::string& colorName = "color", int defaultColor = -1);
    std::shared_ptr<BorderDef> _loadBorder(XmlNode data);
    std::shared_ptr<ButtonLabelStyle> getLabelStyleFromData(XmlNode data);
    std::shared_ptr<ButtonLabelStyle> getLabelStyleFromDefinition(const std::string& key,
                                                                  bool recursive = true);
    // Styles the button's label text from the node's "text" child; the label text, or null.
    std::shared_ptr<PixText> formatButtonText(XmlNode data, const WidgetPtr& button);

    // --- Widgets by name.

    bool addAsset(const WidgetPtr& asset, const std::string& key, const std::string& group_id = "",
                  bool recursive = false);
    void _addTags(const std::vector<std::string>& tags, const std::string& name);
    WidgetPtr getAsset(const std::string& key, bool recursive = true) const;
    bool hasAsset(const std::string& key, bool recursive = true) const;
    std::shared_ptr<PixText> getPixText(const std::string& key, bool recursive = true) const;
    WidgetList getAllAssets() const;
    std::vector<std::string> getAssetKeys() const;
    // Null for a tag never recorded or with no names left.
    std::optional<WidgetList> getAssetsWithTag(const std::string& tag) const;
    PixUIGroup::Ptr getGroup(const std::string& key, bool recursive = true) const;
    PixUIGroup::Ptr getAssetGroup(const std::optional<std::string>& key = std::nullopt,
                                  const WidgetPtr& thing = nullptr) const;
    // The removed widget when it is not destroyed, else null.
    WidgetPtr removeAsset(const std::string& key, bool destroy = true);
    // The replaced widget when it is not destroyed, else null.
    WidgetPtr replaceAsset(const std::string& key, const WidgetPtr& replace, bool center_x = true,
                           bool center_y = true, bool destroy_old = true);
    void replaceInGroup(const std::shared_ptr<PixSprite>& original, const std::shared_ptr<PixSprite>& replace,
                        bool splice = false);

    // --- Visibility and stacking.

    void showAsset(const std::string& key, bool visible, std::optional<bool> active = std::nullopt);
    void showGroup(const std::string& key, bool visible, std::optional<bool> active = std::nullopt);
    // "a,b" names several widgets or groups; "*" every widget of this layout's own index.
    void showThing(const std::string& id, bool visible = true, std::optional<bool> active = std::nullopt);
    bool toggleShow(const std::string& key);
    void sendToBack(const std::string& key, bool recursive = true);
    void sendToFront(const std::string& key, bool recursive = true);
    void _sendTo(const WidgetPtr& thing, int direction);
    // Sets skipButtonUpdate on the clickable widgets of the tree, leaving out a
    // drop-down menu that is the exception.
    static void setWidgetSuppression(const std::shared_ptr<PixBasic>& asset,
                                     const std::shared_ptr<PixBasic>& butNotThisOne = nullptr,
                                     bool suppressed = true);
    static void _delta(const WidgetPtr& thing, double dx = 0, double dy = 0);
    // Takes the element out of its parent element and returns it.
    static XmlNode& unparentXML(XmlNode& node);

    // --- Temporary images and life.

    void addToCleanup(const std::string& key);
    void addToScaledAssets(const std::string& key);
    // Releases the listed images that no sprite shows and that do not persist.
    void cleanup();
    void update(double elapsed) override;
    void destroy() override;

    // --- Events, requests, focus and text.

    // A layout passes events to its owner; "post_load" goes only down, to the
    // nested layouts of its own index, once each.
    void getEvent(const std::string& name, const Dynamic& sender, const Dynamic& data,
                  const Dynamic& params = Dynamic()) override;
    void callEvent(const std::string& name, const Dynamic& sender, const Dynamic& data,
                   const Dynamic& params = Dynamic()) {
        getEvent(name, sender, data, params);
    }
    Dynamic getRequest(const std::string& name, const Dynamic& sender, const Dynamic& data,
                       const Dynamic& params = Dynamic()) override;

    WidgetPtr set_focus(const WidgetPtr& widget);
    void onFocus(const WidgetPtr& widget);
    void onFocusLost(const WidgetPtr& widget);

    std::shared_ptr<IFireTongue> get_tongue() const { return _ptr_tongue; }
    // Stores the interface and gives it to every nested layout of the tree.
    std::shared_ptr<IFireTongue> set_tongue(std::shared_ptr<IFireTongue> value);
    static void _tongueSet(const PixGroup::Storage& list, const std::shared_ptr<IFireTongue>& tongue);

    // The text for a flag: the localisation interface's, else the fallback's,
    // passed through the case code; else the flag itself.
    std::string getText(const std::string& flag,
                        const std::optional<std::string>& context = std::string("data"), bool safe = true,
                        const std::optional<std::string>& code = std::string());

    // --- Definitions and variables.

    XmlNode getDefinition(const std::string& key, bool recursive = true) const;
    std::optional<std::string> getVariable(const std::string& key, bool recursive = true) const;
    void setVariable(const std::string& key, const std::string& value);

    // --- Class-level.

    // The current state followed through its sub-states to the last one,
    // when that one is a UI state; else null.
    static IPixUIState* getLeafUIState();
    // The innermost UI state's localisation interface, or null.
    static std::shared_ptr<IFireTongue> __getTongue();
    // Hands a widget's event to the innermost UI state's getEvent at once;
    // dropped when that state is no UI state or there is none.
    static void event(const std::string& name, const Dynamic& sender, const Dynamic& data,
                      const Dynamic& params = Dynamic());
    // The innermost UI state's answer, or null.
    static Dynamic request(const std::string& name, const Dynamic& sender, const Dynamic& data,
                           const Dynamic& params = Dynamic());
    static void forceFocus(bool focused, const Dynamic& widget);
    // "u" upper case, "l" lower case, "fu" first letter up, "fu_" every word's; else unchanged.
    static std::string formatFromCode(const std::string& text, const std::optional<std::string>& code);
    // The kit's drop-down menu, the one widget whose focus suppresses the others.
    static bool isDropDownMenu(const PixBasic* widget);

    // A font asset path with extension (U::font after the localisation hook).
    static std::string font(const std::string& name, const std::optional<std::string>& style = std::string(),
                            const std::optional<std::string>& extension = std::string(".ttf"));
    static int fontSize(const std::string& name, int size);
    // A font asset path without extension (U::fontStr after the localisation hook).
    static std::string fontStr(const std::string& name,
                               const std::optional<std::string>& style = std::string());

private:
    // The member list of a group (or layout), or null once it is destroyed.
    static PixGroup::Storage* membersOf(PixSpriteGroup& group);
    // Set while "post_load" is being passed down from this layout.
    bool _passingPostLoad = false;
    // The element being built, named by a load error.
    XmlNode _loadingElement;
    // The layout files injected during the running load.
    std::vector<std::string> _injected;
    // The document's modes in document order (name, node), for the default mode.
    std::vector<std::pair<std::string, XmlNode>> _modeOrder;
    void _injectAll(XmlNode data);
    void _includeAll(XmlNode data);
};
