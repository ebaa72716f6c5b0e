// The chart editor's section paging and its clock: moving the view and the
// music between sections, and the step counter of the music's time.
#include <cmath>
#include <string>

#include "ChartingState.h"
#include "Conductor.h"
#include "PixG.h"
#include "PixNumber.h"
#include "PixSound.h"
#include "PixTrace.h"
#include "SoundFrontEnd.h"

namespace {

// Pauses the music and then the vocals, and moves both to the time.
void pauseAt(const std::shared_ptr<PixSound>& vocals, double time) {
    auto music = PixG::sound->music;
    if (music) music->pause();
    if (vocals) vocals->pause();
    if (music) music->set_time(time);
    if (vocals) vocals->set_time(music ? music->get_time() : time);
}

}  // namespace

void ChartingState::changeSection(int index, bool moveMusic) {
    PIX_TRACE("changing section" + std::to_string(index));
    const Dynamic sections = _song.get("notes");
    if (index < 0 || static_cast<size_t>(index) >= sections.size() || sections.at(index).isNull()) {
        PIX_TRACE("bro wtf I AM NULL");
        return;
    }
    PIX_TRACE("naw im not null");
    curSection = index;
    updateGrid();

    if (moveMusic) {
        pauseAt(vocals, sectionStartTime());
        updateCurStep();
    }

    updateGrid();
    updateSectionUI();
}

void ChartingState::resetSection(bool toSongStart) {
    updateGrid();

    double time = sectionStartTime();
    if (toSongStart) {
        time = 0;
        curSection = 0;
    }
    pauseAt(vocals, time);
    updateCurStep();

    updateGrid();
    updateSectionUI();
}

double ChartingState::sectionStartTime() {
    int bpm = chartTempo();
    double position = 0;
    const Dynamic sections = _song.get("notes");
    for (int i = 0; i < curSection; i++) {
        const Dynamic section = sections.at(static_cast<size_t>(i));
        // A tempo that is not above 0 reads as the chart's tempo.
        if (section.get("changeBPM").asBool()) bpm = tempoOr(section.get("bpm"), chartTempo());
        position += (60000.0 / bpm) * 4;
    }
    return position;
}

int ChartingState::recalculateSteps() {
    BpmMapEntry last;
    const double time = PixG::sound->music ? PixG::sound->music->get_time() : 0;
    for (const auto& change : Conductor::bpmChangeMap)
        if (time > change.songTime) last = change;
    curStep = PixNumber::add(last.stepTime, PixNumber::floorInt((time - last.songTime) / Conductor::stepCrochet));
    updateBeat();
    return curStep;
}
