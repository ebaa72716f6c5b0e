// Widgets, owners and a localisation interface for the layout container tests.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "BitmapFrontEnd.h"
#include "IEventGetter.h"
#include "IFireTongue.h"
#include "IPixUIClickable.h"
#include "PixClass.h"
#include "PixG.h"
#include "PixGraphic.h"
#include "PixMake.h"
#include "PixUI.h"
#include "PixUIGroup.h"
#include "PixUISprite.h"

namespace layouttest {

// A sprite widget that counts its updates.
class CountingWidget : public PixUISprite {
    PIX_CLASS(CountingWidget)
public:
    int updates = 0;
    void update(double elapsed) override {
        updates++;
        PixUISprite::update(elapsed);
    }
};

// A clickable widget, as a button is.
class ClickableWidget : public PixUISprite, public IPixUIClickable {
    PIX_CLASS(ClickableWidget)
};

// A clickable group registered under the kit's drop-down menu name, standing
// in for the menu itself; dropDownMenu() makes the real one once it exists.
class StandInDropDown : public PixUIGroup, public IPixUIClickable {
    PIX_CLASS(StandInDropDown)
};

std::shared_ptr<PixBasic> dropDownMenu();

inline std::shared_ptr<PixUISprite> widget(double x, double y, int w, int h) {
    auto s = make<PixUISprite>(x, y);
    s->makeGraphic(w, h, 0xFFFFFFFF, true);
    return s;
}

// What an owner received.
struct Received {
    std::string name;
    Dynamic sender, data, params;
};

// An owner that records events and answers requests with a fixed value.
class RecordingOwner : public IEventGetter {
public:
    std::vector<Received> events;
    std::vector<Received> requests;
    Dynamic answer;
    void getEvent(const std::string& name, const Dynamic& sender, const Dynamic& data,
                  const Dynamic& params) override {
        events.push_back({name, sender, data, params});
    }
    Dynamic getRequest(const std::string& name, const Dynamic& sender, const Dynamic& data,
                       const Dynamic& params) override {
        requests.push_back({name, sender, data, params});
        return answer;
    }
    int count(const std::string& name) const {
        int n = 0;
        for (const auto& e : events) n += e.name == name;
        return n;
    }
};

// A localisation interface that answers "<context>:<flag>".
class EchoTongue : public IFireTongue {
public:
    std::string get(const std::string& flag, const std::string& context, bool) override {
        return context + ":" + flag;
    }
    std::string getFont(const std::string& font) override { return font; }
    int getFontSize(const std::string&, int size) override { return size; }
    std::string get_locale() const override { return "en-us"; }
};

// An empty graphic cache and a still clock around every test.
class LayoutTest : public ::testing::Test {
protected:
    double savedElapsed = 0;
    void SetUp() override {
        PixG::bitmap->reset();
        PixGraphic::defaultPersist = false;
        savedElapsed = PixG::elapsed;
    }
    void TearDown() override {
        PixG::elapsed = savedElapsed;
        PixG::bitmap->reset();
    }

    // A loaded root layout with a group "g" (in the layout) and its own owner.
    std::shared_ptr<RecordingOwner> owner = std::make_shared<RecordingOwner>();
    PixUI::Ptr rootWithGroup(PixUIGroup::Ptr* groupOut = nullptr) {
        auto ui = make<PixUI>(PixUI::XmlNode(), owner);
        ui->load(PixUI::XmlNode());
        auto group = make<PixUIGroup>();
        ui->add(group);
        ui->_group_index->set("g", group);
        if (groupOut) *groupOut = group;
        return ui;
    }
};

}  // namespace layouttest
