// The PNG reader's two forms of one image: the straight ARGB pixels every
// pixel operation sees, and the premultiplied RGBA the textures take, decoded
// row by row; and the check of a file's chunks before it is decoded at all.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "ChildProcess.h"
#include "PngBytes.h"
#include "PngWrite.h"
#include "displaykit/bitmap/BitmapData.h"
#include "displaykit/KitError.h"
#include "windowkit/Image.h"
#include "windowkit/PixelBuffer.h"

using windowkit::Image;
using namespace platformtest;

namespace {

struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
};

// Small images of every PNG layout the reader meets: 8, 4, 2 and 16 bits;
// grey, grey and alpha, RGB, RGBA, palette; colour-key and palette
// transparency; gamma and sRGB chunks; Adam7 interlacing.
const std::vector<Case>& cases() {
    static const std::vector<Case> all = {
        {"rgba8", {137, 80, 78, 71, 13, 10, 26, 10, 0, 0, 0, 13, 73, 72, 68, 82, 0, 0, 0, 5, 0, 0, 0, 2, 8, 6, 0, 0, 0, 144, 106, 22, 93, 0, 0, 0, 53, 73, 68, 65, 84, 120, 156, 1, 42, 0, 213, 255, 0, 0, 5, 200, 0, 37, 96, 200, 1, 74, 187, 200, 128, 111, 22, 200, 254, 148, 113, 200, 255, 0, 11, 5, 213, 0, 48, 96, 213, 1, 85, 187, 213, 128, 122, 22, 213, 254, 159, 113, 213, 255, 102, 240, 19, 119, 162, 235, 30, 117, 0, 0, 0, 0, 73, 69, 78, 68, 174, 66, 96, 130}},
        {"rgb8", {137, 80, 78, 71, 13, 10, 26, 10, 0, 0, 0, 13, 73, 72, 68, 82, 0, 0, 0, 5, 0, 0, 0, 2, 8, 2, 0, 0, 0, 31, 8, 129, 10, 0, 0, 0, 41, 73, 68, 65, 84, 120, 156, 99, 96, 96, 248, 111, 196, 248, 58, 133, 233, 250, 52, 230, 195, 39, 88, 214, 51, 48, 68, 253, 55, 138, 126, 157, 18, 115, 125, 90, 236, 225, 19, 113, 235, 1, 200, 142, 14, 37, 17, 61, 160, 137, 0, 0, 0, 0, 73, 69, 78, 68, 174, 66, 96, 130}},
        {"gray8", {137, 80, 78, 71, 13, 10, 26, 10, 0, 0, 0, 13, 73, 72, 68, 82, 0, 0, 0, 5, 0, 0, 0, 2, 8, 0, 0, 0, 0, 181, 1, 73, 129, 0, 0, 0, 20, 73, 68, 65, 84, 120, 156, 99, 96, 176, 169, 216, 242, 129, 129, 221, 185, 126, 247, 119, 0, 23, 229, 4, 212, 156, 16, 249, 142, 0, 0, 0, 0, 73, 69, 78, 68, 174, 66, 96, 130}},
        {"gray2", {137, 80, 78, 71, 13, 10, 26, 10, 0, 0, 0, 13, 73, 72, 68, 82, 0, 0, 0, 5, 0, 0, 0, 2, 2, 0, 0, 0, 0, 255, 177, 81, 32, 0, 0, 0, 14, 73, 68, 65, 84, 120, 156, 99, 144, 102, 96, 200, 113, 0, 0, 1, 165, 0, 200, 207, 100, 27, 202, 0, 0, 0, 0, 73, 69, 78, 68, 174, 66, 96, 130}},
        {"grayAlpha8", {137, 80, 78, 71, 13, 10, 26, 10, 0, 0, 0, 13, 73, 72, 68, 82, 0, 0, 0, 5, 0, 0, 0, 2, 8, 4, 0, 0, 0, 58, 99, 222, 214, 0, 0, 0, 30, 73, 68, 65, 84, 120, 156, 99, 96, 96, 208, 96, 12, 104, 168, 248, 183, 224, 63, 3, 35, 131, 38, 99, 96, 67, 229, 191, 133, 255, 1, 70, 78, 8, 34, 115, 172, 38, 82, 0, 0, 0, 0, 73, 69, 78, 68, 174, 66, 96, 130}},
        {"palette4Transparent", {137, 80, 78, 71, 13, 10, 26, 10, 0, 0, 0, 13, 73, 72, 68, 82, 0, 0, 0, 5, 0, 0, 0, 2, 4, 3, 0, 0, 0, 98, 68, 11, 110, 0, 0, 0, 12, 80, 76, 84, 69, 255, 0, 0, 0, 255, 0, 0, 0, 255, 200, 100, 50, 173, 68, 126, 63, 0, 0, 0, 3, 116, 82, 78, 83, 0, 128, 255, 236, 247, 179, 24, 0, 0, 0, 16, 73, 68, 65, 84, 120, 156, 99, 96, 84, 102, 96, 16, 50, 16, 0, 0, 1, 135, 0, 119, 223, 177, 141, 176, 0, 0, 0, 0, 73, 69, 78, 68, 174, 66, 96, 130}},
        {"rgbKeyed", {137, 80, 78, 71, 13, 10, 26, 10, 0, 0, 0, 13, 73, 72, 68, 82, 0, 0, 0, 5, 0, 0, 0, 2, 8, 2, 0, 0, 0, 31, 8, 129, 10, 0, 0, 0, 6, 116, 82, 78, 83, 0, 20, 0, 20, 0, 30, 26, 230, 0, 28, 0, 0, 0, 27, 73, 68, 65, 84, 120, 156, 99, 96, 16, 145, 227, 18, 145, 19, 17, 145, 147, 19, 145, 211, 16, 145, 99, 64, 227, 3, 0, 41, 36, 2, 189, 96, 159, 47, 15, 0, 0, 0, 0, 73, 69, 78, 68, 174, 66, 96, 130}},
        {"grayKeyed", {137, 80, 78, 71, 13, 10, 26, 10, 0, 0, 0, 13, 73, 72, 68, 82, 0, 0, 0, 5, 0, 0, 0, 2, 8, 0, 0, 0, 0, 181, 1, 73, 129, 0, 0, 0, 2, 116, 82, 78, 83, 0, 20, 108, 73, 25, 69, 0, 0, 0, 16, 73, 68, 65, 84, 120, 156, 99, 96, 224, 18, 145, 211, 96, 0, 147, 0, 3, 244, 0, 201, 163, 46, 154, 225, 0, 0, 0, 0, 73, 69, 78, 68, 174, 66, 96, 130}},
        {"rgba16", {137, 80, 78, 71, 13, 10, 26, 10, 0, 0, 0, 13, 73, 72, 68, 82, 0, 0, 0, 5, 0, 0, 0, 2, 16, 6, 0, 0, 0, 192, 250, 202, 30, 0, 0, 0, 65, 73, 68, 65, 84, 120, 156, 99, 96, 96, 40, 53, 248, 255, 159, 129, 65, 89, 163, 212, 240, 143, 56, 35, 163, 91, 64, 169, 209, 15, 253, 134, 134, 204, 138, 82, 227, 47, 238, 255, 254, 245, 44, 40, 53, 249, 16, 15, 82, 193, 8, 85, 168, 9, 85, 24, 8, 85, 88, 9, 85, 184, 16, 162, 16, 0, 52, 213, 35, 228, 196, 57, 182, 205, 0, 0, 0, 0, 73, 69, 78, 68, 174, 66, 96, 130}},
        {"rgba8Gamma", {137, 80, 78, 71, 13, 10, 26, 10, 0, 0, 0, 13, 73, 72, 68, 82, 0, 0, 0, 5, 0, 0, 0, 2, 8, 6, 0, 0, 0, 144, 106, 22, 93, 0, 0, 0, 4, 103, 65, 77, 65, 0, 1, 134, 160, 49, 232, 150, 95, 0, 0, 0, 53, 73, 68, 65, 84, 120, 156, 1, 42, 0, 213, 255, 0, 0, 5, 200, 0, 37, 96, 200, 1, 74, 187, 200, 128, 111, 22, 200, 254, 148, 113, 200, 255, 0, 11, 5, 213, 0, 48, 96, 213, 1, 85, 187, 213, 128, 122, 22, 213, 254, 159, 113, 213, 255, 102, 240, 19, 119, 162, 235, 30, 117, 0, 0, 0, 0, 73, 69, 78, 68, 174, 66, 96, 130}},
        {"rgba8Srgb", {137, 80, 78, 71, 13, 10, 26, 10, 0, 0, 0, 13, 73, 72, 68, 82, 0, 0, 0, 5, 0, 0, 0, 2, 8, 6, 0, 0, 0, 144, 106, 22, 93, 0, 0, 0, 1, 115, 82, 71, 66, 0, 174, 206, 28, 233, 0, 0, 0, 4, 103, 65, 77, 65, 0, 0, 177, 143, 11, 252, 97, 5, 0, 0, 0, 53, 73, 68, 65, 84, 120, 156, 1, 42, 0, 213, 255, 0, 0, 5, 200, 0, 37, 96, 200, 1, 74, 187, 200, 128, 111, 22, 200, 254, 148, 113, 200, 255, 0, 11, 5, 213, 0, 48, 96, 213, 1, 85, 187, 213, 128, 122, 22, 213, 254, 159, 113, 213, 255, 102, 240, 19, 119, 162, 235, 30, 117, 0, 0, 0, 0, 73, 69, 78, 68, 174, 66, 96, 130}},
        {"rgba8Interlaced", {137, 80, 78, 71, 13, 10, 26, 10, 0, 0, 0, 13, 73, 72, 68, 82, 0, 0, 0, 9, 0, 0, 0, 9, 8, 6, 0, 0, 1, 151, 150, 54, 134, 0, 0, 0, 246, 73, 68, 65, 84, 120, 156, 21, 142, 203, 105, 3, 64, 12, 68, 103, 227, 111, 140, 177, 141, 177, 193, 1, 17, 2, 206, 193, 248, 148, 220, 116, 76, 17, 42, 68, 37, 108, 1, 42, 68, 133, 168, 16, 85, 178, 27, 89, 7, 33, 49, 195, 155, 1, 106, 18, 24, 175, 61, 50, 255, 26, 20, 152, 208, 252, 234, 168, 115, 170, 158, 70, 106, 61, 12, 116, 7, 26, 88, 183, 205, 245, 6, 112, 158, 224, 249, 51, 235, 66, 103, 94, 78, 229, 82, 120, 63, 146, 79, 69, 117, 52, 246, 253, 80, 191, 193, 253, 187, 167, 151, 147, 10, 32, 149, 102, 165, 71, 1, 65, 252, 54, 132, 215, 48, 222, 245, 224, 67, 57, 116, 9, 209, 125, 55, 189, 204, 80, 106, 32, 95, 119, 241, 243, 52, 255, 108, 225, 207, 1, 202, 237, 148, 188, 53, 203, 199, 136, 172, 90, 69, 109, 68, 173, 51, 21, 139, 22, 83, 105, 9, 163, 85, 115, 90, 247, 160, 205, 72, 218, 86, 71, 193, 32, 89, 76, 150, 53, 68, 222, 155, 74, 101, 200, 113, 184, 156, 103, 200, 21, 41, 183, 6, 84, 47, 178, 85, 99, 219, 117, 177, 227, 80, 187, 76, 179, 15, 184, 85, 182, 221, 123, 218, 99, 188, 138, 119, 138, 205, 224, 56, 76, 137, 43, 52, 168, 89, 220, 187, 199, 115, 68, 252, 206, 12, 198, 63, 156, 103, 116, 207, 208, 55, 71, 193, 0, 0, 0, 0, 73, 69, 78, 68, 174, 66, 96, 130}},
    };
    return all;
}

}  // namespace

