// Reflection by name through the class registry: methods, statics and
// construction with arguments, and the engine names reached that way.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "BitmapLogFrontEnd.h"
#include "ConsoleFrontEnd.h"
#include "DebuggerFrontEnd.h"
#include "LogFrontEnd.h"
#include "PixAssets.h"
#include "PixClass.h"
#include "PixDebugger.h"
#include "PixError.h"
#include "PixFunction.h"
#include "PixG.h"
#include "PixGamepadInputID.h"
#include "PixGamepadMapping.h"
#include "PixInput.h"
#include "PixMake.h"
#include "PixReflect.h"
#include "PixSave.h"
#include "PixTouch.h"
#include "PixTouchManager.h"
#include "PixVersion.h"
#include "Tooltip.h"
#include "Tracker.h"
#include "VCRFrontEnd.h"
#include "Watch.h"
#include "WatchFrontEnd.h"
#include "Window.h"
#include "XInputID.h"
#include "LogStyle.h"
#include "LogitechID.h"
#include "MFiID.h"
#include "MayflashWiiRemoteID.h"
#include "OUYAID.h"
#include "PS4ID.h"
#include "PSVitaID.h"
#include "PixGamepadAnalogStick.h"
#include "SwitchJoyconLeftID.h"
#include "SwitchJoyconRightID.h"
#include "SwitchProID.h"
#include "TooltipOverlay.h"
#include "WiiRemoteID.h"
#include "displaykit/geom/Point.h"
#include "displaykit/display/Sprite.h"
#include "displaykit/text/TextField.h"
#include "displaykit/display/Lib.h"
#include "displaykit/display/Stage.h"

namespace {
// A small reflected base. hit returns the running total and notes its tag, so a test can see which
// arguments arrived. The field last is not registered and therefore does not show up among the
// property names.
class ReflectBase : public PixReflectable {
    PIX_CLASS(ReflectBase)
public:
    int hits = 0;
    std::string last;
    // It must stay virtual: only the base registers it, and the registered member pointer reaches
    // a subclass's version through virtual dispatch.
    virtual int hit(int times, const std::string& tag) {
        hits += times;
        last = tag;
        return hits;
    }
    void reset() { hits = 0; }
};

// Adds what the base lacks: a constructor argument, a const method, a static with a setter and a
// static operation.
class ReflectDerived : public ReflectBase {
    PIX_CLASS(ReflectDerived)
public:
    static int LIMIT;
    // Counts the runs of set_LIMIT, which tells a write through the setter from a direct write to
    // the variable.
    static int setterRuns;
    std::optional<int> made;

    // The default lets an instance be created without arguments, and the empty optional then
    // differs from every number passed.
    void init(std::optional<int> value = std::nullopt) { made = value; }
    // The factor of ten marks the override: a result of 20 for 2 can only come from here.
    int hit(int times, const std::string& tag) override { return ReflectBase::hit(times * 10, tag); }
    double ratio() const { return hits / 2.0; }
    static int set_LIMIT(int v) {
        setterRuns++;
        return LIMIT = v;
    }
    static std::string describe(int a, const std::string& b) { return std::to_string(a) + b; }
};
int ReflectDerived::LIMIT = 5;
int ReflectDerived::setterRuns = 0;

const PixClass& ReflectBase::staticClass() {
    // The description is built once, on the first call, and shared from then on. Fields and
    // methods are listed by name in the order of these calls, which the test compares, so
    // reordering them changes its result.
    static const PixClass& cls = PixClass::define<ReflectBase>("test.reflect.ReflectBase")
                                     .field("hits", &ReflectBase::hits)
                                     .method("hit", &ReflectBase::hit)
                                     .method("reset", &ReflectBase::reset)
                                     .build();
    return cls;
}
const PixClass& ReflectDerived::staticClass() {
    // The extends call brings in hits, hit and reset. The override of hit is not registered again,
    // since the base entry already dispatches to it. The constructor call names the argument type
    // that values passed by name are converted to.
    static const PixClass& cls = PixClass::define<ReflectDerived>("test.reflect.ReflectDerived")
                                     .extends<ReflectBase>()
                                     .constructor<std::optional<int>>()
                                     .field("made", &ReflectDerived::made)
                                     .method("ratio", &ReflectDerived::ratio)
                                     .staticField("LIMIT", &ReflectDerived::LIMIT, &ReflectDerived::set_LIMIT)
                                     .staticMethod("describe", &ReflectDerived::describe)
                                     .build();
    return cls;
}

Dynamic classOf(const char* name) {
    const PixClass* cls = PixClass::byName(name);
    // A fatal assertion cannot be used in a function that returns a value, so an unknown name is
    // recorded as a failure and the function goes on.
    EXPECT_NE(cls, nullptr) << name;
    return PixClass::value(cls);
}
}  // namespace

