/*
 * Describes a small class tree at run time and then works on its objects through text names. Each
 * staticClass() builds one PixClass holding the name, base, interfaces and fields; the tests look
 * classes up, create objects from them, and use PixReflect to read and write fields by name or
 * dotted path. Values travel as Dynamic, which shares the object it wraps, so a write by name can
 * be checked on the typed pointer. TestBase and TestSprite log their setter calls, which shows
 * whether a write went through the right override.
 */
#include <gtest/gtest.h>

#include "PixClass.h"
#include "PixMake.h"
#include "PixReflect.h"

namespace {

class ITestDestroyable {
    PIX_INTERFACE(ITestDestroyable)
public:
    virtual ~ITestDestroyable() = default;
    virtual void destroy() = 0;
};

class ITestPooled : public ITestDestroyable {
    PIX_INTERFACE(ITestPooled)
public:
    virtual void put() = 0;
};

class TestPos : public PixReflectable {
    PIX_CLASS(TestPos)
public:
    // x is described with a setter and y without one, so the tests cover both ways of writing a
    // field.
    double x = 0, y = 0;
    double set_x(double v) { return x = v; }
};

class TestBase : public PixReflectable, public ITestDestroyable {
    PIX_CLASS(TestBase)
public:
    // Starts at 1 while init defaults to 0.5, so reading 0.5 proves that init ran.
    double alpha = 1;
    int count = 0;
    std::string label = "base";
    std::shared_ptr<TestPos> scale = std::make_shared<TestPos>();
    // Each set_alpha adds its class's word here, which tells an override from the base version and
    // from a direct store.
    std::vector<std::string> log;

    // Calls the virtual setter, so it must run after construction: from TestBase's constructor the
    // call would stop at the base version, and a sprite would log "base" instead of "sprite".
    void init(double a = 0.5) { set_alpha(a); }
    virtual double set_alpha(double v) {
        log.push_back("base");
        return alpha = v;
    }
    double get_twice() const { return alpha * 2; }
    void destroy() override {}
};

class TestSprite : public TestBase, public ITestPooled {
    PIX_CLASS(TestSprite)
public:
    bool flipX = false;
    double set_alpha(double v) override {
        log.push_back("sprite");
        // Caps the top end only: 3 is stored as 1, while a negative value is stored as it is. The
        // cap makes the override visible in the value as well as in the log.
        return alpha = v > 1 ? 1 : v;
    }
    void destroy() override {}
    void put() override {}
};

// run stays pure virtual, so no object can be made and canCreate() has to answer false even though
// the class is registered.
class TestAbstract : public PixReflectable {
    PIX_CLASS(TestAbstract)
public:
    virtual void run() = 0;
};
}  // namespace

const PixClass& ITestDestroyable::staticClass() {
    // A function-local static is built on the first call and reused after that. The tests depend
    // on this when they compare classes by address.
    static const PixClass& c =
        PixClass::define<ITestDestroyable>("test.ITestDestroyable").asInterface().build();
    return c;
}
const PixClass& ITestPooled::staticClass() {
    static const PixClass& c = PixClass::define<ITestPooled>("test.ITestPooled")
                                   .implements<ITestDestroyable>()
                                   .asInterface()
                                   .build();
    return c;
}
const PixClass& TestPos::staticClass() {
    static const PixClass& c = PixClass::define<TestPos>("test.TestPos")
                                   .field("x", &TestPos::x, &TestPos::set_x)
                                   .field("y", &TestPos::y)
                                   .build();
    return c;
}
const PixClass& TestBase::staticClass() {
    // The order of these calls is the order in which PixReflect::fields lists the names, with a
    // subclass's own fields after them. set_alpha is passed as a pointer to a virtual method, so
    // calling it on a sprite runs the sprite's override. The entry for twice has a getter and no
    // setter, which makes it read-only.
    static const PixClass& c = PixClass::define<TestBase>("test.sub.TestBase")
                                   .implements<ITestDestroyable>()
                                   .field("alpha", &TestBase::alpha, &TestBase::set_alpha)
                                   .field("count", &TestBase::count)
                                   .field("label", &TestBase::label)
                                   .field("scale", &TestBase::scale)
                                   .property("twice", &TestBase::get_twice)
                                   .build();
    return c;
}
const PixClass& TestSprite::staticClass() {
    static const PixClass& c = PixClass::define<TestSprite>("test.sub.TestSprite")
                                   .extends<TestBase>()
                                   .implements<ITestPooled>()
                                   .field("flipX", &TestSprite::flipX)
                                   .build();
    return c;
}
const PixClass& TestAbstract::staticClass() {
    static const PixClass& c = PixClass::define<TestAbstract>("test.TestAbstract").build();
    return c;
}
// The first test asks for the sprite by name before it calls any staticClass(), so the name has to
// be known through this registration.
PIX_REGISTER_CLASS(TestSprite)
PIX_REGISTER_CLASS(TestAbstract)

