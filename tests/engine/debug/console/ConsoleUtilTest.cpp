// The console command layer: the trailing ";" rule, registrations, what a
// command can reach, the field listing and its order, and the script errors.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "ConsoleFrontEnd.h"
#include "ConsoleUtil.h"
#include "PixClass.h"
#include "PixFunction.h"
#include "PixG.h"
#include "PixMake.h"
#include "ScriptError.h"

namespace {
// A property with accessors and no field of its name, a field with accessors
// of the same name, a plain field and a method.
class ConsoleThing : public PixReflectable {
    PIX_CLASS(ConsoleThing)
public:
    double speed = 0;
    int setterCalls = 0;
    int size_ = 3;
    int _hidden = 0;
    static int COUNT;

    int get_size() const { return size_; }
    int set_size(int v) { return size_ = v; }
    double get_speed() const { return speed; }
    double set_speed(double v) {
        setterCalls++;
        return speed = v;
    }
    double scaled(double factor, double offset) const { return speed * factor + offset; }
};
int ConsoleThing::COUNT = 7;

const PixClass& ConsoleThing::staticClass() {
    static const PixClass& cls = PixClass::define<ConsoleThing>("test.console.ConsoleThing")
                                     .field("speed", &ConsoleThing::speed, &ConsoleThing::set_speed)
                                     .field("_hidden", &ConsoleThing::_hidden)
                                     .method("get_size", &ConsoleThing::get_size)
                                     .method("set_size", &ConsoleThing::set_size)
                                     .method("get_speed", &ConsoleThing::get_speed)
                                     .method("set_speed", &ConsoleThing::set_speed)
                                     .method("scaled", &ConsoleThing::scaled)
                                     .staticField("COUNT", &ConsoleThing::COUNT)
                                     .staticField("__constructs__", &ConsoleThing::COUNT)
                                     .build();
    return cls;
}

using Kind = ScriptError::Kind;

// The kind and detail of the error a command throws; fails when it throws none.
std::pair<Kind, std::string> errorOf(const std::string& command) {
    try {
        ConsoleUtil::runCommand(command);
    } catch (const ScriptError& e) {
        return {e.kind, e.detail};
    }
    ADD_FAILURE() << "no error from: " << command;
    return {Kind::EInvalidChar, "<none>"};
}

class ConsoleUtilTest : public ::testing::Test {
protected:
    void SetUp() override { ConsoleUtil::init(); }
    void TearDown() override {
        ConsoleUtil::parser = nullptr;
        ConsoleUtil::interp = nullptr;
    }
    static std::vector<std::string> globals() { return ConsoleUtil::interp->getGlobals(); }
};
}  // namespace

TEST_F(ConsoleUtilTest, InitMakesOneParserAndInterpreterWithThePredefinedNames) {
    ASSERT_NE(ConsoleUtil::parser, nullptr);
    EXPECT_TRUE(ConsoleUtil::parser->allowJSON);
    EXPECT_TRUE(ConsoleUtil::parser->allowTypes);
    EXPECT_EQ(globals(), (std::vector<std::string>{"null", "true", "false", "trace"}));
    EXPECT_TRUE(ConsoleUtil::runCommand("null").isNull());
    EXPECT_EQ(ConsoleUtil::runCommand("true"), Dynamic(true));
    EXPECT_EQ(ConsoleUtil::runCommand("false"), Dynamic(false));
    EXPECT_TRUE(PixFunction::isFunction(ConsoleUtil::runCommand("trace")));
    EXPECT_TRUE(ConsoleUtil::runCommand("trace('hello', 1)").isNull());

    // init again drops registrations and locals.
    ConsoleUtil::registerObject("a", "text");
    ConsoleUtil::runCommand("var b = 1");
    ConsoleUtil::init();
    EXPECT_EQ(globals(), (std::vector<std::string>{"null", "true", "false", "trace"}));
}

TEST_F(ConsoleUtilTest, OneTrailingSemicolonIsDropped) {
    ConsoleUtil::registerObject("x", "value");
    EXPECT_EQ(ConsoleUtil::runCommand("x;").str(), "value");
    EXPECT_EQ(ConsoleUtil::runCommand("x").str(), "value");
    // "x;;" leaves "x;" for the parser: still the one statement.
    auto parsed = ConsoleUtil::parseCommand("x;;");
    ASSERT_NE(parsed, nullptr);
    EXPECT_EQ(parsed->kind, ScriptExpr::Kind::Ident);
    EXPECT_EQ(ConsoleUtil::runExpr(parsed).str(), "value");
    // Nothing but ";" parses as an empty script.
    EXPECT_TRUE(ConsoleUtil::runCommand(";").isNull());
}

