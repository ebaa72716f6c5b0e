// Saving a file the player asked for (a chart, ...). `save` returns at once and
// a worker thread does the rest. With a display and a desktop save dialog at
// hand (zenity, else kdialog, looked up on PATH and started with an argument
// vector) the player chooses the place; headless (no DISPLAY and no
// WAYLAND_DISPLAY, or SDL_VIDEODRIVER offscreen or dummy) or with neither
// program, the data goes to <export folder>/<defaultName>. Either way the file
// is written whole or not at all (SafeFile).
//
// The outcome arrives as events on the main thread, between frames (through
// MainThreadQueue): "select" once the place is known (`name` is then the chosen
// file name), then "complete" or "ioError" (an IOErrorEvent whose text names
// the file); or "cancel" when the player closes the dialog; or "ioError" alone
// when nothing could be tried (a default name that is not one plain path
// segment, an export folder that is not there, a dialog that failed).
//
// The export folder is CHART_EXPORT_DIR when that is set, else the folder the
// game's setting gives (`setExportFolder`), both of which must exist; else
// "exports" in the data folder, made when missing.
//
// Destroying the object while its worker runs closes the dialog, waits for the
// worker and drops the events it had not delivered yet.
#pragma once
#include <memory>
#include <string>
#include <thread>

#include "displaykit/events/EventDispatcher.h"

namespace displaykit {

struct FileSaveJob;

class FileReference : public EventDispatcher {
public:
    FileReference();
    ~FileReference() override;

    // Starts a save; returns at once. A save started while the last one still
    // runs is refused with "ioError".
    void save(const std::string& data, const std::string& defaultName);
    // The file name chosen, after "select".
    std::string name;

    // The game's export-folder setting ("" when it sets none). Main thread.
    static void setExportFolder(const std::string& folder);
    // The folder a save without a dialog writes into, as described above.
    static std::string exportFolder();

private:
    std::shared_ptr<FileSaveJob> job_;
    std::thread worker_;
};

}  // namespace displaykit
