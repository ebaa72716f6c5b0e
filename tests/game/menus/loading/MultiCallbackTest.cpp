/*
 * Tests the fan-in that hands out one function for each part and runs its callback when no part is
 * left open. Adding a part numbers it, and calling the part moves it from the unfired to the fired
 * list. The tests read the order of both lists, the trace lines written when a log id is given,
 * and what happens to parts called twice, added late or kept longer than their owner.
 */
#include <gtest/gtest.h>

#include "MultiCallback.h"
#include "PixMake.h"
#include "LoadingTestSupport.h"

namespace {

using Strings = std::vector<std::string>;

TEST(MultiCallbackTest, PartsAreNumberedAndTheCallbackRunsWhenTheLastFires) {
    int calls = 0;
    auto all = make<MultiCallback>([&] { ++calls; });
    EXPECT_TRUE(all->getUnfired().empty());
    EXPECT_TRUE(all->getFired().empty());

    auto intro = all->add("introComplete");
    auto song = all->add("song:songs:assets/songs/tutorial/Inst.ogg");
    auto lib = all->add();
    EXPECT_EQ(all->get_length(), 3);
    EXPECT_EQ(all->get_numRemaining(), 3);
    EXPECT_EQ(all->getUnfired(),
              (Strings{"0:introComplete", "1:song:songs:assets/songs/tutorial/Inst.ogg", "2:untitled"}));

    song();
    EXPECT_EQ(all->getFired(), Strings{"1:song:songs:assets/songs/tutorial/Inst.ogg"});
    EXPECT_EQ(all->getUnfired(), (Strings{"0:introComplete", "2:untitled"}));
    lib();
    song();  // a second call changes nothing
    EXPECT_EQ(all->get_numRemaining(), 1);
    EXPECT_EQ(calls, 0);
    intro();
    EXPECT_EQ(calls, 1);
    // Fired parts are listed in the order they fired, not by number, so the intro comes last.
    EXPECT_EQ(all->getFired(),
              (Strings{"1:song:songs:assets/songs/tutorial/Inst.ogg", "2:untitled", "0:introComplete"}));
    intro();
    EXPECT_EQ(calls, 1);

    // Nothing closes it: a later part makes it wait again and runs the callback again.
    auto late = all->add("late");
    // The numbering goes on from the parts already fired.
    EXPECT_EQ(all->getUnfired(), Strings{"3:late"});
    late();
    EXPECT_EQ(calls, 2);
    // getFired hands out a copy.
    auto fired = all->getFired();
    fired.clear();
    EXPECT_EQ(all->getFired().size(), 4u);
}

TEST(MultiCallbackTest, ProgressIsTracedOnlyWithALogId) {
    {
        TraceLines trace;
        auto quiet = make<MultiCallback>([] {});
        auto a = quiet->add("a");
        a();
        a();
        EXPECT_TRUE(trace.lines.empty());
    }
    // The first collector is gone by now. Its destructor clears the one shared trace handler, so a
    // collector still living then would stop receiving lines.
    TraceLines trace;
    auto all = make<MultiCallback>([] {}, std::string("load"));
    auto a = all->add("a");
    auto b = all->add("b");
    a();
    a();
    b();
    EXPECT_EQ(trace.lines, (Strings{"load: fired 0:a, 1 remaining", "load: already fired 0:a",
                                    "load: fired 1:b, 0 remaining", "load: all callbacks fired"}));
}

TEST(MultiCallbackTest, APartOutlivingItsOwnerDoesNothing) {
    int calls = 0;
    auto all = make<MultiCallback>([&] { ++calls; });
    auto part = all->add("x");
    // This was the only owner. The part must not keep it alive, or the call below would fire the
    // last open part and run the callback.
    all = nullptr;
    part();
    EXPECT_EQ(calls, 0);
}

}  // namespace