TEST(ReflectByNameTest, MethodsStaticsAndConstruction) {
    auto obj = make<ReflectDerived>();
    Dynamic d(obj);
    // A method of the base reached on the subclass dispatches to the override;
    // arguments are converted, a missing one converts from null.
    EXPECT_EQ(PixReflect::callMethod(d, "hit", {2, "a"}).asInt(), 20);
    EXPECT_EQ(obj->last, "a");
    // 1.9 is cut to 1 and counts as 10, making the total 30. The tag is left out and arrives as an
    // empty string, replacing the "a" from before.
    EXPECT_EQ(PixReflect::callMethod(d, "hit", {1.9}).asInt(), 30);
    EXPECT_EQ(obj->last, "");
    // 30 hits over 2.0 gives 15, which also shows that const methods can be registered.
    EXPECT_EQ(PixReflect::callMethod(d, "ratio").asFloat(), 15.0);
    // A method read as a property is a function bound to its object.
    Dynamic reset = PixReflect::getProperty(d, "reset");
    ASSERT_TRUE(PixFunction::isFunction(reset));
    // No object is passed here. The function value carries its own, so the hits of obj itself are
    // cleared.
    PixFunction::call(reset);
    EXPECT_EQ(obj->hits, 0);
    // A field is not callable by name and fails in the same way as an unknown name.
    EXPECT_THROW(PixReflect::callMethod(d, "hits"), PixError);
    EXPECT_THROW(PixReflect::callMethod(d, "missing"), PixError);
    // Fields keep their place in front of methods, base classes first.
    EXPECT_EQ(PixReflect::propertyNames(d),
              (std::vector<std::string>{"hits", "hit", "reset", "made", "ratio"}));
    // Plain field access does not see methods.
    EXPECT_FALSE(PixReflect::hasField(d, "hit"));

    // Statics on the class value: written through the setter, operations as functions.
    Dynamic cls = PixClass::value(&ReflectDerived::staticClass());
    EXPECT_EQ(PixReflect::getProperty(cls, "LIMIT").asInt(), 5);
    EXPECT_TRUE(PixReflect::setProperty(cls, "LIMIT", 9));
    EXPECT_EQ(ReflectDerived::LIMIT, 9);
    EXPECT_EQ(ReflectDerived::setterRuns, 1);
    EXPECT_EQ(PixReflect::callMethod(cls, "describe", {4, "x"}).str(), "4x");
    // A static operation cannot be replaced, and the refusal is a false result, not an exception.
    EXPECT_FALSE(PixReflect::setProperty(cls, "describe", 1));
    EXPECT_EQ(PixReflect::propertyNames(cls), (std::vector<std::string>{"LIMIT", "describe"}));
    // Statics are the class's own: the base has none, and an instance has no statics.
    EXPECT_TRUE(PixReflect::propertyNames(PixClass::value(&ReflectBase::staticClass())).empty());
    EXPECT_TRUE(PixReflect::getProperty(d, "LIMIT").isNull());

    // Construction with an argument list, and without.
    auto made = PixReflect::createInstance(ReflectDerived::staticClass(), {7}).as<ReflectDerived>();
    ASSERT_NE(made, nullptr);
    // The 7 passes as a dynamic value through the registered constructor type into init.
    EXPECT_EQ(made->made, 7);
    auto plain = ReflectDerived::staticClass().create();
    ASSERT_NE(plain, nullptr);
    EXPECT_FALSE(std::static_pointer_cast<ReflectDerived>(plain)->made.has_value());
}

