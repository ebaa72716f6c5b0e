// The basic object: flags, kill and revive, cameras and the debug text.
#include <gtest/gtest.h>

#include "PixBasic.h"
#include "PixCamera.h"
#include "PixG.h"
#include "PixMake.h"
#include "PixReflect.h"

// The default camera list is static and outlives a test, so the fixture puts it back after each
// one. Cameras a, b and c are told apart by identity alone.
class BasicTest : public ::testing::Test {
protected:
    std::shared_ptr<PixCamera::CameraList> savedDefaults;
    std::shared_ptr<PixCamera> a, b, c;
    void SetUp() override {
        PixG::staticInit();
        PixG::width = 1280;
        PixG::height = 720;
        // This keeps the pointer and not a copy of the list, so a test that wants other defaults
        // has to install a new list instead of changing this one in place.
        savedDefaults = PixCamera::defaultCameras;
        a = make<PixCamera>();
        b = make<PixCamera>();
        c = make<PixCamera>();
    }
    void TearDown() override {
        PixCamera::defaultCameras = savedDefaults;
        PixG::staticInit();
    }
};

TEST_F(BasicTest, NewObjectDefaultsAndDefaultCameras) {
    auto o = make<PixBasic>();
    EXPECT_EQ(o->ID, -1);
    EXPECT_TRUE(o->active && o->visible && o->alive && o->exists);
    EXPECT_EQ(o->pixType, 0);
    EXPECT_EQ(o->_cameras, nullptr);
    // The object was made before this swap and still reports the new list: a null _cameras means
    // the defaults are looked up at each call.
    PixCamera::defaultCameras = std::make_shared<PixCamera::CameraList>();
    EXPECT_EQ(o->get_cameras(), PixCamera::defaultCameras);
    // An empty default list gives a null camera instead of a read past the end.
    EXPECT_EQ(o->get_camera(), nullptr);
    PixCamera::defaultCameras->push_back(a);
    EXPECT_EQ(o->get_camera(), a);
    EXPECT_EQ(o->toString(), "(active: true | visible: true | alive: true | exists: true)");
}

TEST_F(BasicTest, KillReviveAndDestroyGoThroughTheFlags) {
    auto o = make<PixBasic>();
    // Cleared beforehand to show that neither kill nor revive touches active; it stays false
    // through both.
    o->active = false;
    o->kill();
    EXPECT_FALSE(o->alive);
    EXPECT_FALSE(o->exists);
    EXPECT_FALSE(o->active);
    o->revive();
    EXPECT_TRUE(o->alive && o->exists && o->visible);
    EXPECT_FALSE(o->active);
    // Gives the object a list of its own, so that the fallback to the defaults below proves
    // destroy dropped it.
    o->set_camera(a);
    o->destroy();
    EXPECT_FALSE(o->exists);
    EXPECT_EQ(o->get_cameras(), PixCamera::defaultCameras);
}

TEST_F(BasicTest, SetCameraMakesOrChangesTheOwnList) {
    PixCamera::defaultCameras = std::make_shared<PixCamera::CameraList>(PixCamera::CameraList{a});
    auto o = make<PixBasic>();
    EXPECT_EQ(o->set_camera(b), b);
    ASSERT_TRUE(o->_cameras);
    EXPECT_EQ(*o->_cameras, PixCamera::CameraList{b});
    // The defaults are now a and c, but the object's own list still has one entry.
    PixCamera::defaultCameras->push_back(c);
    EXPECT_EQ(o->get_cameras()->size(), 1u) << "no longer follows the default list";

    // Shared lists: replacing the first camera changes both objects; later entries stay.
    auto shared = std::make_shared<PixCamera::CameraList>(PixCamera::CameraList{a, b});
    auto p = make<PixBasic>();
    auto q = make<PixBasic>();
    p->set_cameras(shared);
    q->set_cameras(shared);
    // Writes into index 0 of the list both objects hold, turning {a, b} into {c, b} for q as well.
    p->set_camera(c);
    EXPECT_EQ(q->get_camera(), c);
    EXPECT_EQ((*q->get_cameras())[1], b);

    // An own empty list: camera falls back to the defaults, cameras stays empty.
    auto empty = make<PixBasic>();
    empty->set_cameras(std::make_shared<PixCamera::CameraList>());
    EXPECT_EQ(empty->get_camera(), a);
    EXPECT_TRUE(empty->get_cameras()->empty());
    empty->set_camera(b);
    EXPECT_EQ(*empty->_cameras, PixCamera::CameraList{b});

    // Null gives up the own list, unlike an empty one, and the object follows the defaults again.
    p->set_cameras(nullptr);
    EXPECT_EQ(p->get_cameras(), PixCamera::defaultCameras);
}

TEST_F(BasicTest, FlagsAreReachableByNameThroughTheSetters) {
    // Counting in an override shows that a write by name goes through the virtual setter and not
    // straight to the field.
    struct Watched : PixBasic {
        int exists_calls = 0;
        bool set_exists(bool v) override {
            exists_calls++;
            return PixBasic::set_exists(v);
        }
    };
    auto o = make<Watched>();
    EXPECT_TRUE(PixReflect::setField(*o, "exists", false));
    EXPECT_EQ(o->exists_calls, 1);
    EXPECT_FALSE(o->exists);
    EXPECT_EQ(PixReflect::getField(*o, "ID").asInt(), -1);
}
