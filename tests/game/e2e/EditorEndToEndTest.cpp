// The chart editor opened from a song in the real program.
#include "EndToEndSupport.h"

TEST_F(EndToEnd, SevenInASongOpensTheChartEditorAndEnterPlaysTheEditedChart) {
    std::vector<std::string> script = kIntoTheEditor;
    ProgramRun editor = run(1900, script);
    ASSERT_EQ(editor.exitCode, 0) << editor.out;
    EXPECT_FALSE(editor.says("Error")) << editor.out;
    // The play state and then the editor each map the chart's tempo changes.
    EXPECT_EQ(count(editor.out, "new BPM map"), 2u) << editor.out;
    ASSERT_TRUE(editor.hasFrame);
    // The checkerboard below the strum line, centred by the camera on the
    // grid's left half: every cell in one of the two greys.
    for (int y : {420, 500, 620})
        for (int x : {420, 460, 540, 620}) {
            const uint32_t p = editor.frame.pixels[size_t(y) * editor.frame.width + x] & 0xFFFFFF;
            EXPECT_TRUE(p == 0xE7E6E6 || p == 0xD9D5D5) << std::hex << p << " at " << std::dec << x << "," << y;
        }
    // The black line between the two singers' halves.
    EXPECT_EQ(editor.frame.pixels[size_t(600) * editor.frame.width + 480] & 0xFFFFFF, 0u);
    // The tab box's panel on the right, fixed on the screen: dark, under the kit's white labels.
    const uint32_t panel = editor.frame.pixels[size_t(300) * editor.frame.width + 800];
    for (int shift : {0, 8, 16}) EXPECT_LT((panel >> shift) & 0xFF, 0x70u) << std::hex << panel;

    // ENTER hands the chart back to a new play state.
    script.insert(script.end(), {"1960 ENTER down", "1962 ENTER up"});
    ProgramRun back = run(2250, script);
    ASSERT_EQ(back.exitCode, 0) << back.out;
    EXPECT_FALSE(back.says("Error")) << back.out;
    EXPECT_EQ(count(back.out, "new BPM map"), 3u) << back.out;
    ASSERT_TRUE(back.hasFrame);
    uint32_t left = back.frame.pixels[size_t(657) * back.frame.width + 360];
    uint32_t right = back.frame.pixels[size_t(657) * back.frame.width + 925];
    EXPECT_GT((left >> 16) & 0xFF, 0xC0u) << std::hex << left;
    EXPECT_GT((right >> 8) & 0xFF, 0xC0u) << std::hex << right;
}