TEST(ReflectByNameTest, FacadeAndEngineStatics) {
    Dynamic g = classOf("pix.PixG");
    // These statics are shared by the whole test program, so each old value is saved before the
    // write by name and put back afterwards.
    int oldWidth = PixG::width;
    EXPECT_TRUE(PixReflect::setProperty(g, "width", 640));
    EXPECT_EQ(PixG::width, 640);
    EXPECT_EQ(PixReflect::getProperty(g, "width").asInt(), 640);
    PixG::width = oldWidth;
    // The same object must come back, not a copy, so the pointers are compared.
    EXPECT_EQ(PixReflect::getProperty(g, "log").object(), PixG::log);
    EXPECT_EQ(PixReflect::getProperty(g, "onMobile"), Dynamic(false));
    EXPECT_TRUE(PixFunction::isFunction(PixReflect::getProperty(g, "switchState")));
    // The value can be read but not written, and setProperty reports that with false.
    EXPECT_FALSE(PixReflect::setProperty(g, "onMobile", true));

    Dynamic assets = classOf("pix.system.PixAssets");
    EXPECT_EQ(PixReflect::getProperty(assets, "FONT_DEFAULT").str(), PixAssets::FONT_DEFAULT);
    EXPECT_EQ(PixReflect::getProperty(assets, "FONT_DEBUGGER").str(), "Monsterrat");
    std::string oldFont = PixAssets::FONT_DEBUGGER;
    EXPECT_TRUE(PixReflect::setProperty(assets, "FONT_DEBUGGER", "Other"));
    EXPECT_EQ(PixAssets::FONT_DEBUGGER, "Other");
    PixAssets::FONT_DEBUGGER = oldFont;

    Dynamic version = classOf("pix.system.PixVersion");
    EXPECT_TRUE(PixReflect::setProperty(version, "sha", "0123456789"));
    EXPECT_EQ(PixVersion::sha, "0123456789");
    // Only the first seven characters of the hash are shown, so "0123456789" ends as "0123456".
    EXPECT_EQ(PixReflect::callMethod(Dynamic(make<PixVersion>(1, 2, 3)), "toString").str(),
              "Gridmotor 1.2.3@0123456");
    PixVersion::sha = "";

    Dynamic window = classOf("pix.system.debug.Window");
    int oldAmount = Window::WINDOW_AMOUNT;
    EXPECT_TRUE(PixReflect::setProperty(window, "WINDOW_AMOUNT", 4));
    EXPECT_EQ(Window::WINDOW_AMOUNT, 4);
    EXPECT_EQ(PixReflect::getProperty(window, "WINDOW_AMOUNT").asInt(), 4);
    EXPECT_EQ(PixReflect::getProperty(window, "HEADER_HEIGHT").asInt(), 15);
    // Two statics of one class differ here: the window count can be written by name, the header
    // height only read.
    EXPECT_FALSE(PixReflect::setProperty(window, "HEADER_HEIGHT", 1));
    Window::WINDOW_AMOUNT = oldAmount;

    Dynamic ids = classOf("pix.input.gamepad.PixGamepadInputID");
    EXPECT_EQ(PixReflect::callMethod(ids, "fromString", {"a"}).asInt(), PixGamepadInputID::A);
    EXPECT_EQ(PixReflect::callMethod(ids, "toString", {PixGamepadInputID::A}).str(), "A");
    // NONE has no name, and the missing string arrives as null.
    EXPECT_TRUE(PixReflect::callMethod(ids, "toString", {PixGamepadInputID::NONE}).isNull());
}

