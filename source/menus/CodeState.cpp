/*
 * Draws a fixed message on black and then waits, polling the controls on each frame until accept
 * or back leads to the main menu.
 */
#include "CodeState.h"

#include "Controls.h"
#include "MainMenuState.h"
#include "PixClass.h"
#include "PixColor.h"
#include "PixG.h"
#include "PixMake.h"
#include "PixSprite.h"
#include "PixText.h"
#include "PixTextBorderStyle.h"
#include "TransitionData.h"

const char* const CodeState::message =
    "Congrats!\n"
    "Hold the DJF keys for a surprise :)\n"
    "Press ENTER or ESC To go back to menu";

const PixClass& CodeState::staticClass() {
    static const PixClass& cls = PixClass::define<CodeState>("CodeState").extends<BeatState>().build();
    return cls;
}
PIX_REGISTER_CLASS(CodeState)

void CodeState::init(std::shared_ptr<TransitionData> TransIn, std::shared_ptr<TransitionData> TransOut) {
    BeatState::init(std::move(TransIn), std::move(TransOut));
}

void CodeState::create() {
    BeatState::create();

    auto bg = make<PixSprite>(0, 0);
    // Opaque and as large as the screen; it is added before the text so that the text is drawn
    // over it.
    bg->makeGraphic(PixG::width, PixG::height, 0xFF000000);
    add(bg);

    auto text = make<PixText>(0, 0, PixG::width, std::string(message), 32);
    // The field is as wide as the screen, so "center" centres each line across it; screenCenter
    // then places the whole block in the middle of the height.
    text->setFormat(std::string("VCR OSD Mono"), 32, 0xFFFFFFFF, std::string("center"),
                    PixTextBorderStyle::NONE);
    text->screenCenter();
    add(text);
}

void CodeState::update(double elapsed) {
    auto controls = get_controls();
    // The controls may be null, in which case the screen simply stays.
    if (controls && controls->get_ACCEPT()) PixG::switchState(make<MainMenuState>());
    if (controls && controls->get_BACK()) PixG::switchState(make<MainMenuState>());
    BeatState::update(elapsed);
}
