// Log styles, the window layouts, the overlay class and tracker profiles.
#include <gtest/gtest.h>

#include "LabelValuePair.h"
#include "LogStyle.h"
#include "PixClass.h"
#include "PixDebugger.h"
#include "PixDebuggerLayout.h"
#include "PixMake.h"
#include "PixPoint.h"
#include "PixReflect.h"
#include "TrackerProfile.h"

namespace {
// A plain copy of a style's data, so that expected values can be written as one line. The callback
// is left out and checked separately.
struct StyleRow {
    std::string prefix, color;
    int size;
    bool bold, italic, underlined;
    std::optional<std::string> errorSound;
    bool openConsole;
};
// The values are matched by position, and the three bools in the middle would swap without a
// compile error, so the order must follow StyleRow.
StyleRow rowOf(const LogStyle& s) {
    return {s.prefix, s.color, s.size, s.bold, s.italic, s.underlined, s.errorSound, s.openConsole};
}
// Compares field by field so that a failure names the field, with the prefix telling which style
// it belongs to.
void expectRow(const LogStyle& s, const StyleRow& want) {
    auto got = rowOf(s);
    EXPECT_EQ(got.prefix, want.prefix);
    EXPECT_EQ(got.color, want.color) << want.prefix;
    EXPECT_EQ(got.size, want.size);
    EXPECT_EQ(got.bold, want.bold);
    EXPECT_EQ(got.italic, want.italic);
    EXPECT_EQ(got.underlined, want.underlined);
    EXPECT_EQ(got.errorSound, want.errorSound) << want.prefix;
    EXPECT_EQ(got.openConsole, want.openConsole) << want.prefix;
    // Holds for every style passed here, so a style with a callback cannot use this helper.
    EXPECT_FALSE(static_cast<bool>(s.callbackFunction));
}
}  // namespace

TEST(LogStyleTest, BuiltInStylesAreMadeAtStartUp) {
    const std::string beep = "pix/sounds/beep";
    // Stops the test before the dereference below if the static styles have not been made.
    ASSERT_NE(LogStyle::NORMAL, nullptr);
    expectRow(*LogStyle::NORMAL, {"", "FFFFFF", 12, false, false, false, std::nullopt, false});
    // WARNING and ERROR are the two that carry a sound and open the console; the others have no
    // sound at all, which is nullopt and not an empty string.
    expectRow(*LogStyle::WARNING, {"[WARNING] ", "D9F85C", 12, false, false, false, beep, true});
    expectRow(*LogStyle::ERROR, {"[ERROR] ", "FF8888", 12, false, false, false, beep, true});
    expectRow(*LogStyle::NOTICE, {"[NOTICE] ", "5CF878", 12, false, false, false, std::nullopt, false});
    expectRow(*LogStyle::CONSOLE, {"> ", "5A96FA", 12, false, false, false, std::nullopt, false});
    // A style made with no arguments equals NORMAL field by field.
    auto plain = make<LogStyle>();
    expectRow(*plain, rowOf(*LogStyle::NORMAL));
}

TEST(LogStyleTest, FieldsByNameAndReplacedStyles) {
    auto s = make<LogStyle>("* ", "123456", 20, true, true, true, std::string("a/b"), true,
                            PixCallback<void()>([] {}));
    EXPECT_EQ(s->pixClass().name(), "pix.system.debug.log.LogStyle");
    EXPECT_EQ(PixReflect::getField(*s, "size").asInt(), 20);
    EXPECT_EQ(PixReflect::getField(*s, "errorSound").str(), "a/b");
    // Setting null by name empties the optional, so afterwards the style has no sound.
    EXPECT_TRUE(PixReflect::setField(*s, "errorSound", nullptr));
    EXPECT_FALSE(s->errorSound.has_value());
    EXPECT_TRUE(PixReflect::setField(*s, "color", "ABCDEF"));
    EXPECT_EQ(s->color, "ABCDEF");
    // The callback survives a round trip: fn still holds it after the field is cleared, so it can
    // be put back below.
    Dynamic fn = PixReflect::getField(*s, "callbackFunction");
    EXPECT_FALSE(fn.isNull());
    EXPECT_TRUE(PixReflect::setField(*s, "callbackFunction", nullptr));
    EXPECT_FALSE(static_cast<bool>(s->callbackFunction));
    EXPECT_TRUE(PixReflect::setField(*s, "callbackFunction", fn));
    EXPECT_TRUE(static_cast<bool>(s->callbackFunction));

    // The built-in styles are replaceable statics shared by all tests, so the old one is kept and
    // restored at the end.
    auto saved = LogStyle::WARNING;
    LogStyle::WARNING = s;
    EXPECT_EQ(LogStyle::WARNING->prefix, "* ");
    LogStyle::WARNING = saved;
}