TEST(PixClass, RegisteredByNameCreatesAndAnswersIsInstance) {
    const PixClass* cls = PixClass::byName("test.sub.TestSprite");
    // Stops the test here, since the following lines dereference cls.
    ASSERT_NE(cls, nullptr);
    EXPECT_EQ(cls->simpleName(), "TestSprite");
    ASSERT_TRUE(cls->canCreate());
    std::shared_ptr<PixReflectable> obj = cls->create();
    ASSERT_NE(obj, nullptr);
    EXPECT_EQ(&obj->pixClass(), cls);
    auto sprite = std::dynamic_pointer_cast<TestSprite>(obj);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->alpha, 0.5) << "the factory runs init with its defaults";
    EXPECT_EQ(sprite->log, std::vector<std::string>{"sprite"});

    EXPECT_TRUE(TestSprite::staticClass().isInstance(obj));
    EXPECT_TRUE(TestBase::staticClass().isInstance(obj));
    EXPECT_TRUE(ITestPooled::staticClass().isInstance(obj));
    EXPECT_TRUE(ITestDestroyable::staticClass().isInstance(obj))
        << "through the base and the interface's base";
    EXPECT_FALSE(TestPos::staticClass().isInstance(obj));
    EXPECT_FALSE(TestSprite::staticClass().isInstance(make<TestBase>()));
    EXPECT_FALSE(TestBase::staticClass().isInstance(nullptr));
    EXPECT_EQ(TestSprite::staticClass().base(), &TestBase::staticClass());
    EXPECT_EQ(TestBase::staticClass().base(), nullptr);

    EXPECT_FALSE(TestAbstract::staticClass().canCreate());
    EXPECT_FALSE(ITestPooled::staticClass().canCreate());
    EXPECT_TRUE(ITestPooled::staticClass().isInterface());
    EXPECT_EQ(PixClass::byName("test.Nothing"), nullptr);
}

TEST(PixClass, FieldsGoThroughSettersAndSubclassesAddTheirs) {
    // The argument reaches init, so alpha starts at 0.25 and the log already holds one "sprite".
    auto sprite = make<TestSprite>(0.25);
    Dynamic target = sprite;
    EXPECT_EQ(PixReflect::fields(target),
              (std::vector<std::string>{"alpha", "count", "label", "scale", "twice", "flipX"}));
    // Drops the entry made by init, so the log checked below comes from the setField call alone.
    sprite->log.clear();
    EXPECT_TRUE(PixReflect::setField(target, "alpha", 3));
    EXPECT_EQ(sprite->alpha, 1.0) << "the base's field entry reaches the subclass's setter";
    EXPECT_EQ(sprite->log, std::vector<std::string>{"sprite"});
    // The getter computes from the capped alpha: 1 * 2 = 2, not 3 * 2 = 6.
    EXPECT_EQ(PixReflect::getField(target, "twice").asFloat(), 2.0);
    EXPECT_FALSE(PixReflect::setField(target, "twice", 5)) << "read-only";
    EXPECT_FALSE(PixReflect::setField(target, "missing", 5));
    EXPECT_TRUE(PixReflect::getField(target, "missing").isNull());
    EXPECT_TRUE(PixReflect::setField(target, "flipX", true));
    EXPECT_TRUE(sprite->flipX);
    // setField takes the object itself as well as a Dynamic. count is an int, so 2.9 loses its
    // fraction and becomes 2.
    EXPECT_TRUE(PixReflect::setField(*sprite, "count", 2.9));
    EXPECT_EQ(sprite->count, 2);
    EXPECT_TRUE(PixReflect::setField(target, "label", "hi"));
    EXPECT_EQ(PixReflect::getField(*sprite, "label").str(), "hi");
}

TEST(PixClass, DottedPathsReachNestedObjectsAndRecords) {
    auto sprite = make<TestSprite>();
    Dynamic target = sprite;
    // The first part of the path yields the shared TestPos, and the last part is written on that
    // object, so the sprite sees the change without scale being replaced.
    EXPECT_TRUE(PixReflect::setPath(target, "scale.x", 2.5));
    EXPECT_EQ(sprite->scale->x, 2.5);
    EXPECT_EQ(PixReflect::getPath(target, "scale.x").asFloat(), 2.5);
    EXPECT_FALSE(PixReflect::setPath(target, "label.x", 1)) << "a string has no fields";
    EXPECT_FALSE(PixReflect::setPath(target, "scale.z", 1));

    // A resolved handle can be written and read repeatedly without giving the path again.
    auto h = PixReflect::resolve(target, "scale.y");
    ASSERT_TRUE(h.has_value());
    EXPECT_TRUE(h->canWrite());
    EXPECT_TRUE(h->set(7));
    EXPECT_EQ(sprite->scale->y, 7.0);
    EXPECT_EQ(h->get().asFloat(), 7.0);

    Dynamic rec = Dynamic::record({{"pos", Dynamic::record({{"x", 1}})}, {"obj", target}});
    EXPECT_TRUE(PixReflect::setPath(rec, "pos.x", 4));
    EXPECT_TRUE(PixReflect::setPath(rec, "pos.newKey", 5)) << "records take any key";
    // The first 28 characters end just inside the key "obj", which keeps the sprite's own JSON out
    // of the comparison.
    EXPECT_EQ(rec.toJson().substr(0, 28), R"({"pos":{"x":4,"newKey":5},"o)");
    // The path crosses from a record into a described object; 0.75 is below the sprite's cap and
    // is stored unchanged.
    EXPECT_TRUE(PixReflect::setPath(rec, "obj.alpha", 0.75));
    EXPECT_EQ(sprite->alpha, 0.75);
    EXPECT_FALSE(PixReflect::resolve(rec, "nothing.x").has_value());
}

TEST(PixClass, ObjectsWriteTheirFieldsAsJson) {
    auto pos = make<TestPos>();
    pos->x = 1.5;
    EXPECT_EQ(Dynamic(pos).toJson(), R"({"x":1.5,"y":0})");
    EXPECT_EQ(Dynamic(pos).toString(), "test.TestPos");
}
