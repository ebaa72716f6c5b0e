// Shared set-up of the element builder tests: a 1280 x 720 game size, a
// layout with an owner, images of the test's own under "assets/gfx/", and
// the trace messages of each test.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../support/UiKitTestSupport.h"
#include "Dynamic.h"
#include "IEventGetter.h"
#include "PixG.h"
#include "PixMake.h"
#include "PixTrace.h"
#include "PixUI.h"
#include "PixUISprite.h"
#include "U.h"

namespace builderstest {

// An owner that answers no request but "ui_get:sprite", with a sprite of the
// resolved node's "width" by "height" (10 when absent).
class SpriteOwner : public IEventGetter {
public:
    std::vector<std::string> requests;
    void getEvent(const std::string&, const Dynamic&, const Dynamic&, const Dynamic&) override {}
    Dynamic getRequest(const std::string& name, const Dynamic&, const Dynamic& data, const Dynamic&) override {
        requests.push_back(name);
        if (name != "ui_get:sprite") return Dynamic();
        PixUI::XmlNode node = *data.opaqueAs<PixUI::XmlNode>();
        auto sprite = make<PixUISprite>(0, 0);
        sprite->makeGraphic(U::xml_i(node, "width", 10), U::xml_i(node, "height", 10), 0xFFFF0000, true);
        return Dynamic(std::static_pointer_cast<PixSprite>(sprite));
    }
};

class BuilderTest : public UiKitTest {
protected:
    int savedWidth = 0, savedHeight = 0;
    std::vector<std::string> traced;
    PixTrace::Handler savedHandler;
    std::shared_ptr<SpriteOwner> owner = std::make_shared<SpriteOwner>();
    PixUI::Ptr ui;

    void SetUp() override {
        UiKitTest::SetUp();
        savedWidth = PixG::width;
        savedHeight = PixG::height;
        PixG::width = 1280;
        PixG::height = 720;
        savedHandler = PixTrace::handler();
        PixTrace::setSilent(false);
        PixTrace::setHandler([this](const std::string& message, const PixTracePos&) { traced.push_back(message); });
        ui = make<PixUI>(PixUI::XmlNode(), owner);
        ui->load(PixUI::XmlNode());
    }
    void TearDown() override {
        PixTrace::setHandler(savedHandler);
        PixTrace::setSilent(true);
        ui->destroy();
        PixG::width = savedWidth;
        PixG::height = savedHeight;
        UiKitTest::TearDown();
    }

    static PixUI::XmlNode doc(const std::string& xml, const std::string& file = "assets/xml/test.xml") {
        return windowkit::XmlDocument::parse(xml, file).firstElement();
    }
    // The first traced message that holds the text, or "".
    std::string tracedWith(const std::string& text) const {
        for (const auto& message : traced)
            if (message.find(text) != std::string::npos) return message;
        return "";
    }
};

}  // namespace builderstest
