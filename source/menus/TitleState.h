// The title screen, the game's first state. Its create also carries the rest
// of the game's start-up on every visit (mod overlay, replay folder, player
// controls, save slot and option defaults, high scores, week unlocks). The
// first visit sets the default transitions, starts the menu music and plays
// the beat-timed intro; ENTER (or START on the last connected gamepad) skips
// it, and a confirmation runs the update check and goes to the main menu.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "BeatState.h"
#include "PixTypedGroup.h"

class PixAtlasFrames;
class PixSprite;

class TitleState : public BeatState {
    PIX_CLASS(TitleState)
public:
    // Opaque black over the title picture during the intro; credGroup's first member.
    std::shared_ptr<PixSprite> blackScreen;
    // The intro layer: blackScreen and every intro row.
    std::shared_ptr<PixGroup> credGroup;
    // The intro rows shown now (never added to the state).
    std::shared_ptr<PixGroup> textGroup;
    // The portal's logo, always hidden.
    std::shared_ptr<PixSprite> ngSpr;
    // The pair of intro lines of this visit.
    std::vector<std::string> curWacky;
    std::shared_ptr<PixSprite> logoBl;
    std::shared_ptr<PixSprite> palDance;
    bool danceLeft = false;
    std::shared_ptr<PixSprite> titleText;
    // Confirmed; never reset.
    bool transitioning = false;
    bool skippedIntro = false;
    // startIntro has built the screen; confirmations before that are ignored.
    bool introStarted = false;

    // The first startIntro has set the default transitions and the music.
    static bool initialized;

    TitleState() = default;
    void init(DataPtr TransIn = nullptr, DataPtr TransOut = nullptr);

    void create() override;
    void update(double elapsed) override;
    void beatHit() override;

    // Builds the screen; run by a timer one second after create.
    void startIntro();
    // The candidate line pairs of the intro text file, in file order.
    std::vector<std::vector<std::string>> getIntroTextShit();
    void createCoolText(const std::vector<std::string>& textArray);
    // A null text makes an empty row.
    void addMoreText(const std::optional<std::string>& text);
    void deleteCoolText();
    void skipIntro();

    static void initStatics();

private:
    // The intro's atlases, read in create so their pictures decode on workers
    // while the timer runs; startIntro finds them in the bitmap cache.
    std::vector<std::shared_ptr<PixAtlasFrames>> introAtlases_;
    // Those of their pictures not yet on the GPU.
    std::vector<std::shared_ptr<PixAtlasFrames>> introToPrepare_;
    // Sends one decoded intro picture to the GPU.
    void prepareIntroPicture();
};
