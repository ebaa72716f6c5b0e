// The text box widget's events, and the registry's view of the two box classes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ClosureWatch.h"
#include "IHasParams.h"
#include "IPixUIWidget.h"
#include "IResizable.h"
#include "PixClass.h"
#include "PixReflect.h"
#include "PixUIInputText.h"
#include "TextFieldTestSupport.h"

using namespace textfieldtest;

namespace {

// The box's callback and the state's events write to one log, so a test can compare the order in
// which they ran and not just their contents.
class UIInputText : public FieldGameTest {
protected:
    std::vector<std::string> log;
    PixUIInputText::Ptr box;
    void SetUp() override {
        FieldGameTest::SetUp();
        state->onEvent = [this](const Got& g) { log.push_back(g.name + ":" + g.data.str()); };
        box = make<PixUIInputText>(0, 0, 150);
        box->callback = [this](const std::string& t, const std::string& a) {
            log.push_back("callback " + t + "," + a);
        };
        box->set_hasFocus(true);
    }
    void TearDown() override {
        box->destroy();
        FieldGameTest::TearDown();
    }
};

}  // namespace

TEST_F(UIInputText, EachEditSendsItsEventThenChangeAfterTheCallback) {
    type("a");
    EXPECT_EQ(log,
              (std::vector<std::string>{"callback a,input", "input_input_text:a", "change_input_text:a"}));
    ASSERT_EQ(got().size(), 2u);
    EXPECT_EQ(got()[0].sender.as<PixUIInputText>(), box);

    log.clear();
    press(BACKSPACE);
    EXPECT_EQ(log,
              (std::vector<std::string>{"callback ,backspace", "delete_input_text:", "change_input_text:"}));
    // got() still holds the two events of the typed letter, so index 2 is the delete event. Its
    // empty text must be a string value, not merely print as nothing.
    EXPECT_TRUE(got()[2].data.isString());

    type("bc");
    press(LEFT);
    // After "bc" the caret stands at 2; Left moves it to 1, so Delete removes the c and leaves "b"
    // for the Enter check. Enter changes no text and sends no change event.
    press(DELETE);
    log.clear();
    press(ENTER);
    EXPECT_EQ(log, (std::vector<std::string>{"callback b,enter", "enter_input_text:b"}));

    log.clear();
    press(LEFT);
    press(HOME);
    press(END);
    // The text "b" already fills the limit of one, so the x is refused and, like the caret keys,
    // reports nothing.
    box->set_maxLength(1);
    type("x");
    EXPECT_TRUE(log.empty());
}

TEST_F(UIInputText, ACallbackMayDestroyItsBoxWhichThenSendsNothing) {
    // The destroy releases the callback while it runs: it outlives its call.
    static ClosureWatch callback;
    // The closure owns the token, so the token's life shows the closure's: alive at the check
    // after destroy, gone once typing returns. TearDown destroys the box again, so a repeated
    // destroy has to be tolerated.
    box->callback = [this, token = callback.token()](const std::string& t, const std::string& a) {
        log.push_back("callback " + t + "," + a);
        box->destroy();
        callback.check();
    };
    type("a");
    EXPECT_EQ(callback.aliveAtCheck(), true);
    EXPECT_FALSE(callback.alive());
    EXPECT_EQ(log, (std::vector<std::string>{"callback a,input"}));
    EXPECT_TRUE(got().empty());
}

TEST_F(UIInputText, WithoutBroadcastOnlyTheCallbackRunsAndParamsAreTheListOfTheMoment) {
    box->set_text("v");
    box->set_caretIndex(1);
    // Null params still give a list with the current text as its value entry. The list is built
    // here and not refreshed by typing, so the later event carries "v" in its params beside "vw"
    // as its data.
    box->set_params(Dynamic());
    EXPECT_EQ(box->get_params().toJson(), "[{\"name\":\"value\",\"value\":\"v\"}]");
    EXPECT_EQ(static_cast<IHasParams&>(*box).params.toJson(), box->get_params().toJson());
    type("w");
    ASSERT_EQ(got().size(), 2u);
    EXPECT_EQ(got()[1].params.toJson(), "[{\"name\":\"value\",\"value\":\"v\"}]");
    EXPECT_EQ(got()[1].data.str(), "vw");

    box->broadcastToPixUI = false;
    log.clear();
    type("x");
    EXPECT_EQ(log, (std::vector<std::string>{"callback vwx,input"}));
}

TEST_F(UIInputText, ResizeSetsTheHitBoxAndRebuildsTheBackground) {
    box->resize(80, 30);
    EXPECT_EQ(box->get_width(), 80);
    EXPECT_EQ(box->get_height(), 30);
    ASSERT_TRUE(box->backgroundSprite);
    EXPECT_EQ(box->backgroundSprite->get_width(), 80);
    // The border stands 2 taller than the box: 30 + 2 = 32.
    EXPECT_EQ(box->fieldBorderSprite->get_height(), 32);
}

TEST(InputTextClasses, OnlyTheWidgetFormAnswersWidgetInterfacesAndBothAreMadeByName) {
    auto bare = make<PixInputText>();
    auto widget = make<PixUIInputText>();
    for (const char* i : {"pix.addons.ui.interfaces.IPixUIWidget", "pix.addons.ui.interfaces.IResizable",
                          "pix.addons.ui.interfaces.IHasParams"}) {
        const PixClass* cls = PixClass::byName(i);
        ASSERT_TRUE(cls) << i;
        EXPECT_FALSE(cls->isInstance(bare.get())) << i;
        EXPECT_TRUE(cls->isInstance(widget.get())) << i;
    }
    EXPECT_FALSE(dynamic_cast<IHasParams*>(bare.get()));

    const PixClass* cls = PixClass::byName("pix.addons.ui.PixUIInputText");
    ASSERT_TRUE(cls);
    // Creation by name takes the constructor arguments as a list of dynamic values. None of them
    // is an 8, so the size checked below is a default.
    auto made = std::dynamic_pointer_cast<PixUIInputText>(cls->create(
        {Dynamic(5), Dynamic(6), Dynamic(70), Dynamic("song"), Dynamic(), Dynamic(), Dynamic(0), Dynamic()}));
    ASSERT_TRUE(made);
    EXPECT_EQ(made->x, 5);
    EXPECT_EQ(made->text, "song");
    EXPECT_EQ(made->get_size(), 8);
    EXPECT_FALSE(made->background);

    // The write must run the property's setter: the digit filter is applied to the text already
    // there, and "song" keeps no character.
    PixReflect::setProperty(Dynamic(std::static_pointer_cast<PixSprite>(made)), "filterMode",
                            Dynamic(PixInputText::ONLY_NUMERIC));
    EXPECT_EQ(made->text, "");
    EXPECT_EQ(
        PixReflect::getProperty(Dynamic(std::static_pointer_cast<PixSprite>(made)), "filterMode").asInt(),
        PixInputText::ONLY_NUMERIC);
    for (auto* t :
         {bare.get(), static_cast<PixInputText*>(widget.get()), static_cast<PixInputText*>(made.get())})
        t->destroy();
}