TEST_F(ConsoleUtilTest, RegistrationRules) {
    const std::vector<std::string> before = globals();
    ConsoleUtil::registerObject("n1", 5);
    ConsoleUtil::registerObject("n2", 2.5);
    ConsoleUtil::registerObject("b", true);
    ConsoleUtil::registerObject("f", PixFunction::value([](const PixFunction::Args&) { return Dynamic(); }));
    ConsoleUtil::registerFunction("g", nullptr);
    ConsoleUtil::registerFunction("g", "not a function");
    ConsoleUtil::registerFunction("g", 3);
    ConsoleUtil::registerFunction("g", Dynamic::record());
    EXPECT_EQ(globals(), before);

    // null is stored and reads as null.
    ConsoleUtil::registerObject("nothing", nullptr);
    EXPECT_EQ(globals().back(), "nothing");
    EXPECT_TRUE(ConsoleUtil::runCommand("nothing").isNull());

    // Strings, arrays, records, objects and classes are stored.
    auto thing = make<ConsoleThing>();
    ConsoleUtil::registerObject("s", "text");
    ConsoleUtil::registerObject("a", Dynamic::array({1, 2}));
    ConsoleUtil::registerObject("r", Dynamic::record({{"k", 4}}));
    ConsoleUtil::registerObject("o", thing);
    ConsoleUtil::registerObject("C", PixClass::value(&ConsoleThing::staticClass()));
    ConsoleUtil::registerObject("h", Dynamic::opaque(std::make_shared<int>(1)));
    EXPECT_TRUE(ConsoleUtil::runCommand("h").isOpaque());
    EXPECT_EQ(ConsoleUtil::runCommand("s").str(), "text");
    EXPECT_EQ(ConsoleUtil::runCommand("a").size(), 2u);
    EXPECT_EQ(ConsoleUtil::runCommand("r.k").asInt(), 4);
    EXPECT_EQ(ConsoleUtil::runCommand("o").object(), thing);
    EXPECT_EQ(ConsoleUtil::runCommand("C.COUNT").asInt(), 7);

    // A second registration under a name replaces the first, in its place.
    size_t count = globals().size();
    ConsoleUtil::registerObject("s", "other");
    EXPECT_EQ(ConsoleUtil::runCommand("s").str(), "other");
    ConsoleUtil::registerFunction("fn",
                                  PixFunction::value([](const PixFunction::Args&) { return Dynamic(1); }));
    ConsoleUtil::registerFunction("fn",
                                  PixFunction::value([](const PixFunction::Args& a) { return a.at(0); }));
    EXPECT_EQ(ConsoleUtil::runCommand("fn(9)").asInt(), 9);
    EXPECT_EQ(globals().size(), count + 1);
}

