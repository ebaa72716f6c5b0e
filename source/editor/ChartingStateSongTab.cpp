// The chart editor's "Song" page: the song name, the voice and mute switches,
// the file commands, the speed and tempo steppers and the two singer lists.
#include <memory>
#include <string>
#include <vector>

#include "ChartingState.h"
#include "Conductor.h"
#include "Paths.h"
#include "PixButton.h"
#include "PixCamera.h"
#include "PixG.h"
#include "PixMake.h"
#include "PixNumber.h"
#include "PixPoint.h"
#include "PixSound.h"
#include "PixTrace.h"
#include "PixUI.h"
#include "PixUICheckBox.h"
#include "PixUIDropDownMenu.h"
#include "PixUIInputText.h"
#include "PixUINumericStepper.h"
#include "PixUITabMenu.h"
#include "SoundFrontEnd.h"
#include "TextUtil.h"

// Fills each control from the chart or the conductor, wires it, and hands the finished group to
// the tab box. Check boxes, buttons and singer lists act through callbacks given here, which write
// into _song or call the loading, saving and reset methods; the two steppers get only a name, as
// their changes arrive through getEvent. UI_box and strumLine must exist before the call, because
// both are used at the end.
void ChartingState::addSongUI() {
    // The callbacks outlive this call inside widgets that the editor keeps, so they hold it
    // weakly; a strong pointer would form a cycle and keep the editor alive.
    std::weak_ptr<ChartingState> weak = sharedAs<ChartingState>();

    auto UI_songTitle = make<PixUIInputText>(10, 10, 70, _song.get("song").str(), 8);
    typingShit = UI_songTitle;

    auto check_voices = make<PixUICheckBox>(10, 25, nullptr, nullptr, std::string("Has voice track"), 100);
    check_voices->set_checked(_song.get("needsVoices").asBool());
    // Weak as well, because the callback is stored in the very box it reads.
    std::weak_ptr<PixUICheckBox> voicesBox = check_voices;
    check_voices->callback = [weak, voicesBox] {
        auto self = weak.lock();
        auto box = voicesBox.lock();
        if (!self || !box) return;
        self->_song.set("needsVoices", box->checked);
        PIX_TRACE("CHECKED!");
    };

    auto check_mute_inst =
        make<PixUICheckBox>(10, 200, nullptr, nullptr, std::string("Mute Instrumental (in editor)"), 100);
    check_mute_inst->set_checked(false);
    std::weak_ptr<PixUICheckBox> muteBox = check_mute_inst;
    check_mute_inst->callback = [muteBox] {
        auto box = muteBox.lock();
        if (!box || !PixG::sound->music) return;
        // Only the instrumental's volume changes; the vocals keep theirs.
        PixG::sound->music->set_volume(box->checked ? 0 : 1);
    };

    auto saveButton = make<PixButton>(110, 8, std::string("Save"), [weak] {
        if (auto self = weak.lock()) self->saveLevel();
    });
    auto reloadSong = make<PixButton>(saveButton->x + saveButton->get_width() + 10, saveButton->y,
                                      std::string("Reload Audio"), [weak] {
                                          // The name is read from the chart at the click, not when
                                          // the page is built.
                                          if (auto self = weak.lock())
                                              self->loadSong(self->_song.get("song").str());
                                      });
    auto reloadSongJson =
        make<PixButton>(reloadSong->x, saveButton->y + 30, std::string("Reload JSON"), [weak] {
            // If the file loads, its chart replaces the one being edited and the editor restarts;
            // if not, the present chart stays.
            if (auto self = weak.lock()) self->loadJson(TextUtil::lowerCase(self->_song.get("song").str()));
        });
    auto resetButton = make<PixButton>(10, 140, std::string("Reset"), [weak] {
        auto self = weak.lock();
        if (!self) return;
        // Every section that holds notes gets a new empty list; the sections stay.
        Dynamic notes = self->_song.get("notes");
        const size_t sections = notes.size();
        for (size_t s = 0; s < sections; ++s) {
            Dynamic section = notes.at(s);
            // Counted before the first replacement: a section with 3 notes gets three new lists in
            // turn and keeps the last, while one with none keeps its own list.
            const size_t count = section.get("sectionNotes").size();
            for (size_t k = 0; k < count; ++k) section.set("sectionNotes", Dynamic::array());
        }
        // Must follow the emptying, since it redraws the grid from the chart.
        self->resetSection(true);
    });
    auto loadAutosaveBtn =
        make<PixButton>(reloadSongJson->x, reloadSongJson->y + 30, std::string("load autosave"), [weak] {
            if (auto self = weak.lock()) self->loadAutosave();
        });

    auto stepperSpeed = make<PixUINumericStepper>(10, 80, 0.1, 1, 0.1, 10, 1);
    stepperSpeed->set_value(_song.get("speed").asFloat());
    stepperSpeed->name = "song_speed";

    auto stepperBPM = make<PixUINumericStepper>(10, 65, 0.1, 1, 1.0, 5000.0, 1);
    // Taken from the conductor, not the chart's "bpm", so the conductor must already hold the
    // song's tempo here; updateGrid can switch it to a section's own.
    stepperBPM->set_value(Conductor::bpm);
    stepperBPM->name = "song_bpm";

    // Shared, since both lists' callbacks need the names after this function returns.
    auto characters = std::make_shared<std::vector<std::string>>();
    const std::string listPath = Paths::getPath("data/characterList.txt", "TEXT");
    try {
        *characters = TextUtil::textFileLines(listPath);
    } catch (const std::exception& e) {
        // The singer lists stay empty; everything else on the page works.
        showMessage("The character list \"" + listPath + "\" could not be read: " + e.what());
    }
    auto items = PixUIDropDownMenu::makeStrIdLabelArray(*characters, true);
    // Ids are list positions; one that names no entry changes nothing.
    auto pick = [weak, characters](const char* key) {
        // Only the pointer to key is kept, so callers must pass text that lives on, such as a
        // string literal.
        return [weak, characters, key](const std::string& id) {
            auto self = weak.lock();
            if (!self) return;
            // "2" picks the third name, and an id that is no number counts as 0, the first. With
            // no names loaded even 0 is refused.
            const int index = PixNumber::parseInt(id).value_or(0);
            if (index < 0 || index >= static_cast<int>(characters->size())) return;
            self->_song.set(key, (*characters)[static_cast<size_t>(index)]);
        };
    };
    auto player1DropDown = make<PixUIDropDownMenu>(10, 100, items, pick("player1"));
    player1DropDown->set_selectedLabel(_song.get("player1").str());
    auto player2DropDown = make<PixUIDropDownMenu>(140, 100, items, pick("player2"));
    player2DropDown->set_selectedLabel(_song.get("player2").str());

    auto tab_group_song = make<PixUI>(PixUI::XmlNode(), UI_box);
    tab_group_song->name = "Song";
    tab_group_song->add(UI_songTitle);
    tab_group_song->add(resetButton);
    tab_group_song->add(check_voices);
    tab_group_song->add(check_mute_inst);
    tab_group_song->add(saveButton);
    tab_group_song->add(reloadSong);
    tab_group_song->add(reloadSongJson);
    tab_group_song->add(loadAutosaveBtn);
    tab_group_song->add(stepperBPM);
    tab_group_song->add(stepperSpeed);
    tab_group_song->add(player1DropDown);
    tab_group_song->add(player2DropDown);

    UI_box->addGroup(tab_group_song);
    // Without the zero scroll factor the box would slide away as the camera follows the moving
    // strum line.
    UI_box->scrollFactor->set(0, 0);
    PixG::camera->follow(strumLine);
}
