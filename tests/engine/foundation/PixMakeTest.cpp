/*
 * Checks how make builds objects: a class with an init method is constructed first and then has
 * init called with the arguments, while a class without one gets them in its constructor. Running
 * init after construction lets virtual calls reach the most derived class and lets the object
 * obtain a pointer to itself.
 */
#include <gtest/gtest.h>

#include "PixMake.h"
#include "PixReflectable.h"

namespace {
class Shape : public PixReflectable {
public:
    std::vector<std::string> calls;
    std::weak_ptr<PixReflectable> selfSeenInInit;
    double width = 0;

    void init(double w = 0) {
        // This would be empty inside a constructor, because the owning shared_ptr does not exist
        // yet at that point.
        selfSeenInInit = weak_from_this();
        set_width(w);
        initVars();
    }
    virtual double set_width(double v) {
        calls.push_back("Shape::set_width");
        return width = v;
    }
    virtual void initVars() { calls.push_back("Shape::initVars"); }
};

class Box : public Shape {
public:
    double border = 0;
    // Hides the base init instead of overriding it, so the base part runs only through the
    // explicit call below.
    void init(double w = 0, double b = 1) {
        Shape::init(w);
        border = b;
    }
    double set_width(double v) override {
        calls.push_back("Box::set_width");
        return width = v * 2;
    }
    void initVars() override { calls.push_back("Box::initVars"); }
};

struct Plain {
    int a = 0, b = 0;
    Plain() = default;
    Plain(int x, int y) : a(x), b(y) {}
};
}  // namespace

TEST(PixMake, VirtualCallsFromInitReachTheOverride) {
    auto box = make<Box>(10, 3);
    // Width 10 passes through Shape::init into the Box override, which doubles it to 20.
    EXPECT_EQ(box->calls, (std::vector<std::string>{"Box::set_width", "Box::initVars"}));
    EXPECT_EQ(box->width, 20);
    EXPECT_EQ(box->border, 3);
    EXPECT_EQ(box->selfSeenInInit.lock(), box) << "shared_from_this works inside init";

    auto defaults = make<Box>();
    EXPECT_EQ(defaults->border, 1) << "make with no arguments runs init's defaults";
    auto shape = make<Shape>(4);
    EXPECT_EQ(shape->calls, (std::vector<std::string>{"Shape::set_width", "Shape::initVars"}));
}

TEST(PixMake, ClassesWithoutInitUseTheirConstructor) {
    auto p = make<Plain>(1, 2);
    EXPECT_EQ(p->a, 1);
    EXPECT_EQ(p->b, 2);
    EXPECT_EQ(make<Plain>()->a, 0);
}