TEST(ReflectByNameTest, GamepadMappingsByName) {
    // Made by name with the attachment as the first argument.
    const PixClass* wii = PixClass::byName("pix.input.gamepad.mappings.WiiRemoteMapping");
    ASSERT_NE(wii, nullptr);
    // Enum values cross as integers, so the cast is needed here, and the constructor turns the
    // number back into the attachment.
    Dynamic classic =
        PixReflect::createInstance(*wii, {static_cast<int>(PixGamepadAttachment::WII_CLASSIC_CONTROLLER)});
    auto mapping = classic.as<PixGamepadMapping>();
    ASSERT_NE(mapping, nullptr);
    EXPECT_EQ(mapping->attachment, PixGamepadAttachment::WII_CLASSIC_CONTROLLER);
    EXPECT_NE(mapping->rightStick, nullptr);
    // With no argument, the attachment falls back to NONE.
    EXPECT_EQ(PixReflect::createInstance(*wii).as<PixGamepadMapping>()->attachment,
              PixGamepadAttachment::NONE);
    // The attachment written by name goes through the override of set_attachment.
    EXPECT_TRUE(
        PixReflect::setProperty(classic, "attachment", static_cast<int>(PixGamepadAttachment::WII_NUNCHUCK)));
    // The classic controller had a right stick and the nunchuk has none. A plain write to the
    // field would have left the old stick in place, so the null proves that the override ran.
    EXPECT_EQ(mapping->rightStick, nullptr);
    EXPECT_EQ(
        PixReflect::callMethod(classic, "set_attachment", {static_cast<int>(PixGamepadAttachment::NONE)})
            .asInt(),
        static_cast<int>(PixGamepadAttachment::NONE));

    // The mapping methods, dispatched to the model's overrides.
    Dynamic xinput =
        PixReflect::createInstance(*PixClass::byName("pix.input.gamepad.mappings.XInputMapping"));
    EXPECT_EQ(PixReflect::callMethod(xinput, "getID", {XInputID::A}).asInt(), PixGamepadInputID::A);
    // The reverse of the lookup above: the engine's id goes in and the device's raw id comes out.
    EXPECT_EQ(PixReflect::callMethod(xinput, "getRawID", {PixGamepadInputID::A}).asInt(), XInputID::A);
    EXPECT_EQ(PixReflect::callMethod(xinput, "isAxisForMotion", {0}), Dynamic(false));
    EXPECT_TRUE(
        PixReflect::callMethod(xinput, "getAnalogStick", {PixGamepadInputID::LEFT_ANALOG_STICK}).isObject());
    // An id without a label gives null, not an empty string.
    EXPECT_TRUE(PixReflect::callMethod(xinput, "getInputLabel", {-1}).isNull());
    // Reading each method as a property proves that it is registered without running it.
    for (const char* name : {"initValues", "getAnalogStick", "getID", "getRawID", "isAxisFlipped",
                             "isAxisForMotion", "set_attachment", "getInputLabel"})
        EXPECT_TRUE(PixFunction::isFunction(PixReflect::getProperty(xinput, name))) << name;
}

TEST(ReflectByNameTest, FrontEndOperationsByName) {
    Dynamic log(PixG::log);
    // An unknown name would throw, so a call that does not throw shows that the operation is
    // registered and accepts the argument. Parameters beyond the message are filled from null.
    for (const char* name : {"add", "warn", "error", "notice", "advanced", "clear", "processTraceData"})
        EXPECT_NO_THROW(PixReflect::callMethod(log, name, {"message"})) << name;
    EXPECT_EQ(PixReflect::callMethod(log, "set_redirectTraces", {false}), Dynamic(false));
    Dynamic console(PixG::console);
    // Only the alias is given. The thing to register is missing and arrives as null, which these
    // operations must accept.
    for (const char* name : {"registerFunction", "registerObject", "registerClass", "registerEnum"})
        EXPECT_NO_THROW(PixReflect::callMethod(console, name, {"alias"})) << name;
    Dynamic debugger(PixG::debugger);
    EXPECT_TRUE(PixReflect::callMethod(debugger, "track", {"x"}).isNull());
    EXPECT_NO_THROW(PixReflect::callMethod(debugger, "resetLayout"));
    // A separate instance is paused, so the engine's own recorder keeps its state.
    auto vcr = make<VCRFrontEnd>();
    PixReflect::callMethod(Dynamic(vcr), "pause");
    EXPECT_TRUE(vcr->paused);
    PixReflect::callMethod(Dynamic(vcr), "resume");
    EXPECT_FALSE(vcr->paused);
    EXPECT_NO_THROW(PixReflect::callMethod(Dynamic(make<WatchFrontEnd>()), "addQuick", {"a", 1}));
    EXPECT_NO_THROW(PixReflect::callMethod(Dynamic(make<BitmapLogFrontEnd>()), "clearAt"));
}

