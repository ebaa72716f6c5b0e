// The post-process pass takes every call and changes nothing; the facade hands
// it back unchanged.
#include <gtest/gtest.h>

#include "PixClass.h"
#include "PixG.h"
#include "PixMake.h"
#include "PostProcess.h"
#include "displaykit/geom/Rectangle.h"

TEST(PostProcessTest, EveryOperationRunsWithoutEffectAndToReadsNull) {
    auto pass = make<PostProcess>(std::string("void main() { gl_FragColor = vec4(1.0); }"));
    auto next = make<PostProcess>(std::string(""));
    pass->enable(next);
    pass->enable(nullptr);
    pass->capture();
    pass->rebuild();
    pass->update(1.0 / 60);
    pass->render(displaykit::Rectangle(0, 0, 1280, 720));
    pass->setUniform("uTime", 2.5);
    pass->set_to(next);
    EXPECT_EQ(pass->get_to(), nullptr);

    // By name too: "to" is listed, accepts a pass and still reads null.
    const PixField* to = PostProcess::staticClass().findField("to");
    ASSERT_NE(to, nullptr);
    to->set(*pass, Dynamic(next));
    EXPECT_TRUE(to->get(*pass).isNull());
    EXPECT_EQ(PostProcess::staticClass().fieldNames(), std::vector<std::string>{"to"});
}

TEST(PostProcessTest, FacadeReturnsThePassAndIgnoresRemoval) {
    auto pass = make<PostProcess>();
    EXPECT_EQ(PixG::addPostProcess(pass), pass);
    EXPECT_EQ(PixG::addPostProcess(nullptr), nullptr);
    PixG::removePostProcess(pass);
    EXPECT_EQ(pass->get_to(), nullptr);
}
