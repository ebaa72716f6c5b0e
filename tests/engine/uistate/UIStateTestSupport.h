// A running game with a folder of layout files as its default asset library,
// and UI states and sub-states that record the events they receive.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "PixClass.h"
#include "PixG.h"
#include "PixTransitionableState.h"
#include "PixUIState.h"
#include "PixUISubState.h"
#include "RunningGameTest.h"
#include "displaykit/display/Assets.h"
#include "windowkit/AssetLibrary.h"
#include "windowkit/Assets.h"

namespace uistatetest {

struct Received {
    std::string name;
    Dynamic sender, data, params;
};

// A UI state that records its events; on "finish_load" it also notes the
// loading layout's variable "lang".
class RecordingUIState : public PixUIState {
    PIX_CLASS(RecordingUIState)
public:
    std::vector<Received> events;
    std::vector<std::string> langSeen;
    void getEvent(const std::string& name, const Dynamic& sender, const Dynamic& data,
                  const Dynamic& params) override {
        events.push_back({name, sender, data, params});
        if (name == "finish_load")
            if (auto ui = sender.as<PixUI>()) langSeen.push_back(ui->getVariable("lang").value_or("-"));
    }
    int count(const std::string& name) const {
        int n = 0;
        for (const auto& e : events) n += e.name == name;
        return n;
    }
};

class RecordingUISubState : public PixUISubState {
    PIX_CLASS(RecordingUISubState)
public:
    std::vector<Received> events;
    void getEvent(const std::string& name, const Dynamic& sender, const Dynamic& data,
                  const Dynamic& params) override {
        events.push_back({name, sender, data, params});
    }
};

class UIStateTest : public RunningGameTest {
protected:
    std::filesystem::path root_;

    void SetUp() override {
        resetStatics();
        RunningGameTest::SetUp();
        displaykit::Assets::cache.clear();
        startGame();
    }
    void TearDown() override {
        RunningGameTest::TearDown();
        resetStatics();
        displaykit::Assets::cache.clear();
        if (!root_.empty()) {
            windowkit::Assets::registerLibrary("default", nullptr);
            std::filesystem::remove_all(root_);
        }
    }
    static void resetStatics() {
        PixTransitionableState::defaultTransIn = nullptr;
        PixTransitionableState::defaultTransOut = nullptr;
        PixUIState::static_tongue = nullptr;
    }

    void addText(const std::string& id, const std::string& text) {
        if (root_.empty())
            root_ = std::filesystem::path(PIX_BINARY_DIR) / "test-data" /
                    ("uistate-assets-" + std::to_string(::getpid()));
        std::filesystem::create_directories((root_ / id).parent_path());
        std::ofstream(root_ / id, std::ios::binary) << text;
        auto library = windowkit::AssetLibrary::fromFolder("default", root_.string());
        library->load();
        windowkit::Assets::registerLibrary("default", library);
        displaykit::Assets::cache.clear();
    }

    // A UI state with the layout id, created directly (not through the game loop).
    std::shared_ptr<RecordingUIState> created(const std::string& id) {
        auto state = make<RecordingUIState>();
        state->_xml_id = id;
        state->create();
        return state;
    }

    // Makes the state current through the game loop.
    void switchTo(const std::shared_ptr<PixState>& state) {
        PixG::switchState(state);
        frame();
    }
};

}  // namespace uistatetest