TEST(Image, PremultipliedDecodeIsTheStraightImageTimesItsAlphaForEveryLayout) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        const Image straight = Image::decodePNG(c.bytes, c.name);
        int pw = 0, ph = 0;
        const auto pre = Image::decodePNGPremultiplied(c.bytes.data(), c.bytes.size(), c.name, pw, ph);
        ASSERT_EQ(pw, straight.width);
        ASSERT_EQ(ph, straight.height);
        int w = 0, h = 0;
        Image::readPNGSize(c.bytes.data(), c.bytes.size(), c.name, w, h);
        EXPECT_EQ(w, straight.width);
        EXPECT_EQ(h, straight.height);
        for (size_t i = 0; i < straight.pixels.size(); ++i) {
            const uint32_t p = straight.pixels[i], a = p >> 24;
            auto times = [a](uint32_t v) { return a == 255 ? v : (v * a + 127) / 255; };
            const uint8_t* q = reinterpret_cast<const uint8_t*>(&pre[i]);
            EXPECT_EQ(q[0], times((p >> 16) & 0xFF)) << "pixel " << i;
            EXPECT_EQ(q[1], times((p >> 8) & 0xFF)) << "pixel " << i;
            EXPECT_EQ(q[2], times(p & 0xFF)) << "pixel " << i;
            EXPECT_EQ(q[3], a) << "pixel " << i;
        }
    }
}

