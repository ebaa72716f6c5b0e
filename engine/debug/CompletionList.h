// The debugger's pop-up of candidate names for the text being typed: the
// candidates containing the filter, best matches first, in a fixed number of
// rows with a scroll bar; the arrow keys move the selection, Enter completes
// and Escape closes.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "displaykit/display/Sprite.h"

namespace displaykit {
class KeyboardEvent;
}  // namespace displaykit

class CompletionListEntry;
class CompletionListScrollBar;

class CompletionList : public displaykit::Sprite {
public:
    static constexpr const char* CLASS_NAME = "pix.system.debug.completion.CompletionList";

    // Each takes the name, or nullopt when the selection lies outside the items.
    std::function<void(const std::optional<std::string>&)> completed;
    std::function<void(const std::optional<std::string>&)> selectionChanged;
    std::function<void()> closed;

    std::optional<std::string> filter;
    std::optional<std::vector<std::string>> items;
    std::vector<std::shared_ptr<CompletionListEntry>> entries;
    std::vector<std::string> originalItems;
    int selectedIndex = 0;
    int lowerVisibleIndex = 0;
    int upperVisibleIndex = 0;
    std::shared_ptr<CompletionListScrollBar> scrollBar;
    int actualHeight = 0;

    CompletionList() = default;
    ~CompletionList() override;
    // capacity: the number of rows, at least 1.
    void init(int capacity);

    void show(double x, std::vector<std::string> items);
    // Puts the list's bottom edge at y.
    void setY(double y);
    void close();
    void createPopupEntries(int amount);
    void createScrollBar();
    void onKeyDown(displaykit::KeyboardEvent& event);
    void updateIndices(int modifier);
    int bound(int index) const;
    void updateEntries();
    void updateLabels();
    void updateSelectedItem();
    void setItems(const std::optional<std::vector<std::string>>& items);
    std::vector<std::string> filterItems(const std::optional<std::string>& filter) const;
    static std::vector<std::string>& sortItems(const std::string& filter, std::vector<std::string>& items);
    static int startsWithExt(const std::string& s, const std::string& start);
    const std::optional<std::string>& set_filter(const std::optional<std::string>& value);

private:
    int itemCount() const { return items ? int(items->size()) : 0; }
    std::optional<std::string> selectedItem() const;
    // Set while close resets the filter: with no candidates at all, that reset
    // leads back into close, which then only hides the list.
    bool _closing = false;
};