TEST(ReflectByNameTest, DebuggerDisplayClassesByName) {
    auto stage = displaykit::Lib::stage();
    // Closable windows keep nothing in the save slot.
    const PixClass* windowClass = PixClass::byName("pix.system.debug.Window");
    ASSERT_NE(windowClass, nullptr);
    // The arguments are matched by position, and null stands for an object that is left out. The
    // 200 ends up in _width, which is checked below.
    Dynamic w = PixReflect::createInstance(*windowClass, {"Title", nullptr, 200, 100, true, nullptr, true});
    auto window = w.as<Window>();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(PixReflect::getProperty(w, "_width").asInt(), 200);
    EXPECT_EQ(PixReflect::getProperty(w, "_closable"), Dynamic(true));
    // The background is a display object without reflection of its own, so it travels as an opaque
    // value that can be passed on but not looked into.
    EXPECT_TRUE(PixReflect::getProperty(w, "_background").isOpaque());
    // The window still hands out shared handles of its own on the kit side.
    stage->addChild(window);
    PixReflect::callMethod(w, "resize", {300, 150});
    EXPECT_EQ(window->_width, 300);
    // The window must be dragging first, or onMouseUp would have nothing to end and the check
    // below would pass anyway.
    EXPECT_TRUE(PixReflect::setProperty(w, "_dragging", true));
    PixReflect::callMethod(w, "onMouseUp");
    EXPECT_FALSE(window->_dragging);
    // The calls carry no arguments, so any parameters are filled from null and the handlers have
    // to cope without an event.
    for (const char* name : {"init", "onMouseMove", "onMouseDown", "bound", "updateSize", "putOnTop"})
        EXPECT_NO_THROW(PixReflect::callMethod(w, name)) << name;
    // The stage is shared, so a window left on it would still be there for later tests.
    stage->removeChild(window);

    for (const char* name : {"pix.system.debug.watch.Watch", "pix.system.debug.watch.Tracker"}) {
        const PixClass* cls = PixClass::byName(name);
        ASSERT_NE(cls, nullptr) << name;
        EXPECT_TRUE(cls->is(*windowClass));
        // The subclasses take the same argument list as Window, in the same order.
        auto made = cls->create({"Watch", nullptr, 0, 0, true, nullptr, true});
        ASSERT_NE(made, nullptr);
        // The instance must report its own class. Without a registration of its own it would
        // answer as Window.
        EXPECT_EQ(&made->pixClass(), cls);
        EXPECT_EQ(PixReflect::getField(Dynamic(made), "_closable"), Dynamic(true));
    }
    auto overlay = PixClass::byName("pix.system.debug.PixDebugger")->create();
    // create returns a general pointer, so the cast is what confirms the real type.
    ASSERT_NE(std::dynamic_pointer_cast<PixDebugger>(overlay), nullptr);

    Dynamic tooltip = classOf("pix.system.debug.Tooltip");
    EXPECT_TRUE(PixReflect::getProperty(tooltip, "_tooltips").isArray());
    EXPECT_TRUE(PixFunction::isFunction(PixReflect::getProperty(tooltip, "add")));
}

