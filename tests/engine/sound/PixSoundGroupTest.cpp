// Volume groups: membership kept from both sides, volume applied to members at once.
#include "PixSound.h"
#include "PixSoundGroup.h"
#include "SoundTestSupport.h"
#include "displaykit/sound/SoundChannel.h"

using namespace soundtest;

namespace {

using PixSoundGroupTest = SoundTest;

TEST_F(PixSoundGroupTest, ASoundBelongsToOneGroupWhicheverSideChangesIt) {
    auto first = make<PixSoundGroup>(), second = make<PixSoundGroup>();
    auto a = make<PixSound>(), b = make<PixSound>();

    // add reports whether membership changed: true for a sound it did not hold, false for one
    // already in it.
    EXPECT_TRUE(first->add(a));
    EXPECT_FALSE(first->add(a));
    EXPECT_EQ(a->get_group(), first);
    first->add(b);

    // Through the second group's add.
    EXPECT_TRUE(second->add(a));
    EXPECT_EQ(a->get_group(), second);
    // second->add took a out of the first group as well, so no sound is listed by two groups, and
    // b keeps its place.
    EXPECT_EQ(first->sounds, std::vector<std::shared_ptr<PixSound>>{b});
    EXPECT_EQ(second->sounds, std::vector<std::shared_ptr<PixSound>>{a});

    // Through the sound's setter.
    b->set_group(second);
    EXPECT_TRUE(first->sounds.empty());
    // The setter appends, so b follows a. The vectors are compared in order, so a group must keep
    // its sounds in the order they joined.
    EXPECT_EQ(second->sounds, (std::vector<std::shared_ptr<PixSound>>{a, b}));
    EXPECT_EQ(b->get_group(), second);

    // Out of every group.
    EXPECT_TRUE(second->remove(a));
    EXPECT_FALSE(second->remove(a));
    EXPECT_EQ(a->get_group(), nullptr);
    b->set_group(nullptr);
    EXPECT_TRUE(second->sounds.empty());
}

TEST_F(PixSoundGroupTest, AGroupVolumeScalesEveryMemberAtOnce) {
    auto group = make<PixSoundGroup>();
    EXPECT_EQ(group->volume, 1);
    auto a = make<PixSound>(), b = make<PixSound>();
    a->loadEmbedded(tone(3000));
    b->loadEmbedded(tone(3000));
    b->set_volume(0.6);
    group->add(a);
    group->add(b);
    a->play();
    b->play();

    // No update runs between this call and the checks. The group must push the new factor down to
    // the playing channels itself: 0.5 × 1 for a and 0.5 × 0.6 = 0.3 for b.
    EXPECT_EQ(group->set_volume(0.5), 0.5);
    EXPECT_EQ(a->_channel->get_soundTransform().volume, 0.5);
    EXPECT_DOUBLE_EQ(b->_channel->get_soundTransform().volume, 0.5 * 0.6);

    group->set_volume(2);
    EXPECT_EQ(group->volume, 2) << "not clamped";
    EXPECT_EQ(a->_transform->volume, 2);

    group->pause();
    EXPECT_TRUE(a->_paused && b->_paused);
    group->resume();
    EXPECT_TRUE(a->get_playing() && b->get_playing());

    // Leaving the group takes its factor away.
    group->remove(b);
    // The group volume is still 2 here, so b falls from 2 × 0.6 = 1.2 to its own 0.6 as soon as it
    // leaves.
    EXPECT_DOUBLE_EQ(b->_transform->volume, 0.6);
}

}  // namespace
