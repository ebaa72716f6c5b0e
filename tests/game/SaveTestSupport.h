// Fixtures for the tests of what the game keeps between runs: a fresh save slot
// bound as the engine's save, a working directory of the test's own (the
// replay folder is relative to it) and the trace lines written meanwhile.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Dynamic.h"
#include "PixG.h"
#include "PixMake.h"
#include "PixSave.h"
#include "PixTrace.h"
#include "TraceCapture.h"
#include "displaykit/storage/SharedObject.h"

using pixtest::TraceCapture;

inline std::string readText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// PixG::save bound to a slot no other test uses; the previous save object is
// put back afterwards.
class SaveSlotTest : public ::testing::Test {
protected:
    void SetUp() override {
        previous_ = PixG::save;
        PixG::save = make<PixSave>();
        static int counter = 0;
        slotName = "slot_" + std::to_string(::getpid()) + "_" + std::to_string(counter++);
        ASSERT_TRUE(PixG::save->bind(slotName, std::string("savetests")));
        slotFile = PixG::save->_sharedObject->filePath();
    }
    void TearDown() override { PixG::save = previous_; }

    Dynamic& data() { return PixG::save->data; }
    // What storage holds for the slot (null when nothing was written yet).
    Dynamic stored() const {
        if (!std::filesystem::exists(slotFile)) return nullptr;
        return Dynamic::parseJson(readText(slotFile));
    }

    std::string slotName;
    std::string slotFile;

private:
    std::shared_ptr<PixSave> previous_;
};

// Runs the test inside an empty working directory of its own.
class TempCwd {
public:
    TempCwd() : previous_(std::filesystem::current_path()) {
        static int counter = 0;
        dir = std::filesystem::path(PIX_BINARY_DIR) / "test-data" /
              ("cwd-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        std::filesystem::current_path(dir);
    }
    ~TempCwd() {
        std::filesystem::current_path(previous_);
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    std::filesystem::path dir;

private:
    std::filesystem::path previous_;
};
