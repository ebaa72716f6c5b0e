// Widgets, owners and a localisation interface for the layout container tests.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../support/UiKitTestSupport.h"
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
#include "U.h"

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

// A resizable widget, a plain box that takes any size, remembering every
// resize it was asked for.
class SizedWidget : public PixUISprite {
    PIX_CLASS(SizedWidget)
public:
    std::vector<std::pair<double, double>> resizes;
    void resize(double w, double h) override {
        resizes.emplace_back(w, h);
        if (w > 0 && h > 0) {
            makeGraphic(static_cast<int>(w), static_cast<int>(h), 0xFFFFFFFF, true);
        } else {
            set_width(w);
            set_height(h);
        }
    }
};

inline std::shared_ptr<SizedWidget> sized(double x, double y, int w, int h) {
    auto s = make<SizedWidget>(x, y);
    if (w > 0 && h > 0) {
        s->makeGraphic(w, h, 0xFFFFFFFF, true);
    } else {
        s->set_width(w);
        s->set_height(h);
    }
    return s;
}

// An owner that builds the element kind "thing" as a sized widget of the
// resolved node's "width" and "height" (10 when absent), hidden when the node
// says "hide", and records everything else it hears.
class BuildingOwner : public RecordingOwner {
public:
    std::vector<PixUI::XmlNode> resolved;
    Dynamic getRequest(const std::string& name, const Dynamic& sender, const Dynamic& data,
                       const Dynamic& params) override {
        RecordingOwner::getRequest(name, sender, data, params);
        if (name != "ui_get:thing") return Dynamic();
        PixUI::XmlNode node = *data.opaqueAs<PixUI::XmlNode>();
        resolved.push_back(node);
        auto w = sized(0, 0, U::xml_i(node, "width", 10), U::xml_i(node, "height", 10));
        if (U::xml_bool(node, "hide")) w->set_visible(false);
        return Dynamic(w);
    }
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

// Loading documents into a root layout over a 1280 x 720 game, with layout
// files of the test's own under "assets/xml/".
class LoadTest : public UiKitTest {
protected:
    int savedWidth = 0, savedHeight = 0;
    std::shared_ptr<BuildingOwner> owner = std::make_shared<BuildingOwner>();
    void SetUp() override {
        UiKitTest::SetUp();
        savedWidth = PixG::width;
        savedHeight = PixG::height;
        PixG::width = 1280;
        PixG::height = 720;
    }
    void TearDown() override {
        PixG::width = savedWidth;
        PixG::height = savedHeight;
        UiKitTest::TearDown();
    }
    void addLayout(const std::string& id, const std::string& xml) {
        addText("assets/xml/" + id + ".xml", xml);
    }
    static PixUI::XmlNode doc(const std::string& xml, const std::string& file = "assets/xml/test.xml") {
        return windowkit::XmlDocument::parse(xml, file).firstElement();
    }
    PixUI::Ptr load(const std::string& xml) {
        auto ui = make<PixUI>(PixUI::XmlNode(), owner);
        ui->load(doc(xml));
        return ui;
    }
    PixObject& at(const PixUI::Ptr& ui, const std::string& key) {
        return *std::dynamic_pointer_cast<PixObject>(ui->getAsset(key));
    }
};

// Loading the element builders' documents: bars draw their pictures as a
// blitting game does, and assets are looked up by type.
class BuildTest : public LoadTest {
protected:
    bool savedBlit = false;
    void SetUp() override {
        LoadTest::SetUp();
        savedBlit = PixG::renderBlit;
        PixG::renderBlit = true;
    }
    void TearDown() override {
        PixG::renderBlit = savedBlit;
        LoadTest::TearDown();
    }
    template <class T>
    std::shared_ptr<T> get(const PixUI::Ptr& ui, const std::string& key) {
        return std::dynamic_pointer_cast<T>(ui->getAsset(key));
    }
};

}  // namespace layouttest