TEST_F(ConsoleUtilTest, CommandsReadWriteAndCallThroughReflection) {
    auto thing = make<ConsoleThing>();
    thing->speed = 2;
    ConsoleUtil::registerObject("o", thing);

    // A write runs the setter and answers the value passed in.
    EXPECT_EQ(ConsoleUtil::runCommand("o.speed = 4").asFloat(), 4.0);
    EXPECT_EQ(thing->setterCalls, 1);
    EXPECT_EQ(ConsoleUtil::runCommand("o.speed").asFloat(), 4.0);
    // A method of a registered object, called with arguments.
    EXPECT_EQ(ConsoleUtil::runCommand("o.scaled(3, 0.5)").asFloat(), 12.5);
    // A method read without a call is a bound function that can be called later.
    ConsoleUtil::runCommand("var m = o.scaled");
    EXPECT_EQ(ConsoleUtil::runCommand("m(1, 1)").asFloat(), 5.0);
    // A missing field reads as null; writing it is refused, naming the field.
    EXPECT_TRUE(ConsoleUtil::runCommand("o.nothing").isNull());
    EXPECT_EQ(errorOf("o.nothing = 1"), std::make_pair(Kind::EInvalidAccess, std::string("nothing")));

    // JSON objects and arrays, typed declarations, assignment to a global.
    Dynamic v = ConsoleUtil::runCommand(R"({"a": 1, b: [2.5, 'x', {}], "c": o.speed})");
    ASSERT_TRUE(v.isRecord());
    EXPECT_EQ(v.keys(), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(v.get("b").at(0).asFloat(), 2.5);
    EXPECT_EQ(v.get("b").at(1).str(), "x");
    EXPECT_EQ(v.get("c").asFloat(), 4.0);
    ConsoleUtil::runCommand("var big : Map<String, Int> = 0x10");
    EXPECT_EQ(ConsoleUtil::runCommand("big").asInt(), 16);
    EXPECT_EQ(ConsoleUtil::runCommand("g = 'global'; g").str(), "global");
    EXPECT_EQ(ConsoleUtil::interp->variables.find("g")->str(), "global");
}

TEST_F(ConsoleUtilTest, StringsAndArraysAnswerTheirClassFieldsAndMethods) {
    struct Case {
        const char* command;
        const char* json;  // the value the command gives, as JSON
    };
    const Case cases[] = {
        {"\"abc\".length", "3"},
        {"[1,2].length", "2"},
        {"[].length", "0"},
        // Positions count characters, not bytes.
        {"\"h\u00e9llo\".length", "5"},
        {"\"h\u00e9llo\".charAt(2)", "\"l\""},
        {"\"abc\".charAt(3)", "\"\""},
        {"\"abc\".charCodeAt(0)", "97"},
        {"\"abc\".charCodeAt(9)", "null"},
        {"\"a,b,,c\".split(\",\")", "[\"a\",\"b\",\"\",\"c\"]"},
        {"\"ab\".split(\"\")", "[\"a\",\"b\"]"},
        {"\"abcdef\".substr(2)", "\"cdef\""},
        {"\"abcdef\".substr(1, 9)", "\"bcdef\""},
        {"\"abcdef\".substring(4, 1)", "\"bcd\""},
        {"\"abcabc\".indexOf(\"c\", 3)", "5"},
        {"\"abcabc\".indexOf(\"z\")", "-1"},
        {"\"abcabc\".lastIndexOf(\"a\")", "3"},
        {"\"abcabc\".lastIndexOf(\"a\", 2)", "0"},
        {"\"MiXed 1\".toLowerCase()", "\"mixed 1\""},
        {"\"MiXed 1\".toUpperCase()", "\"MIXED 1\""},
        {"\"abc\".toString()", "\"abc\""},
        {"\"abc\".missing", "null"},
        {"[3,1,2].indexOf(2)", "2"},
        {"[3,1,3].lastIndexOf(3)", "2"},
        {"[1,2].contains(2)", "true"},
        {"[1,2,3].slice(1)", "[2,3]"},
        {"[1,'x'].join(\"-\")", "\"1-x\""},
        {"[1].concat([2,3])", "[1,2,3]"},
        {"[1,[2]].toString()", "\"[1,[2]]\""},
    };
    for (const Case& c : cases) EXPECT_EQ(ConsoleUtil::runCommand(c.command).toJson(), c.json) << c.command;

    // An array's methods change that very list; a string's length cannot be written.
    Dynamic list = Dynamic::array({1, 2});
    ConsoleUtil::registerObject("a", list);
    EXPECT_EQ(ConsoleUtil::runCommand("a.push(3)").asInt(), 3);
    ConsoleUtil::runCommand("a.insert(0, 0)");
    EXPECT_EQ(list.toJson(), "[0,1,2,3]");
    EXPECT_EQ(ConsoleUtil::runCommand("a.splice(1, 2)").toJson(), "[1,2]");
    EXPECT_EQ(ConsoleUtil::runCommand("a.pop()").asInt(), 3);
    EXPECT_EQ(ConsoleUtil::runCommand("a.remove(0)"), Dynamic(true));
    EXPECT_EQ(ConsoleUtil::runCommand("a.length").asInt(), 0);
    EXPECT_TRUE(ConsoleUtil::runCommand("a.shift()").isNull());
    EXPECT_EQ(errorOf("\"abc\".length = 1"), std::make_pair(Kind::EInvalidAccess, std::string("length")));

    // The field listing holds the class's fields and methods.
    EXPECT_EQ(ConsoleUtil::getFields("abc"),
              (std::vector<std::string>{"charAt", "charCodeAt", "indexOf", "lastIndexOf", "length", "split",
                                        "substr", "substring", "toLowerCase", "toString", "toUpperCase"}));
    std::vector<std::string> arrayFields = ConsoleUtil::getFields(Dynamic::array());
    for (const char* name : {"length", "push", "pop", "splice", "join", "indexOf"})
        EXPECT_EQ(std::count(arrayFields.begin(), arrayFields.end(), name), 1) << name;
}

TEST_F(ConsoleUtilTest, NegativeNumbersAndUnaryMinus) {
    auto thing = make<ConsoleThing>();
    ConsoleUtil::registerObject("o", thing);
    EXPECT_EQ(ConsoleUtil::runCommand("o.speed = -5").asFloat(), -5.0);
    EXPECT_EQ(thing->speed, -5.0);
    EXPECT_EQ(thing->setterCalls, 1);

    struct Case {
        const char* command;
        Dynamic value;
    };
    const Case cases[] = {
        {"-5", -5},
        {"-2.5", -2.5},
        {"- 7", -7},
        {"--3", 3},
        {"-0x10", -16},
        {"-2147483648", INT_MIN},
        {"-(-2147483648)", 2147483648.0},
        {"-o.speed", 5.0},
        {"-\"abc\".length", -3},
        {"-(4)", -4},
        {"1e-3", 0.001},
    };
    for (const Case& c : cases) {
        Dynamic v = ConsoleUtil::runCommand(c.command);
        EXPECT_EQ(v.type(), c.value.type()) << c.command;
        EXPECT_EQ(v, c.value) << c.command;
    }
    EXPECT_EQ(ConsoleUtil::runCommand("[-1, {a: -2.5}]").toJson(), "[-1,{\"a\":-2.5}]");
    EXPECT_EQ(ConsoleUtil::runCommand("\"abcdef\".substr(-3, 2)").str(), "de");
    EXPECT_EQ(ConsoleUtil::runCommand("[1,2,3].slice(-2)").toJson(), "[2,3]");
    ConsoleUtil::runCommand("var v = -1");
    EXPECT_EQ(ConsoleUtil::runCommand("v").asInt(), -1);
}

TEST_F(ConsoleUtilTest, FacadeStaticsAndFrontEndRegistrations) {
    // The console front end hands its registrations over once the console exists.
    PixG::console->registerClass(PixG::staticClass());
    PixG::console->registerObject("thing", make<ConsoleThing>());
    PixG::console->registerObject("ignored", 1);
    PixG::console->registerFunction(
        "twice", PixFunction::value([](const PixFunction::Args& a) { return Dynamic(a.at(0).asInt() * 2); }));
    int oldWidth = PixG::width;
    PixG::width = 1280;
    EXPECT_EQ(ConsoleUtil::runCommand("PixG.width").asInt(), 1280);
    EXPECT_EQ(ConsoleUtil::runCommand("twice(PixG.width)").asInt(), 2560);
    EXPECT_EQ(ConsoleUtil::runCommand("thing.get_size()").asInt(), 3);
    PixG::width = oldWidth;
    std::vector<std::string> g = globals();
    EXPECT_EQ(std::count(g.begin(), g.end(), "ignored"), 0);

    // Before init there is no console: registrations are dropped, not fatal.
    ConsoleUtil::interp = nullptr;
    PixG::console->registerObject("late", "x");
    PixG::console->registerFunction("late",
                                    PixFunction::value([](const PixFunction::Args&) { return Dynamic(); }));
}

TEST_F(ConsoleUtilTest, LocalsPersistBetweenCommands) {
    ConsoleUtil::runCommand("var a = 1");
    EXPECT_EQ(globals(), (std::vector<std::string>{"a", "null", "true", "false", "trace"}));
    EXPECT_EQ(ConsoleUtil::runCommand("a").asInt(), 1);
    // A block forgets what it declared once it ends; a failed one keeps it.
    EXPECT_EQ(ConsoleUtil::runCommand("var b = 2; b").asInt(), 2);
    EXPECT_EQ(errorOf("b"), std::make_pair(Kind::EUnknownVariable, std::string("b")));
    errorOf("var c = 3; missing");
    EXPECT_EQ(ConsoleUtil::runCommand("c").asInt(), 3);
    // A name in both maps is listed twice, locals first.
    ConsoleUtil::runCommand("var null = 5");
    std::vector<std::string> g = globals();
    EXPECT_EQ(std::count(g.begin(), g.end(), "null"), 2);
    EXPECT_EQ(ConsoleUtil::runCommand("null").asInt(), 5);
}

TEST_F(ConsoleUtilTest, FieldsOfNullAndOtherErrorsReachTheCaller) {
    ConsoleUtil::registerObject("n", nullptr);
    ConsoleUtil::registerObject("one", "1");
    struct Case {
        const char* command;
        Kind kind;
        const char* detail;
    };
    const Case cases[] = {
        {"n.x", Kind::EInvalidAccess, "x"},
        {"n.y = 2", Kind::EInvalidAccess, "y"},
        {"n.x.z", Kind::EInvalidAccess, "x"},
        {"undefinedName", Kind::EUnknownVariable, "undefinedName"},
        {"one()", Kind::EInvalidCall, "one"},
        {"a b", Kind::EUnexpected, "'b'"},
        {"'open", Kind::EUnterminatedString, ""},
        {"1 + 2", Kind::EInvalidChar, "+"},
        {"5 - 3", Kind::EUnexpected, "'-'"},
        {"-'abc'", Kind::EInvalidOp, "-"},
        {"-n", Kind::EInvalidOp, "-"},
        {"o = -", Kind::EUnexpected, "end of script"},
        {"var", Kind::EUnexpected, "end of script"},
        {"f(", Kind::EUnexpected, "end of script"},
        {"3 = 4", Kind::EUnexpected, "'='"},
        {"{a: 1 b: 2}", Kind::EUnexpected, "'b'"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(errorOf(c.command), std::make_pair(c.kind, std::string(c.detail))) << c.command;

    // Without the console's options, quoted keys and types are syntax errors.
    ScriptParser plain;
    EXPECT_THROW(plain.parseString(R"({"a": 1})"), ScriptError);
    EXPECT_THROW(plain.parseString("var x : Int = 1"), ScriptError);
    EXPECT_NO_THROW(plain.parseString("{a: 1}"));

    // Deep nesting is refused instead of exhausting the stack.
    std::string deep(5000, '(');
    EXPECT_EQ(errorOf(deep + "1" + std::string(5000, ')')).first, Kind::ETooDeep);
    std::string chain = "n";
    for (int i = 0; i < 5000; i++) chain += ".x";
    EXPECT_EQ(errorOf(chain).first, Kind::ETooDeep);
}

TEST_F(ConsoleUtilTest, CommandsReachOnlyRegisteredNames) {
    // Registered classes exist in the registry, but a command does not see them
    // until the console registers them; nothing names files, processes or code.
    ASSERT_NE(PixClass::byName("pix.PixG"), nullptr);
    for (const char* name : {"PixG", "ConsoleUtil", "Sys", "File", "Type", "this"})
        EXPECT_EQ(errorOf(name).first, Kind::EUnknownVariable) << name;
    EXPECT_EQ(errorOf("new Thing()").first, Kind::EUnexpected);
    EXPECT_EQ(errorOf("import a.b").first, Kind::EUnexpected);
}

TEST_F(ConsoleUtilTest, FieldListing) {
    auto thing = make<ConsoleThing>();
    // speed has a field and both accessors: once; size only accessors: once;
    // methods are listed; underscore names last.
    EXPECT_EQ(ConsoleUtil::getFields(thing),
              (std::vector<std::string>{"scaled", "size", "speed", "_hidden"}));
    // A class lists its statics, never "__constructs__".
    EXPECT_EQ(ConsoleUtil::getFields(PixClass::value(&ConsoleThing::staticClass())),
              (std::vector<std::string>{"COUNT"}));
    // Nothing for null, numbers, booleans and functions.
    for (const Dynamic& v : {Dynamic(), Dynamic(1), Dynamic(1.5), Dynamic(true),
                             PixFunction::value([](const PixFunction::Args&) { return Dynamic(); })})
        EXPECT_TRUE(ConsoleUtil::getFields(v).empty()) << v.toString();
    // A record lists its keys.
    EXPECT_EQ(ConsoleUtil::getFields(Dynamic::record({{"b", 1}, {"a", 2}})),
              (std::vector<std::string>{"a", "b"}));
}

TEST_F(ConsoleUtilTest, SortFieldsPutsUnderscoreNamesLastIgnoringCase) {
    EXPECT_EQ(ConsoleUtil::sortFields({"b", "_a", "A", "__a", "a", "_B", "Z", "c"}),
              (std::vector<std::string>{"A", "a", "b", "c", "Z", "__a", "_a", "_B"}));
    EXPECT_TRUE(ConsoleUtil::sortFields({}).empty());
}
