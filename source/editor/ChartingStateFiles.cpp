// The chart editor's files: the song's two audio tracks, the chart file read
// back from the song's data folder, the export through the platform's save
// dialog, the copy of the chart kept in the save slot, and the message line
// that tells the author what went wrong with any of them.
#include <exception>
#include <memory>
#include <string>

#include "ChartingState.h"
#include "Paths.h"
#include "PixG.h"
#include "PixMake.h"
#include "PixPoint.h"
#include "PixSave.h"
#include "PixSound.h"
#include "PixText.h"
#include "PixTrace.h"
#include "PixTypedGroup.h"
#include "PlayState.h"
#include "Song.h"
#include "SongAudio.h"
#include "SoundFrontEnd.h"
#include "displaykit/storage/FileReference.h"
#include "displaykit/events/IOErrorEvent.h"
#include "displaykit/MainThreadQueue.h"
#include "displaykit/storage/SharedObject.h"
#include "TextUtil.h"

namespace {

// The song name becomes a folder of the data and audio paths and the export's
// file name, so it must be one plain path segment: nothing that climbs out of
// a folder, names another one or a library, or cannot be part of a file name.
bool plainSegment(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (unsigned char c : name)
        if (c == '/' || c == '\\' || c == ':' || c < 32 || c == 127) return false;
    return true;
}

std::string refusedName(const std::string& name) {
    return "The song name \"" + name + "\" is not a plain name (it may not be empty, \".\" or \"..\", " +
           "or hold \"/\", \"\\\" or \":\")";
}

// The save slot's file, for messages about the autosave.
std::string slotFile() {
    if (PixG::save && PixG::save->_sharedObject) return PixG::save->_sharedObject->filePath();
    return "the save slot \"quaverly\"";
}

// The chart file text: {"song": chart}, compact.
std::string chartText(const Dynamic& song) { return Dynamic::record({{"song", song}}).toJson(); }

// Ends a save: the dialog object loses the editor's listeners and the field
// lets it go. Its handlers run inside the object's own dispatch, so it is
// released only once the main thread's pending work next runs.
void dropSave(std::shared_ptr<displaykit::FileReference>& file) {
    if (!file) return;
    file->removeAllListeners(displaykit::Event::COMPLETE);
    file->removeAllListeners(displaykit::Event::CANCEL);
    file->removeAllListeners(displaykit::IOErrorEvent::IO_ERROR);
    displaykit::MainThreadQueue::post([done = std::move(file)] {});
    file = nullptr;
}

}  // namespace

void ChartingState::showMessage(const std::string& text) {
    PIX_TRACE(text);
    if (!messageTxt) {
        // Under the tab box, fixed on screen, above everything else.
        messageTxt = make<PixText>(PixG::width * 0.5, 430, 600, std::string(), 12);
        messageTxt->scrollFactor->set(0, 0);
        add(messageTxt);
    }
    messageTxt->set_text(text);
}

void ChartingState::loadSong(const std::string& daSong) {
    const bool plain = plainSegment(daSong);
    if (!plain) {
        showMessage(refusedName(daSong) + ": its audio was not loaded.");
        // Tracks loaded before stay; a first load gives two silent ones, so the editor still runs.
        if (vocals) return;
    }
    auto& sound = PixG::sound;
    if (sound->music) sound->music->stop();
    // The vocals of an earlier load would otherwise play on where pause no longer reaches them.
    if (vocals) {
        vocals->stop();
        sound->list->remove(vocals, true);
        vocals->destroy();
        vocals = nullptr;
    }

    sound->playMusic(plain ? SongAudio::playable(Paths::inst(daSong)) : std::string(), 0.6);
    vocals = make<PixSound>();
    vocals->loadEmbedded(plain ? SongAudio::playable(Paths::voices(daSong)) : std::string());
    sound->list->add(vocals);

    sound->music->pause();
    vocals->pause();

    std::weak_ptr<ChartingState> weak = sharedAs<ChartingState>();
    sound->music->onComplete = [weak] {
        auto self = weak.lock();
        if (!self) return;
        self->vocals->pause();
        self->vocals->set_time(0);
        PixG::sound->music->pause();
        PixG::sound->music->set_time(0);
        self->changeSection();
    };
}

void ChartingState::loadJson(const std::string& song) {
    const std::string name = TextUtil::lowerCase(song);
    if (!plainSegment(name)) {
        showMessage(refusedName(song) + ": no chart was read.");
        return;
    }
    Dynamic chart;
    try {
        chart = Song::loadFromJson(name, name);
    } catch (const std::exception& e) {
        // The message names the chart file; the editor keeps the chart it has.
        showMessage(e.what());
        return;
    }
    PlayState::SONG = chart;
    PixG::resetState();
}

void ChartingState::saveLevel() {
    const std::string data = chartText(_song);
    if (data.empty()) return;
    const std::string name = _song.get("song").str();
    if (!plainSegment(name)) {
        showMessage(refusedName(name) + ": the chart was not saved.");
        return;
    }

    // A dialog still open reports to nobody once it is replaced.
    dropSave(_file);
    _file = std::make_shared<displaykit::FileReference>();
    std::weak_ptr<ChartingState> weak = sharedAs<ChartingState>();
    _file->addEventListener(displaykit::Event::COMPLETE, [weak](displaykit::Event& e) {
        if (auto self = weak.lock()) self->onSaveComplete(e);
    });
    _file->addEventListener(displaykit::Event::CANCEL, [weak](displaykit::Event& e) {
        if (auto self = weak.lock()) self->onSaveCancel(e);
    });
    _file->addEventListener(displaykit::IOErrorEvent::IO_ERROR, [weak](displaykit::Event& e) {
        if (auto self = weak.lock()) self->onSaveError(e);
    });
    _file->save(TextUtil::trim(data), TextUtil::lowerCase(name) + ".json");
}

// The three handlers share one body; a failed write is also shown.
void ChartingState::onSaveComplete(displaykit::Event&) { dropSave(_file); }

void ChartingState::onSaveCancel(displaykit::Event&) { dropSave(_file); }

void ChartingState::onSaveError(displaykit::Event& event) {
    dropSave(_file);
    auto* error = dynamic_cast<displaykit::IOErrorEvent*>(&event);
    showMessage("The chart could not be saved: " + (error ? error->text : event.type));
}

void ChartingState::autosaveSong() {
    if (!PixG::save || !PixG::save->data.isRecord()) {
        showMessage("The chart could not be autosaved: " + slotFile() + " could not be opened.");
        return;
    }
    PixG::save->data.set("autosave", chartText(_song));
    if (!PixG::save->flush()) showMessage("The autosave could not be written to " + slotFile() + ".");
}

void ChartingState::loadAutosave() {
    const Dynamic text = PixG::save ? PixG::save->data.get("autosave") : Dynamic();
    if (!text.isString() || text.str().empty()) {
        showMessage("There is no autosave in " + slotFile() + ".");
        return;
    }
    Dynamic chart;
    try {
        chart = Song::parseJSONshit(text.str());
    } catch (const std::exception& e) {
        showMessage("The autosave in " + slotFile() + " is not a chart: " + e.what());
        return;
    }
    PlayState::SONG = chart;
    PixG::resetState();
}

void ChartingState::loadLevel() { PIX_TRACE(_song.get("notes")); }
