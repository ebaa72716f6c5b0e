// The chart editor's frame: the clock from the instrumental, the strum line,
// paging with playback, every key and mouse command, and the readout.
#include <cmath>
#include <string>

#include "ChartingState.h"
#include "Conductor.h"
#include "Controls.h"
#include "Note.h"
#include "PixG.h"
#include "PixInputText.h"
#include "PixKey.h"
#include "PixKeyList.h"
#include "PixKeyManager.h"
#include "PixKeyboard.h"
#include "PixMake.h"
#include "PixMath.h"
#include "PixMouse.h"
#include "PixNumber.h"
#include "PixSound.h"
#include "PixSprite.h"
#include "PixText.h"
#include "PixTrace.h"
#include "PixUITabMenu.h"
#include "PlayState.h"
#include "PlayerSettings.h"
#include "SoundFrontEnd.h"

namespace {

// True only on the frame the key goes down, while held stays true as long as it is down. Commands
// that must run once per press use this one; modifiers and steady scrolling use held.
bool justPressed(int key) { return PixG::keys->justPressed->check(key); }
bool held(int key) { return PixG::keys->pressed->check(key); }

}  // namespace

// The clock comes first, since the strum line, paging and written notes all read it. Without music
// it stands at 0, and space and seeking do nothing.
void ChartingState::update(double elapsed) {
    const auto music = PixG::sound->music;
    const double musicTime = music ? music->get_time() : 0;

    curStep = recalculateSteps();

    // Switches writing mode only while the first tab is selected; leaving that tab does not turn
    // it off.
    if (justPressed(PixKey::ALT) && UI_box->get_selected_tab() == 0) writingNotes = !writingNotes;
    if (writingNotesText) writingNotesText->set_text(writingNotes ? "WRITING NOTES" : "");

    Conductor::songPosition = musicTime;
    // Copied on each frame, so the name box needs no event of its own.
    if (typingShit) _song.set("song", typingShit->text);

    // Writing mode: each pressed direction replaces a note of either singer at
    // this very time and direction with a new one of the left half.
    auto controls = PlayerSettings::player1 ? PlayerSettings::player1->controls : nullptr;
    if (controls && writingNotes) {
        const bool pressed[4] = {controls->get_LEFT_P(), controls->get_DOWN_P(), controls->get_UP_P(),
                                 controls->get_RIGHT_P()};
        for (int i = 0; i < 4; i++) {
            if (!pressed[i]) continue;
            Dynamic notes = sectionNotes(currentSection());
            // With no note list, the other directions would have nowhere to go either.
            if (!notes.isArray()) break;
            const size_t n = notes.size();
            for (size_t j = 0; j < n; j++) {
                const Dynamic entry = notes.at(j);
                // Also catches the index left past the end once an entry has been erased: the
                // count was taken before, and such an index reads as null.
                if (!entry.isArray()) continue;
                // Columns 0 to 3 and 4 to 7 are the two halves, so 2 and 6 both count as direction
                // 2.
                if (entry.at(0).asFloat() == Conductor::songPosition && entry.at(1).asInt() % 4 == i) {
                    PIX_TRACE("GAMING");
                    auto items = notes.arrayPtr();
                    for (auto it = items->begin(); it != items->end(); ++it)
                        if (*it == entry) {
                            // Erasing invalidates the iterators, so the search has to stop right
                            // here.
                            items->erase(it);
                            break;
                        }
                }
            }
            PIX_TRACE("adding note");
            notes.push(Dynamic::array({Conductor::songPosition, i, 0}));
            updateGrid();
        }
    }

    const double sectionMs = Conductor::stepCrochet * drawnSteps(currentSection());
    // The remainder keeps the line inside the grid. With 16 steps of 125 ms the section lasts 2000
    // ms; if it starts at 4000, a position of 4500 gives 500 and one of 6100 gives 100.
    strumLine->set_y(getYfromStrum(std::fmod(Conductor::songPosition - sectionStartTime(), sectionMs)));

    // Playback runs on into the next section, appending one at the chart's end.
    if (curBeat % 4 == 0 && curStep >= 16 * (curSection + 1)) {
        PIX_TRACE(curStep);
        PIX_TRACE(static_cast<double>(currentSection().get("lengthInSteps").asInt()) * (curSection + 1));
        PIX_TRACE("DUMBSHIT");
        // A null entry means that the chart ends here. The section has to be appended before
        // changeSection moves to it.
        if (_song.get("notes").at(static_cast<size_t>(curSection) + 1).isNull()) addSection();
        changeSection(curSection + 1, false);
    }

    auto mouse = PixG::mouse;
    // Notes are tested before the grid, so a click on a note selects or deletes it and does not
    // also add another on top.
    if (mouse->get_justPressed()) {
        if (mouse->overlaps(curRenderedNotes)) {
            // The walk reads the group afresh at each index, so after a redraw it
            // continues on the new sprites; it holds the one it visits.
            curRenderedNotes->forEach([this, &mouse](std::shared_ptr<Note> note) {
                if (!mouse->overlaps(note)) return;
                if (held(PixKey::CONTROL)) {
                    selectNote(note);
                } else {
                    PIX_TRACE("tryin to delete note");
                    PIX_TRACE(note->noteData);
                    deleteNote(note);
                }
            });
        } else if (mouseInGrid()) {
            addNote();
        }
    }

    // Outside the grid the marker stays where it was last. Inside, its x snaps to a column: with a
    // GRID_SIZE of 40, a mouse at 95 gives 80. Shift frees only the y, for notes between the rows.
    if (mouseInGrid()) {
        dummyArrow->set_x(std::floor(static_cast<double>(mouse->x) / GRID_SIZE) * GRID_SIZE);
        if (held(PixKey::SHIFT))
            dummyArrow->set_y(mouse->y);
        else
            dummyArrow->set_y(std::floor(static_cast<double>(mouse->y) / GRID_SIZE) * GRID_SIZE);
    }

    // The chart reaches the song through the static PlayState::SONG, so it is set before the new
    // state is made. Both tracks are stopped so that the editor's sound does not run on.
    if (justPressed(PixKey::ENTER)) {
        lastSection = curSection;
        PlayState::SONG = _song;
        if (music) music->stop();
        if (vocals) vocals->stop();
        PixG::switchState(make<PlayState>());
    }

    if (justPressed(PixKey::E)) changeNoteSustain(Conductor::stepCrochet);
    if (justPressed(PixKey::Q)) changeNoteSustain(-Conductor::stepCrochet);

    if (justPressed(PixKey::TAB)) {
        if (held(PixKey::SHIFT)) {
            // The tabs are taken to be 0 to 2: -1 wraps to 2 and 3 wraps to 0. Another tab would
            // need both limits changed.
            int tab = UI_box->get_selected_tab() - 1;
            UI_box->set_selected_tab(tab < 0 ? 2 : tab);
        } else {
            int tab = UI_box->get_selected_tab() + 1;
            UI_box->set_selected_tab(tab >= 3 ? 0 : tab);
        }
    }

    // While the name box has focus, the keys below belong to the text being typed.
    if (!typingShit || !typingShit->hasFocus) {
        const int shiftStep = held(PixKey::SHIFT) ? 4 : 1;
        // In writing mode the direction keys write notes, so they must not turn the page as well.
        if (!writingNotes) {
            if (justPressed(PixKey::RIGHT) || justPressed(PixKey::D)) changeSection(curSection + shiftStep);
            if (justPressed(PixKey::LEFT) || justPressed(PixKey::A)) changeSection(curSection - shiftStep);
        }

        if (justPressed(PixKey::SPACE) && music) {
            if (music->get_playing()) {
                music->pause();
                if (vocals) vocals->pause();
            } else {
                if (vocals) vocals->play();
                music->play();
            }
        }

        if (justPressed(PixKey::R)) resetSection(held(PixKey::SHIFT));

        // Every seek pauses both tracks and puts the vocals at the music's time.
        auto seek = [this, &music](double delta) {
            if (!music) return;
            music->pause();
            if (vocals) vocals->pause();
            music->set_time(music->get_time() + delta);
            // Reads the time back from the music instead of adding delta to the vocals' own, so a
            // drift between the two does not survive a seek.
            if (vocals) vocals->set_time(music->get_time());
        };
        // One notch up goes back by 0.4 of a step, which is 50 ms at a stepCrochet of 125.
        if (mouse->wheel != 0) seek(-mouse->wheel * Conductor::stepCrochet * 0.4);

        // Held alone, W and S scroll by 700 ms per second of real time, whatever the frame rate.
        // With shift they jump two steps once per press. W wins if both are down.
        if (!held(PixKey::SHIFT)) {
            if (held(PixKey::W) || held(PixKey::S)) {
                const double d = PixG::elapsed * 700;
                seek(held(PixKey::W) ? -d : d);
            }
        } else if (justPressed(PixKey::W) || justPressed(PixKey::S)) {
            const double d = Conductor::stepCrochet * 2;
            seek(justPressed(PixKey::W) ? -d : d);
        }
    }

    // Runs on each frame, which makes tempBpm the source of the song's tempo.
    _song.set("bpm", tempBpm);

    const double length = music ? music->get_length() : 0;
    // The position was taken at the top of the frame, so a seek made in this one shows in the
    // next.
    bpmTxt->set_text(PixNumber::toString(PixMath::roundDecimal(Conductor::songPosition / 1000, 2)) + " / " +
                     PixNumber::toString(PixMath::roundDecimal(length / 1000, 2)) +
                     "\nSection: " + std::to_string(curSection) + "\nCurStep: " + std::to_string(curStep));

    BeatState::update(elapsed);
}

// The height comes from the steps drawn, not from the background picture: with a GRID_SIZE of 40
// and 16 steps, it ends 640 pixels below the top. The comparisons are strict, so a mouse exactly
// on the edge is outside.
bool ChartingState::mouseInGrid() const {
    const int x = PixG::mouse->x;
    const int y = PixG::mouse->y;
    return x > gridBG->x && x < gridBG->x + gridBG->get_width() && y > gridBG->y &&
           y < gridBG->y + GRID_SIZE * drawnSteps(currentSection());
}