TEST(Image, CutOrDamagedFilesAreFoundBeforeDecodingAndNamed) {
    const std::vector<uint8_t>& good = cases()[0].bytes;
    const size_t data = firstDataChunk(good);
    ASSERT_GT(data, 0u);
    std::vector<uint8_t> cut(good.begin(), good.end() - 20);
    std::vector<uint8_t> flipped = good;
    flipped[data + 10] ^= 0x40;  // inside the compressed data: the chunk's CRC no longer matches
    std::vector<uint8_t> noEnd(good.begin(), good.end() - 12);
    for (const auto* bad : {&cut, &flipped, &noEnd}) {
        int w = 0, h = 0;
        try {
            Image::readPNGSize(bad->data(), bad->size(), "bad.png", w, h);
            ADD_FAILURE() << "no error";
        } catch (const displaykit::KitError& e) {
            EXPECT_NE(std::string(e.what()).find("bad.png"), std::string::npos) << e.what();
        }
        EXPECT_THROW(Image::decodePNGPremultiplied(bad->data(), bad->size(), "bad.png", w, h), displaykit::KitError);
    }
    // A damaged ancillary chunk is no reason to refuse the image, as the decoders see it.
    std::vector<uint8_t> text = good;
    const std::vector<uint8_t> chunk = {0, 0, 0, 3, 't', 'E', 'X', 't', 'a', 0, 'b', 0, 0, 0, 0};
    text.insert(text.begin() + long(data), chunk.begin(), chunk.end());
    int w = 0, h = 0;
    EXPECT_NO_THROW(Image::readPNGSize(text.data(), text.size(), "text.png", w, h));
    EXPECT_NO_THROW(Image::decodePNGPremultiplied(text.data(), text.size(), "text.png", w, h));
    // A critical chunk with a matching CRC but a broken stream gets past the check; the decoders refuse it.
    std::vector<uint8_t> stream = good;
    breakDataStream(stream, 2, stream.size());
    EXPECT_NO_THROW(Image::readPNGSize(stream.data(), stream.size(), "stream.png", w, h));
    EXPECT_THROW(Image::decodePNGPremultiplied(stream.data(), stream.size(), "stream.png", w, h),
                 displaykit::KitError);
    EXPECT_THROW(Image::decodePNG(stream, "stream.png"), displaykit::KitError);

    // As files: the cut one is refused when it is read, naming it; the broken
    // stream is found by the decode and leaves a transparent bitmap of its size.
    const auto dir = std::filesystem::temp_directory_path() / ("pix-image-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    auto write = [&dir](const std::string& name, const std::vector<uint8_t>& bytes) {
        std::ofstream(dir / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
        return (dir / name).string();
    };
    try {
        displaykit::BitmapData::fromFile(write("cut.png", cut));
        ADD_FAILURE() << "no error";
    } catch (const displaykit::KitError& e) {
        EXPECT_NE(std::string(e.what()).find("cut.png"), std::string::npos) << e.what();
    }
    auto broken = displaykit::BitmapData::fromFile(write("stream.png", stream));
    EXPECT_EQ(broken->get_width(), 5);
    EXPECT_EQ(broken->get_height(), 2);
    EXPECT_EQ(broken->getPixel32(4, 1), 0u);
    std::filesystem::remove_all(dir);
}

namespace {

// The most memory this process has held so far, in KB.
long peakKB() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

}  // namespace

// Reads the PNG file args[1] one way the program does (args[0]): 0 when it is
// refused naming the file as args[2] says ("refused" or "read") and the peak
// memory grew by less than 16 MB doing so; 1 when it grew more, 2 when it was
// refused or read against args[2], 3 when the error does not name the file.
PIX_TEST_CHILD(png_peak_memory) {
    const std::string &way = args.at(0), &path = args.at(1);
    const std::vector<uint8_t> bytes = Image::readFile(path);
    const long before = peakKB();
    bool refused = false;
    try {
        int w = 0, h = 0;
        if (way == "straight") {
            (void)Image::decodePNG(bytes, path);
        } else if (way == "premultiplied") {
            (void)Image::decodePNGPremultiplied(bytes.data(), bytes.size(), path, w, h);
        } else if (way == "size") {
            Image::readPNGSize(bytes.data(), bytes.size(), path, w, h);
        } else {
            (void)displaykit::BitmapData::fromFile(path)->getPixel32(0, 0);
        }
    } catch (const displaykit::KitError& e) {
        refused = true;
        if (std::string(e.what()).find(path) == std::string::npos) return 3;
    }
    const long grown = peakKB() - before;
    std::fprintf(stderr, "%s read %s: %s, the peak grew by %ld KB\n", way.c_str(), path.c_str(),
                 refused ? "refused" : "read", grown);
    if (refused != (args.at(2) == "refused")) return 2;
    return grown < 16 * 1024 ? 0 : 1;
}

// libpng makes room for a chunk's data before reading it, and keeps what it
// reads before the image data: a chunk claiming more than the file holds is
// refused before that, and text that unpacks to megabytes apiece is not kept.
// Image data too short for the size its header gives is refused before room is
// made for the pixels. Each way the program reads a PNG stays within a few
// megabytes of memory for such a file (it used to take a gigabyte or two).
TEST(Image, NoChunkTakesMoreMemoryThanTheFileHolds) {
    const std::vector<uint8_t>& good = cases()[0].bytes;
    // Before the image data, 64 compressed text chunks of 7 MB each, 7 KB apiece in the file.
    std::vector<uint8_t> packedText(good.begin(), good.begin() + long(firstDataChunk(good)));
    {
        const std::vector<uint8_t> letters(7'000'000, 'a');
        uLongf packedSize = compressBound(letters.size());
        std::vector<uint8_t> packed(packedSize);
        ASSERT_EQ(compress2(packed.data(), &packedSize, letters.data(), letters.size(), 9), Z_OK);
        packed.resize(packedSize);
        for (int i = 0; i < 64; ++i) {
            std::vector<uint8_t> data = {'k', uint8_t('0' + i / 10), uint8_t('0' + i % 10), 0, 0};
            data.insert(data.end(), packed.begin(), packed.end());
            const std::vector<uint8_t> chunk = pngChunk("zTXt", data);
            packedText.insert(packedText.end(), chunk.begin(), chunk.end());
        }
        packedText.insert(packedText.end(), good.begin() + long(firstDataChunk(good)), good.end());
    }
    // A header giving the largest size there is, over the 5 × 2 image's data.
    std::vector<uint8_t> largestSize = good;
    for (size_t at : {16u, 20u}) largestSize[at + 2] = 0x40, largestSize[at + 3] = 0;
    const uint32_t crc = pngChunkCrc(&largestSize[12], 17);
    for (int k = 0; k < 4; ++k) largestSize[29 + size_t(k)] = uint8_t(crc >> (24 - 8 * k));
    const auto dir = std::filesystem::temp_directory_path() / ("pix-image-peak-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    auto write = [&dir](const std::string& name, const std::vector<uint8_t>& bytes) {
        std::ofstream(dir / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
        return (dir / name).string();
    };
    struct File {
        std::string path;
        const char* outcome;
    };
    const File files[] = {
        // Found by fuzzing: a scale chunk before the image data claiming 1.8 GB.
        {std::string(PIX_SOURCE_DIR) + "/fuzz/corpus/png/scal-past-end.png", "refused"},
        {write("packed-text.png", packedText), "read"},
        {write("largest-size.png", largestSize), "refused"},
    };
    for (const File& f : files)
        for (const char* way : {"straight", "premultiplied", "size", "bitmap"}) {
            const int status = pixtest::runChild("png_peak_memory", {way, f.path, f.outcome});
            ASSERT_TRUE(WIFEXITED(status)) << way << " " << f.path << ": signal " << WTERMSIG(status);
            EXPECT_EQ(WEXITSTATUS(status), 0) << way << " " << f.path;
        }
    std::filesystem::remove_all(dir);
}

namespace {

// Resident memory of this process in bytes.
size_t residentBytes() {
    std::ifstream statm("/proc/self/statm");
    size_t pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * static_cast<size_t>(::sysconf(_SC_PAGESIZE));
}

std::vector<uint8_t> opaquePNG(int width, int height) {
    Image image(width, height, std::vector<uint32_t>(size_t(width) * height, 0xFF336699u));
    return image.encodePNG();
}

}  // namespace

TEST(Image, DecodedPixelsGiveTheirMemoryBackWhenFreedOnAnotherThread) {
    // As a screen's images are: decoded on a worker, freed on the main thread
    // once uploaded. A large one freed first makes the allocator keep later,
    // smaller ones for itself; the decoded pixels must not stay resident.
    const std::vector<uint8_t> large = opaquePNG(2600, 2000), smaller = opaquePNG(1800, 1800);
    auto decodeOnThread = [](const std::vector<uint8_t>& png) {
        windowkit::PixelBuffer pixels;
        std::thread([&] {
            int w = 0, h = 0;
            pixels = Image::decodePNGPremultiplied(png.data(), png.size(), "worker.png", w, h);
        }).join();
        return pixels;
    };
    decodeOnThread(large).reset();
    const size_t before = residentBytes();
    windowkit::PixelBuffer pixels = decodeOnThread(smaller);
    EXPECT_EQ(reinterpret_cast<const uint8_t*>(&pixels[1800 * 1800 - 1])[0], 0x33);
    EXPECT_GT(residentBytes(), before + 10'000'000);
    pixels.reset();
    EXPECT_LT(residentBytes(), before + 2'000'000);
}

// The sanitizers map shadow memory and allocator regions of their own beside
// the program's mappings, as they need them: their number then says nothing
// about the buffers.
#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
#define IMAGE_TEST_SHADOW_MAPPINGS 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer) || __has_feature(address_sanitizer)
#define IMAGE_TEST_SHADOW_MAPPINGS 1
#endif
#endif

TEST(Image, LargePixelBuffersStartOnAHugePageHoldEveryPixelAndLeaveNoMappingBehind) {
    auto mappings = [] {
        std::ifstream maps("/proc/self/maps");
        std::string line;
        size_t lines = 0;
        while (std::getline(maps, line)) ++lines;
        return lines;
    };
    constexpr uintptr_t kHuge = uintptr_t(2) << 20;
    // Small, exactly one huge page, and a size that is no whole number of pages.
    const size_t counts[] = {5, kHuge / 4, 3001 * 2001};
    windowkit::PixelBuffer buffers[3];
    const size_t before = mappings();
    for (int i = 0; i < 3; ++i) {
        buffers[i] = windowkit::allocatePixels(counts[i]);
        uint32_t* px = buffers[i].get();
        if (counts[i] * 4 >= kHuge) {
            EXPECT_EQ(reinterpret_cast<uintptr_t>(px) % kHuge, 0u) << counts[i];
        }
        px[0] = 0x11223344u;
        px[counts[i] - 1] = 0x55667788u;
    }
    // Rows given back read as 0; the others keep their pixels.
    uint32_t* large = buffers[2].get();
    for (size_t i = 0; i < counts[2]; i += 1024) large[i] = 0xABCDEF01u;
    windowkit::releasePixelPages(large + 1024, counts[2] / 2);
    EXPECT_EQ(large[counts[2] / 4], 0u);
    EXPECT_EQ(large[counts[2] * 3 / 4 & ~size_t(1023)], 0xABCDEF01u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(buffers[i][0], i == 2 ? 0xABCDEF01u : 0x11223344u);
        EXPECT_EQ(buffers[i][counts[i] - 1], 0x55667788u);
        buffers[i].reset();
    }
#ifndef IMAGE_TEST_SHADOW_MAPPINGS
    EXPECT_EQ(mappings(), before);
#else
    (void)before;
#endif
}

namespace {

// One layout of the colour table: its samples at the file's depth, and the
// 8-bit straight RGBA an image viewer shows for each pixel.
struct Fixture {
    std::string name;
    platformtest::PngLayout layout;
    std::vector<uint8_t> expected;  // red, green, blue, alpha per pixel
};

// 9 × 7 pixels: every Adam7 pass has some, and rows of sub-byte samples end mid-byte.
Fixture makeFixture(int colour, int depth, bool transparent, bool interlaced) {
    constexpr int w = 9, h = 7;
    Fixture f;
    f.name = "type " + std::to_string(colour) + ", " + std::to_string(depth) + " bits" +
             (transparent ? ", tRNS" : "") + (interlaced ? ", interlaced" : "");
    platformtest::PngLayout& l = f.layout;
    l.width = w;
    l.height = h;
    l.colour = colour;
    l.depth = depth;
    l.interlaced = interlaced;
    const int channels = platformtest::pngChannels(colour);
    const int levels = 1 << std::min(depth, 8);
    if (colour == PNG_COLOR_TYPE_PALETTE) {
        for (int k = 0; k < levels; ++k) {
            l.palette.push_back(png_color{uint8_t(k * 53 % 256), uint8_t(k * 101 % 256), uint8_t(k * 197 % 256)});
            if (transparent) l.paletteAlpha.push_back(uint8_t(k * 61 % 256));
        }
    }
    for (int i = 0; i < w * h; ++i)
        for (int c = 0; c < channels; ++c) {
            // An 8-bit level; below 8 bits one of the depth's levels; at 16 bits
            // one that rounds to it (up to half a level off either way).
            uint16_t s;
            if (colour == PNG_COLOR_TYPE_PALETTE) {
                s = uint16_t(i * 7 % levels);
            } else if (depth < 8) {
                s = uint16_t((i * 3 + c) % levels);
            } else {
                const int v8 = (i * 29 + c * 71 + 13) % 256;
                s = uint16_t(v8);
                if (depth == 16) s = uint16_t(std::clamp(v8 * 257 + (i * 53 + c * 17) % 255 - 127, 0, 65535));
            }
            l.samples.push_back(s);
        }
    if (transparent && colour != PNG_COLOR_TYPE_PALETTE) {
        png_color_16 key{};
        key.gray = key.red = l.samples[0];
        if (channels == 3) key.green = l.samples[1], key.blue = l.samples[2];
        l.key = key;
    }
    auto level8 = [depth](uint16_t s) {
        if (depth == 16) return uint8_t((s * 255 + 32767) / 65535);
        return uint8_t(s * 255 / ((1 << depth) - 1));
    };
    for (int i = 0; i < w * h; ++i) {
        const uint16_t* s = &l.samples[size_t(i) * channels];
        uint8_t rgba[4] = {0, 0, 0, 255};
        if (colour == PNG_COLOR_TYPE_PALETTE) {
            const png_color& p = l.palette[s[0]];
            rgba[0] = p.red, rgba[1] = p.green, rgba[2] = p.blue;
            if (transparent) rgba[3] = l.paletteAlpha[s[0]];
        } else if (channels <= 2) {
            rgba[0] = rgba[1] = rgba[2] = level8(s[0]);
            if (channels == 2) rgba[3] = level8(s[1]);
            if (l.key && s[0] == l.key->gray) rgba[3] = 0;
        } else {
            for (int c = 0; c < channels; ++c) rgba[c] = level8(s[c]);
            if (l.key && s[0] == l.key->red && s[1] == l.key->green && s[2] == l.key->blue) rgba[3] = 0;
        }
        f.expected.insert(f.expected.end(), rgba, rgba + 4);
    }
    return f;
}

// The same pixels saved as an 8-bit RGBA file.
std::vector<uint8_t> atEightBits(const Fixture& f) {
    platformtest::PngLayout l;
    l.width = f.layout.width;
    l.height = f.layout.height;
    l.samples.assign(f.expected.begin(), f.expected.end());
    return platformtest::writePng(l);
}

bool withinALevel(uint32_t a, uint32_t b) {
    for (int shift = 0; shift < 32; shift += 8)
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 1) return false;
    return true;
}

}  // namespace

// Every colour type at every depth it has, with and without transparency,
// plain and interlaced, shows the pixels of the same image saved at 8 bits:
// untagged samples are sRGB at 16 bits too, rounded to 8.
TEST(Image, EveryColourTypeAndDepthShowsTheColoursOfTheSameImageAtEightBits) {
    struct Kind {
        int colour;
        std::vector<int> depths;
        bool canBeKeyed;
    };
    const Kind kinds[] = {{PNG_COLOR_TYPE_GRAY, {1, 2, 4, 8, 16}, true},
                          {PNG_COLOR_TYPE_GRAY_ALPHA, {8, 16}, false},
                          {PNG_COLOR_TYPE_RGB, {8, 16}, true},
                          {PNG_COLOR_TYPE_RGBA, {8, 16}, false},
                          {PNG_COLOR_TYPE_PALETTE, {1, 2, 4, 8}, true}};
    int checked = 0;
    for (const Kind& kind : kinds)
        for (int depth : kind.depths)
            for (bool transparent : {false, true})
                for (bool interlaced : {false, true}) {
                    if (transparent && !kind.canBeKeyed) continue;
                    const Fixture f = makeFixture(kind.colour, depth, transparent, interlaced);
                    SCOPED_TRACE(f.name);
                    const std::vector<uint8_t> file = platformtest::writePng(f.layout), eight = atEightBits(f);
                    const Image shown = Image::decodePNG(file, "fixture.png"), reference = Image::decodePNG(eight, "eight.png");
                    ASSERT_EQ(shown.width, reference.width);
                    ASSERT_EQ(shown.height, reference.height);
                    int w = 0, h = 0;
                    const auto pre = Image::decodePNGPremultiplied(file.data(), file.size(), "fixture.png", w, h);
                    const auto preReference = Image::decodePNGPremultiplied(eight.data(), eight.size(), "eight.png", w, h);
                    int wrong = 0;
                    for (size_t i = 0; i < shown.pixels.size(); ++i) {
                        if (!withinALevel(shown.pixels[i], reference.pixels[i]) && wrong++ < 3)
                            ADD_FAILURE() << "pixel " << i << std::hex << ": 0x" << shown.pixels[i] << ", at 8 bits 0x"
                                          << reference.pixels[i];
                        if (!withinALevel(pre[i], preReference[i]) && wrong++ < 3)
                            ADD_FAILURE() << "premultiplied pixel " << i << std::hex << ": 0x" << pre[i]
                                          << ", at 8 bits 0x" << preReference[i];
                    }
                    EXPECT_EQ(wrong, 0);
                    ++checked;
                }
    EXPECT_EQ(checked, 52);
}

// A file with colour space information is converted to sRGB: samples stored
// as linear light (gamma 1.0) show brighter (0.214 as 128), at 8 bits and at 16 alike.
TEST(Image, GammaChunksAreHonouredAtEveryDepth) {
    for (int depth : {8, 16}) {
        SCOPED_TRACE(depth);
        platformtest::PngLayout l;
        l.width = 4;
        l.height = 1;
        l.colour = PNG_COLOR_TYPE_GRAY;
        l.depth = depth;
        l.gamma = 100000;
        const double linear[4] = {0.0, 0.05, 0.2140, 1.0};
        for (double v : linear) l.samples.push_back(uint16_t(std::lround(v * ((1 << depth) - 1))));
        const std::vector<uint8_t> file = platformtest::writePng(l);
        const Image shown = Image::decodePNG(file, "linear.png");
        for (int i = 0; i < 4; ++i) {
            const double v = l.samples[size_t(i)] / double((1 << depth) - 1);
            const double srgb = v <= 0.0031308 ? 12.92 * v : 1.055 * std::pow(v, 1 / 2.4) - 0.055;
            // libpng's conversion tables are a level or two off in the darkest tones.
            EXPECT_NEAR(int(shown.pixels[size_t(i)] & 0xFF), srgb * 255, 3) << "sample " << i;
        }
    }
}
