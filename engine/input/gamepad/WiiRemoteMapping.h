// The mapping of a Wii remote: its tables, sticks and labels follow the
// attachment (the remote alone, with a Nunchuk, with a Classic Controller).
// Alone, the remote's d-pad stands in for the left stick; the pitch and roll
// axes are motion axes except under the Classic Controller.
#pragma once
#include "PixGamepadMapping.h"

class WiiRemoteMapping : public PixGamepadMapping {
    PIX_CLASS(WiiRemoteMapping)
public:
    WiiRemoteMapping() = default;

    void initValues() override;
    int getID(int rawID) override;
    int getRawID(int id) override;
    bool isAxisFlipped(int axisID) override;
    bool isAxisForMotion(int axisID) override;
    PixGamepadAttachment set_attachment(PixGamepadAttachment attachment) override;
    std::optional<std::string> getInputLabel(int id) override;

    int getIDDefault(int rawID);
    int getIDNunchuk(int rawID);
    int getIDClassicController(int rawID);
    int getRawDefault(int id);
    int getRawNunchuk(int id);
    int getRawClassicController(int id);

    // The labels of the three attachments; null for ids they do not name.
    static std::optional<std::string> getLabelDefault(int id);
    static std::optional<std::string> getLabelNunchuk(int id);
    static std::optional<std::string> getLabelClassicController(int id);
    // "minus", "plus" and "home" for BACK, START and GUIDE under every
    // attachment, else the attachment's own label.
    static std::optional<std::string> getWiiInputLabel(int id, PixGamepadAttachment attachment);
};