// Both number and name are fixed here: inserting or reordering a case changes the ordinals and
// fails the test.
TEST(DebuggerLayoutTest, CasesKeepTheirDeclarationOrder) {
    EXPECT_EQ(pixEnumOrdinal(PixDebuggerLayout::STANDARD), 0);
    EXPECT_EQ(pixEnumOrdinal(PixDebuggerLayout::MICRO), 1);
    EXPECT_EQ(pixEnumOrdinal(PixDebuggerLayout::BIG), 2);
    EXPECT_EQ(pixEnumOrdinal(PixDebuggerLayout::TOP), 3);
    EXPECT_EQ(pixEnumOrdinal(PixDebuggerLayout::LEFT), 4);
    EXPECT_EQ(pixEnumOrdinal(PixDebuggerLayout::RIGHT), 5);
    EXPECT_EQ(pixEnumName(PixDebuggerLayout::LEFT), "LEFT");
    EXPECT_EQ(pixEnumFromName<PixDebuggerLayout>("RIGHT"), PixDebuggerLayout::RIGHT);
    EXPECT_STREQ(PixEnumInfo<PixDebuggerLayout>::name, "pix.system.debug.PixDebuggerLayout");
}

TEST(DebuggerOverlayTest, AnOverlayIsAnEmptySprite) {
    auto d = make<PixDebugger>();
    EXPECT_EQ(d->get_numChildren(), 0);
    std::shared_ptr<displaykit::DisplayObject> asObject = d;
    // The overlay must stay recognisable through a pointer to its base type, which needs a class
    // of its own and not a plain sprite.
    EXPECT_NE(std::dynamic_pointer_cast<PixDebugger>(asObject), nullptr);
}

TEST(TrackerProfileTest, TextFormListsVariablesAndExtensions) {
    auto p = make<TrackerProfile>(&PixPoint::staticClass(), std::vector<std::string>{"x", "y"});
    EXPECT_EQ(p->objectClass, &PixPoint::staticClass());
    // A list that was not set prints as null, which differs from an empty one.
    EXPECT_EQ(p->toString(), "(variables: [x,y] | extensions: null)");
    p->extensions = std::vector<const PixClass*>{&PixPoint::staticClass()};
    // Extensions are printed by class name, taken from the class itself so that the test does not
    // repeat it.
    EXPECT_EQ(p->toString(), "(variables: [x,y] | extensions: [" + PixPoint::staticClass().name() + "])");
    auto none = make<TrackerProfile>();
    EXPECT_EQ(none->toString(), "(variables: null | extensions: null)");
    EXPECT_EQ(p->pixClass().name(), "pix.system.debug.watch.TrackerProfile");
    EXPECT_EQ(PixClass::byName("pix.system.debug.watch.TrackerProfile"), &TrackerProfile::staticClass());
}

TEST(TrackerProfileTest, ANonClassGivesANullClass) {
    // The string spells a class name but is not a class value, and it is not looked up. The class
    // becomes null while the variables are kept.
    auto p = make<TrackerProfile>(Dynamic("pix.math.PixPoint"), std::vector<std::string>{"x"});
    EXPECT_EQ(p->objectClass, nullptr);
    ASSERT_TRUE(p->variables.has_value());
    EXPECT_EQ(p->variables->size(), 1u);

    auto q = make<TrackerProfile>(&PixPoint::staticClass());
    Dynamic cls = PixReflect::getField(*q, "objectClass");
    // classFrom undoes the wrapping that getField applies to a class.
    EXPECT_EQ(TrackerProfile::classFrom(cls), &PixPoint::staticClass());
    // The call still reports success, so its result cannot tell whether the value was usable; the
    // field has to be checked.
    EXPECT_TRUE(PixReflect::setField(*q, "objectClass", 42));
    EXPECT_EQ(q->objectClass, nullptr) << "a value of the wrong kind becomes null";
    EXPECT_TRUE(PixReflect::setField(*q, "objectClass", cls));
    EXPECT_EQ(q->objectClass, &PixPoint::staticClass());
    EXPECT_TRUE(PixReflect::setField(*q, "variables", Dynamic::array({"a", "b"})));
    EXPECT_EQ(q->variables, (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(PixReflect::setField(*q, "extensions", Dynamic::array({cls, "oops"})));
    ASSERT_TRUE(q->extensions.has_value());
    // A wrong element becomes null in its own place and is not dropped, so the list keeps its
    // length and readers must expect null entries.
    EXPECT_EQ(*q->extensions, (std::vector<const PixClass*>{&PixPoint::staticClass(), nullptr}));
}