TEST(ReflectByNameTest, TouchListsByFieldName) {
    auto touches = make<PixTouchManager>();
    Dynamic m(touches);
    EXPECT_EQ(PixReflect::getField(m, "list").size(), 0u);
    // A touch made without a game to place it: only its id matters here.
    auto made = std::make_shared<PixTouch>();
    // The id 3 is the key under which the manager files the touch.
    made->input = make<PixInput>(3);
    Dynamic touch = PixReflect::callMethod(m, "add", {Dynamic(made)});
    ASSERT_TRUE(touch.isObject());
    Dynamic list = PixReflect::getField(m, "list");
    ASSERT_EQ(list.size(), 1u);
    // Identity is compared throughout: the call's result, the list and the cache must all hold the
    // same touch.
    EXPECT_EQ(list.at(0).object(), touch.object());
    // The cache is keyed by integers, but by name its keys are read as strings, hence "3".
    EXPECT_EQ(PixReflect::getField(m, "_touchesCache").get("3").object(), touch.object());
    EXPECT_EQ(PixReflect::getField(m, "_inactiveTouches").size(), 0u);
    // Written by name from an array of touches.
    EXPECT_TRUE(PixReflect::setField(m, "_inactiveTouches", Dynamic::array({touch})));
    // The dynamic array was converted into the typed list, so the C++ side sees a real touch.
    ASSERT_EQ(touches->_inactiveTouches->size(), 1u);
    EXPECT_EQ(touches->_inactiveTouches->front(), touch.as<PixTouch>());
    // The lists are emptied before destroy, so that it finds no touch in them. This one was built
    // bare, without a game around it.
    touches->list->clear();
    touches->_inactiveTouches->clear();
    touches->_touchesCache->clear();
    touches->destroy();
}

TEST(ReflectByNameTest, LogStylesAndStickDescriptorsAreStaticsReplaceableByName) {
    // One row for each replaceable static. held is a function and not a stored pointer, because
    // the static changes during the test and has to be read afresh each time.
    struct Row {
        const char* cls;
        const char* name;
        std::function<std::shared_ptr<PixReflectable>()> held;  // the static as the engine holds it
        bool style;                                              // else a stick descriptor
    };
// The member is written once and used both as C++ code and, through #N, as the name to look up, so
// the two cannot drift apart. The explicit return type turns each static into a pointer to the
// common base.
#define STYLE(N) {"pix.system.debug.log.LogStyle", #N, [] { return std::shared_ptr<PixReflectable>(LogStyle::N); }, true}
#define STICK(C, N) {"pix.input.gamepad.id." #C, #N, [] { return std::shared_ptr<PixReflectable>(C::N); }, false}
    // Both Joy-Con classes list only a left stick, and the two Wii remote classes add REMOTE_DPAD,
    // which is held as a stick descriptor too.
    const Row rows[] = {
        STYLE(NORMAL), STYLE(WARNING), STYLE(ERROR), STYLE(NOTICE), STYLE(CONSOLE),
        STICK(XInputID, LEFT_ANALOG_STICK), STICK(XInputID, RIGHT_ANALOG_STICK),
        STICK(PS4ID, LEFT_ANALOG_STICK), STICK(PS4ID, RIGHT_ANALOG_STICK),
        STICK(PSVitaID, LEFT_ANALOG_STICK), STICK(PSVitaID, RIGHT_ANALOG_STICK),
        STICK(LogitechID, LEFT_ANALOG_STICK), STICK(LogitechID, RIGHT_ANALOG_STICK),
        STICK(OUYAID, LEFT_ANALOG_STICK), STICK(OUYAID, RIGHT_ANALOG_STICK),
        STICK(MFiID, LEFT_ANALOG_STICK), STICK(MFiID, RIGHT_ANALOG_STICK),
        STICK(SwitchProID, LEFT_ANALOG_STICK), STICK(SwitchProID, RIGHT_ANALOG_STICK),
        STICK(SwitchJoyconLeftID, LEFT_ANALOG_STICK), STICK(SwitchJoyconRightID, LEFT_ANALOG_STICK),
        STICK(WiiRemoteID, REMOTE_DPAD), STICK(WiiRemoteID, LEFT_ANALOG_STICK),
        STICK(WiiRemoteID, RIGHT_ANALOG_STICK), STICK(MayflashWiiRemoteID, REMOTE_DPAD),
        STICK(MayflashWiiRemoteID, LEFT_ANALOG_STICK), STICK(MayflashWiiRemoteID, RIGHT_ANALOG_STICK),
    };
#undef STYLE
#undef STICK
    for (const Row& r : rows) {
        // Names the row in every failure message, since all rows share the same checks.
        SCOPED_TRACE(std::string(r.cls) + "." + r.name);
        Dynamic cls = classOf(r.cls);
        // This reference keeps the original alive while the static points elsewhere, so it can be
        // put back at the end of the row.
        const std::shared_ptr<PixReflectable> original = r.held();
        ASSERT_NE(original, nullptr);
        EXPECT_EQ(PixReflect::getProperty(cls, r.name).object(), original);
        // The replacement must have the type of the static it goes into, which is why each row
        // says whether it is a style.
        Dynamic replacement = r.style ? Dynamic(make<LogStyle>("[X] ", "123456"))
                                      : Dynamic(make<PixGamepadAnalogStick>(7, 8));
        EXPECT_TRUE(PixReflect::setProperty(cls, r.name, replacement));
        EXPECT_EQ(r.held(), replacement.object());
        EXPECT_EQ(PixReflect::getProperty(cls, r.name).object(), replacement.object());
        // Without this, later rows and tests would go on using the replacement.
        EXPECT_TRUE(PixReflect::setProperty(cls, r.name, Dynamic(original)));
        EXPECT_EQ(r.held(), original);
    }
    // Of a raw-id class only the stick descriptors answer by name.
    Dynamic xinput = classOf("pix.input.gamepad.id.XInputID");
    EXPECT_TRUE(PixReflect::getProperty(xinput, "A").isNull());
    // The list is compared whole, so registering another static for this class makes the check
    // fail.
    EXPECT_EQ(PixClass::fromValue(xinput)->staticNames(),
              (std::vector<std::string>{"LEFT_ANALOG_STICK", "RIGHT_ANALOG_STICK"}));
}

