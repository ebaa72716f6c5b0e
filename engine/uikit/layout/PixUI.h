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
#include "windowkit/XmlDocument.h"

class IFireTongue;
class IPixUIState;
class PixText;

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
    // variables survive. The owner hears "finish_load" at the end.
    void load(XmlNode data);
    void _onFinishLoad();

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
};
