// The mapping of a Wii remote reached through the Mayflash adapter: the same
// controls and labels as the remote's own mapping under other numbers, chosen
// by the attachment; with a Nunchuk the adapter reports a pointer position.
#pragma once
#include "PixGamepadMapping.h"

class MayflashWiiRemoteMapping : public PixGamepadMapping {
    PIX_CLASS(MayflashWiiRemoteMapping)
public:
    MayflashWiiRemoteMapping() = default;

    void initValues() override;
    int getID(int rawID) override;
    int getRawID(int id) override;
    PixGamepadAttachment set_attachment(PixGamepadAttachment attachment) override;
    std::optional<std::string> getInputLabel(int id) override;

    int getIDDefault(int rawID);
    int getIDNunchuk(int rawID);
    int getIDClassicController(int rawID);
    int getRawDefault(int id);
    int getRawNunchuk(int id);
    int getRawClassicController(int id);
};