TEST(ReflectByNameTest, TooltipOverlayFieldsReadAndWrittenByName) {
    auto owner = std::make_shared<displaykit::Sprite>();
    const PixClass* cls = PixClass::byName("pix.system.debug.TooltipOverlay");
    ASSERT_NE(cls, nullptr);
    // The sprite has no reflection of its own and is wrapped as opaque to pass through the
    // argument list. The overlay must hold the same sprite afterwards.
    Dynamic tip = PixReflect::createInstance(*cls, {Dynamic::opaque(owner), "Mover tool"});
    auto overlay = tip.as<TooltipOverlay>();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->owner, owner);
    EXPECT_EQ(overlay->textField->get_text(), "Mover tool");

    // Names are compared in order of registration, so a new, renamed or moved field has to be
    // followed here.
    const std::vector<std::string> fields = {"_width", "_height", "_background", "_shadow",
                                             "textField", "owner", "maxSize"};
    EXPECT_EQ(PixReflect::fields(tip), fields);
    for (const std::string& name : fields) {
        SCOPED_TRACE(name);
        // Each value is read, written back and read again. This covers numbers and opaque display
        // objects with one check, and needs every field to be set right after construction.
        const Dynamic value = PixReflect::getField(tip, name);
        EXPECT_FALSE(value.isNull());
        EXPECT_TRUE(PixReflect::setField(tip, name, value));
        EXPECT_EQ(PixReflect::getField(tip, name), value);
    }
    EXPECT_TRUE(PixReflect::setProperty(tip, "_width", 77));
    EXPECT_EQ(overlay->_width, 77);
    // A fixed size written by name, then the box sized by name.
    auto size = std::make_shared<displaykit::Point>(120, 30);
    EXPECT_TRUE(PixReflect::setField(tip, "maxSize", Dynamic::opaque(size)));
    EXPECT_EQ(overlay->maxSize, size);
    // Writing maxSize alone does not resize the box. updateSize adds 8 to each side, so 120 by 30
    // becomes 128 by 38.
    PixReflect::callMethod(tip, "updateSize");
    EXPECT_EQ(PixReflect::getField(tip, "_width").asInt(), 128);
    EXPECT_EQ(PixReflect::getField(tip, "_height").asInt(), 38);
    // The sign of a size is dropped: -20 counts as 20, and with the 8 added the height is 28.
    PixReflect::callMethod(tip, "resize", {10, -20});
    EXPECT_EQ(overlay->_height, 28);
    // Null is accepted for an object field and clears the pointer, so the overlay is destroyed
    // below without an owner.
    EXPECT_TRUE(PixReflect::setField(tip, "owner", nullptr));
    EXPECT_EQ(overlay->owner, nullptr);
    PixReflect::callMethod(tip, "destroy");
    EXPECT_EQ(overlay->textField, nullptr);
}
