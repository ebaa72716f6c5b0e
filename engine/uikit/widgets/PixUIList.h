// A window onto a run of widgets stacked downwards or to the right: members
// before the scroll index, or that do not fit the list's own width or height,
// are hidden, and a previous and a next arrow button appear beside the window
// when there is something to scroll to, captioned with the hidden counts
// ("<X> more..."). The list's size is its stored window, not its members'
// bounds; 0 or less along the stacking axis means no limit.
//
// Made with make<PixUIList>(x, y, members, width, height, moreString,
// stacking, spacing, prevButtonOffset, nextButtonOffset, prevButton,
// nextButton).
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "IPixUIButton.h"
#include "PixPoint.h"
#include "PixUIGroup.h"

class PixUIList : public PixUIGroup {
    PIX_CLASS(PixUIList)
public:
    using Ptr = std::shared_ptr<PixUIList>;
    using Button = std::shared_ptr<IPixUIButton>;

    static constexpr int STACK_HORIZONTAL = 0;
    static constexpr int STACK_VERTICAL = 1;

    int scrollIndex = 0;
    int stacking = STACK_VERTICAL;
    double spacing = 0;
    PixPoint::Ptr prevButtonOffset;
    PixPoint::Ptr nextButtonOffset;
    Button prevButton;
    Button nextButton;
    std::string moreString = "<X> more...";
    int amountPrevious = 0;
    int amountNext = 0;
    bool _skipRefresh = false;

    void init(double X = 0, double Y = 0, const std::optional<std::vector<Sprite>> &Widgets = std::nullopt,
              double W = 0, double H = 0, const std::optional<std::string> &MoreString = std::nullopt,
              int Stacking = STACK_VERTICAL, double Spacing = 0, PixPoint::Ptr PrevButtonOffset = nullptr,
              PixPoint::Ptr NextButtonOffset = nullptr, Button PrevButton = nullptr,
              Button NextButton = nullptr);

    int set_scrollIndex(int value);
    int set_stacking(int value);
    double set_spacing(double value);
    std::string set_moreString(const std::string &value);
    void destroy() override;
    void setSize(double W, double H) override;
    Sprite add(Sprite sprite) override;
    // The group's add, without laying the list out again.
    Sprite safeAdd(Sprite sprite);
    std::string getMoreString(int count) const;
    bool set_visible(bool value) override;
    void onClick(int amount);
    void refreshList();
    double get_width() override { return width; }
    double get_height() override { return height; }
    double set_width(double value) override;
    double set_height(double value) override;

private:
    Button arrow(Button given, int amount, bool previous);
    bool _destroyed = false;
};
