/*
 * Exercises the release helpers, which destroy, pool, dispose or detach an object and return null
 * so that the caller can clear its own reference in the same statement. Logged objects write each
 * call into a shared log, which makes the order of calls checkable as well as their number.
 * Bitmaps are judged by their size dropping to zero, and display objects by their parent and child
 * counts.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "IPixPooled.h"
#include "PixDestroyUtil.h"
#include "displaykit/bitmap/BitmapData.h"
#include "displaykit/display/Sprite.h"

namespace {

// Writes destroy and put calls to a log owned by the test, so that log must outlive the object.
// With appendTo and toAppend set, destroy also lengthens a list while it is being walked.
struct Logged : IPixPooled {
    std::vector<std::string>* log;
    std::string name;
    std::vector<std::shared_ptr<Logged>>* appendTo = nullptr;  // grows the list being walked
    std::shared_ptr<Logged> toAppend;

    Logged(std::vector<std::string>* log, std::string name) : log(log), name(std::move(name)) {}
    void destroy() override {
        log->push_back("destroy " + name);
        // The exchange empties toAppend as it hands the object over, so a second destroy of this
        // object appends nothing.
        if (appendTo && toAppend) appendTo->push_back(std::exchange(toAppend, nullptr));
    }
    void put() override { log->push_back("put " + name); }
};

}  // namespace

TEST(PixDestroyUtil, NullGivesNullAndDoesNothing) {
    // The null needs a type because the helper works out its element type from the argument.
    EXPECT_EQ(PixDestroyUtil::destroy(std::shared_ptr<Logged>()), nullptr);
    EXPECT_EQ(PixDestroyUtil::put(static_cast<Logged*>(nullptr)), nullptr);
    EXPECT_EQ(PixDestroyUtil::destroyArray(static_cast<std::vector<std::shared_ptr<Logged>>*>(nullptr)),
              nullptr);
    EXPECT_EQ(PixDestroyUtil::putArray(std::shared_ptr<std::vector<std::shared_ptr<Logged>>>()), nullptr);
    EXPECT_EQ(PixDestroyUtil::dispose(nullptr), nullptr);
    EXPECT_EQ(PixDestroyUtil::disposeIfNotEqual(nullptr, 1, 1), nullptr);
    EXPECT_EQ(PixDestroyUtil::removeChild(nullptr, nullptr), nullptr);
}

TEST(PixDestroyUtil, ReleasesAndClearsAFieldInOneStatement) {
    std::vector<std::string> log;
    auto field = std::make_shared<Logged>(&log, "a");
    field = PixDestroyUtil::destroy(field);
    EXPECT_EQ(field, nullptr);
    auto pooled = std::make_shared<Logged>(&log, "p");
    // The same object is held through its interface type, which shows that put needs only
    // IPixPooled.
    std::shared_ptr<IPixPooled> asPooled = pooled;
    asPooled = PixDestroyUtil::put(asPooled);
    EXPECT_EQ(asPooled, nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"destroy a", "put p"}));
}

TEST(PixDestroyUtil, DestroyArrayWalksTheGrowingListAndEmptiesIt) {
    std::vector<std::string> log;
    auto list = std::make_shared<std::vector<std::shared_ptr<Logged>>>();
    auto a = std::make_shared<Logged>(&log, "a");
    auto b = std::make_shared<Logged>(&log, "b");
    // A raw pointer is enough here: list outlives the walk, and owning it from an element would
    // form a cycle.
    a->appendTo = list.get();
    a->toAppend = std::make_shared<Logged>(&log, "late");
    list->push_back(a);
    list->push_back(nullptr);
    list->push_back(b);
    list->push_back(b);  // listed twice: destroyed twice
    auto same = list;
    EXPECT_EQ(PixDestroyUtil::destroyArray(list), nullptr);
    // a adds "late" at index 4, the null at index 1 is skipped, and b is met at indexes 2 and 3.
    // Reaching "late" means the size is read again during the walk, not fixed at 4 beforehand.
    EXPECT_EQ(log, (std::vector<std::string>{"destroy a", "destroy b", "destroy b", "destroy late"}));
    // The list object is emptied in place, so other holders of it see it empty too.
    EXPECT_EQ(same, list);
    EXPECT_TRUE(list->empty());

    log.clear();
    std::vector<std::shared_ptr<Logged>> pooled = {b, nullptr, a};
    PixDestroyUtil::putArray(pooled);
    EXPECT_EQ(log, (std::vector<std::string>{"put b", "put a"}));
    EXPECT_TRUE(pooled.empty());
}

TEST(PixDestroyUtil, DisposeIfNotEqual) {
    auto bitmap = std::make_shared<displaykit::BitmapData>(64, 32);
    EXPECT_EQ(PixDestroyUtil::disposeIfNotEqual(bitmap, 64, 32), bitmap);
    EXPECT_EQ(bitmap->get_width(), 64);
    // One differing side is enough: the width still matches and only 33 against 32 fails. The
    // local pointer keeps the object alive, so its zeroed size can be read afterwards.
    EXPECT_EQ(PixDestroyUtil::disposeIfNotEqual(bitmap, 64, 33), nullptr);
    EXPECT_EQ(bitmap->get_width(), 0);
    EXPECT_EQ(bitmap->get_height(), 0);

    auto other = std::make_shared<displaykit::BitmapData>(4, 4);
    EXPECT_EQ(PixDestroyUtil::dispose(other), nullptr);
    EXPECT_EQ(other->get_width(), 0);
}

TEST(PixDestroyUtil, RemoveChild) {
    auto root = std::make_shared<displaykit::Sprite>();
    auto middle = root->addChild(std::make_shared<displaykit::Sprite>());
    auto leaf = middle->addChild(std::make_shared<displaykit::Sprite>());
    auto stranger = std::make_shared<displaykit::Sprite>();
    auto elsewhere = std::make_shared<displaykit::Sprite>();
    auto lodger = elsewhere->addChild(std::make_shared<displaykit::Sprite>());

    // A sprite with no parent must be accepted without an error or any change to root.
    PixDestroyUtil::removeChild(root, stranger);
    PixDestroyUtil::removeChild(root, lodger);  // inside another tree: left alone
    EXPECT_EQ(lodger->get_parent(), elsewhere.get());
    PixDestroyUtil::removeChild(root, root);  // the container itself is not its own child
    EXPECT_EQ(root->get_numChildren(), 1);

    // A descendant deeper down leaves the container that holds it.
    EXPECT_EQ(PixDestroyUtil::removeChild(root, leaf), nullptr);
    EXPECT_EQ(leaf->get_parent(), nullptr);
    EXPECT_EQ(middle->get_numChildren(), 0);
    // middle goes last because leaf could only be found under root while middle was still
    // attached.
    PixDestroyUtil::removeChild(root, middle);
    EXPECT_EQ(root->get_numChildren(), 0);
}
