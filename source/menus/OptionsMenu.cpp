/*
 * Shows five two-way settings and a replay entry as a column of rows, with the offset value on a
 * line of its own. optionKeys, rowText and a row's position in grpControls share one numbering,
 * which update uses to turn the confirmed row into a save key and a fresh label. Changes go into
 * the save data in memory first, and update writes them out once at the end of the step.
 */
#include "OptionsMenu.h"

#include "Controls.h"
#include "KeyboardScheme.h"
#include "LetterText.h"
#include "LoadReplayState.h"
#include "MainMenuState.h"
#include "Paths.h"
#include "PixAxes.h"
#include "PixClass.h"
#include "PixG.h"
#include "PixMake.h"
#include "PixNumber.h"
#include "PixPoint.h"
#include "PixSave.h"
#include "PixSprite.h"
#include "PixText.h"
#include "PixTrace.h"
#include "PlayerSettings.h"
#include "SoundFrontEnd.h"
#include "TextUtil.h"

const PixClass& OptionsMenu::staticClass() {
    static const PixClass& cls = PixClass::define<OptionsMenu>("OptionsMenu")
                                     .extends<BeatState>()
                                     .field("curSelected", &OptionsMenu::curSelected)
                                     .field("controlsStrings", &OptionsMenu::controlsStrings)
                                     .build();
    return cls;
}
PIX_REGISTER_CLASS(OptionsMenu)

const std::vector<std::string> OptionsMenu::optionKeys = {"dfjk", "downscroll", "accuracyDisplay",
                                                          "songPosition", "etternaMode"};

namespace {
// Without a save every option reads as off.
bool option(const std::string& key) { return PixG::save && PixG::save->data.get(key).asBool(); }

std::shared_ptr<LetterText> menuRow(int slot, const std::string& text, double targetY) {
    // Rows start 70 apart: slot 0 at y 30, slot 5 at y 380.
    auto row = make<LetterText>(0, 30 + 70.0 * slot, text, true, false);
    row->isMenuItem = true;
    row->targetY = targetY;
    return row;
}
}  // namespace

// Row numbers follow optionKeys, so a new option needs a case here, a key there, and the row
// counts in create and update raised. A number without a case gives an empty label.
std::string OptionsMenu::rowText(int row, bool on) {
    switch (row) {
        case 0:
            return on ? "DFJK" : "WASD";
        case 1:
            return on ? "Downscroll" : "Upscroll";
        case 2:
            return std::string("Accuracy ") + (on ? "on" : "off");
        case 3:
            return std::string("Song Position ") + (on ? "on" : "off");
        case 4:
            return std::string("Etterna Mode ") + (on ? "on" : "off");
        default:
            return "";
    }
}

void OptionsMenu::init() {
    curSelected = 0;
    controlsStrings.clear();
    BeatState::init();
}

void OptionsMenu::create() {
    auto menuBG = make<PixSprite>();
    menuBG->loadGraphic(Paths::image("menuDesat"));
    menuBG->set_color(PixColor(0xFFEA71FD));
    menuBG->setGraphicSize(PixNumber::toInt(menuBG->width * 1.1));
    menuBG->updateHitbox();
    menuBG->screenCenter(PixAxes::XY);
    menuBG->set_antialiasing(true);
    add(menuBG);

    std::string all;
    // Each option ends with a line break and the replay entry does not, so the split gives six
    // rows with the replay entry at index 5, the number update checks for.
    for (int row = 0; row < 5; ++row) all += rowText(row, option(optionKeys[row])) + "\n";
    all += "Load replays";
    controlsStrings = TextUtil::stringLines(all);
    {
        std::string traced = "[";
        for (size_t i = 0; i < controlsStrings.size(); ++i) traced += (i ? "," : "") + controlsStrings[i];
        PIX_TRACE(traced + "]");
    }

    grpControls = make<PixTypedGroup<LetterText>>();
    add(grpControls);

    for (size_t i = 0; i < controlsStrings.size(); ++i) {
        const int slot = static_cast<int>(i);
        // Row 0 is selected at the start, so a row's distance from the selection equals its own
        // index.
        grpControls->add(menuRow(slot, controlsStrings[i], slot));
    }

    const Dynamic offset = PixG::save ? PixG::save->data.get("offset") : Dynamic();
    // Kept as a member because moveOffset rewrites its text.
    versionShit = make<PixText>(5, PixG::height - 18, 0, "Offset (Left, Right): " + offset.toString(), 12);
    versionShit->scrollFactor->set(0, 0);
    versionShit->setFormat(std::string("VCR OSD Mono"), 16, PixColor::WHITE, std::string("left"),
                           PixTextBorderStyle::OUTLINE, PixColor::BLACK);
    add(versionShit);

    BeatState::create();
}

void OptionsMenu::moveOffset(double change) {
    // Changes the value in memory and on the label; the disk write is left to the flush in update.
    Dynamic value(PixG::save->data.get("offset").asFloat() + change);
    PixG::save->data.set("offset", value);
    versionShit->set_text("Offset (Left, Right): " + value.toString());
}

void OptionsMenu::update(double elapsed) {
    BeatState::update(elapsed);

    auto controls = get_controls();
    bool changed = false;

    if (controls->get_BACK()) PixG::switchState(make<MainMenuState>());
    if (controls->get_UP_P()) changeSelection(-1);
    if (controls->get_DOWN_P()) changeSelection(1);

    if (controls->get_RIGHT_R()) {
        moveOffset(1);
        changed = true;
    }
    if (controls->get_LEFT_R()) {
        moveOffset(-1);
        changed = true;
    }

    if (controls->get_ACCEPT()) {
        // This handler and changeSelection look rows up by index, so a replacement row has to take
        // the slot the old one left.
        if (curSelected >= 0 && curSelected < grpControls->length && grpControls->members[curSelected])
            grpControls->remove(grpControls->members[curSelected]);
        if (curSelected >= 0 && curSelected < 5) {
            const std::string& key = optionKeys[curSelected];
            const bool on = !option(key);
            PixG::save->data.set(key, on);
            // The replaced row is the selected one, hence a targetY of 0.
            grpControls->add(menuRow(curSelected, rowText(curSelected, on), 0));
            // The key layout takes effect at once; the other four settings are just stored here.
            if (curSelected == 0)
                PlayerSettings::player1->controls->setKeyboardScheme(
                    on ? KeyboardScheme::Solo : KeyboardScheme::Duo(true), true);
            changed = true;
        } else if (curSelected == 5) {
            PIX_TRACE("switch");
            PixG::switchState(make<LoadReplayState>());
        }
    }

    // The slot is written only when something changed: a flush rewrites the whole save file.
    if (changed) PixG::save->flush();
}

void OptionsMenu::changeSelection(int change) {
    PixG::sound->play(Paths::sound("scrollMenu"), 0.4);

    curSelected += change;
    // Wraps over the six rows: -1 becomes 5, and 6 becomes 0.
    if (curSelected < 0) curSelected = grpControls->length - 1;
    if (curSelected >= grpControls->length) curSelected = 0;

    for (int i = 0; i < grpControls->length; ++i) {
        auto item = grpControls->members[i];
        if (!item) continue;
        // With row 2 of six selected, the targets run from -2 to 3, and the row at 0 gets full
        // alpha.
        item->targetY = i - curSelected;
        item->set_alpha(0.6);
        if (item->targetY == 0) item->set_alpha(1);
    }
}
