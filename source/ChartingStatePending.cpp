// TEMPORARY: stand-ins for the tab pages' and the files' operations until they
// are written in their own files. Delete each definition here when its real
// one lands.
#include "ChartingState.h"
#include "PixCamera.h"
#include "PixG.h"
#include "PixMake.h"
#include "PixSave.h"
#include "PixSound.h"
#include "PixSprite.h"
#include "PixTypedGroup.h"
#include "SoundFrontEnd.h"

void ChartingState::getEvent(const std::string&, const Dynamic&, const Dynamic&, const Dynamic&) {}
void ChartingState::addSongUI() { PixG::camera->follow(strumLine); }
void ChartingState::addSectionUI() {}
void ChartingState::addNoteUI() {}
void ChartingState::updateSectionUI() { updateHeads(); }
void ChartingState::autosaveSong() {
    PixG::save->data.set("autosave", Dynamic::record({{"song", _song}}).toJson());
    PixG::save->flush();
}
void ChartingState::loadSong(const std::string& daSong) {
    std::string name = daSong;
    for (auto& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (PixG::sound->music) PixG::sound->music->stop();
    PixG::sound->playMusic(SoundSource("songs:assets/songs/" + name + "/Inst.ogg"), 0.6);
    vocals = make<PixSound>();
    vocals->loadEmbedded(SoundSource("songs:assets/songs/" + name + "/Voices.ogg"));
    PixG::sound->list->add(vocals);
    PixG::sound->music->pause();
    vocals->pause();
    PixG::sound->music->onComplete = [this] {
        vocals->pause();
        vocals->set_time(0);
        PixG::sound->music->pause();
        PixG::sound->music->set_time(0);
        changeSection();
    };
}
