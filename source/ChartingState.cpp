#include "ChartingState.h"

#include "PixClass.h"
#include "PixG.h"
#include "PixInputStatus.h"
#include "PixKey.h"
#include "PixKeyboard.h"
#include "PixMake.h"
#include "PixSound.h"
#include "PlayState.h"
#include "SoundFrontEnd.h"

const PixClass& ChartingState::staticClass() {
    static const PixClass& cls = PixClass::define<ChartingState>("ChartingState")
                                     .extends<BeatState>()
                                     .field("_song", &ChartingState::_song)
                                     .build();
    return cls;
}
PIX_REGISTER_CLASS(ChartingState)

void ChartingState::create() {
    _song = PlayState::SONG;
    BeatState::create();
}

void ChartingState::update(double elapsed) {
    BeatState::update(elapsed);
    if (PixG::keys && PixG::keys->checkStatus(PixKey::ENTER, PixInputStatus::JUST_PRESSED)) {
        PlayState::SONG = _song;
        if (PixG::sound->music) PixG::sound->music->stop();
        PixG::switchState(make<PlayState>());
    }
}
