#include "PixAssetLoader.h"

#include <filesystem>
#include <unordered_set>

#include "PixStartup.h"
#include "PixTrace.h"
#include "displaykit/display/Assets.h"
#include "displaykit/bitmap/BitmapData.h"
#include "displaykit/DecodeError.h"
#include "displaykit/text/Font.h"
#include "displaykit/sound/Sound.h"
#include "windowkit/Assets.h"
#include "windowkit/TextFile.h"

namespace {
// Never freed, so lookups made while the program ends still find it.
std::unordered_set<std::string>& reported() {
    static auto* ids = new std::unordered_set<std::string>();
    return *ids;
}
// Text files whose bytes are not UTF-8 are read all the same (see TextFile);
// each is traced once, by its path.
void traceMisencodedText(const std::string& path) {
    PIX_TRACE("Text file " + path + " is not UTF-8; its other bytes are read as Windows-1252");
}
// Failures found once an image was made (damage inside its compressed data, a
// size no texture takes), and sounds that play only in part (damaged or cut
// short inside), are traced too, each once; the message names the file.
std::unordered_set<std::string>& tracedFailures() {
    static auto* messages = new std::unordered_set<std::string>();
    return *messages;
}
void traceFailure(const std::string&, const std::string& message) {
    if (tracedFailures().insert(message).second) PIX_TRACE(message);
}
// Font files that do not read and faces with glyphs drawn as missing; the
// font registry tells each file once, its message names the file.
void traceFontFailure(const std::string&, const std::string& message) { PIX_TRACE(message); }
void installTraces() {
    windowkit::TextFile::setNotice(traceMisencodedText);
    displaykit::BitmapData::setFailureReport(&traceFailure);
    displaykit::Sound::setDamageReport(&traceFailure);
    displaykit::Font::setFailureReport(&traceFontFailure);
}
void removeTraces() {
    windowkit::TextFile::setNotice(nullptr);
    displaykit::BitmapData::setFailureReport(nullptr);
    displaykit::Sound::setDamageReport(nullptr);
    displaykit::Font::setFailureReport(nullptr);
}
}  // namespace
PIX_STARTUP(PixStartup::CORE, 1, "PixAssetLoader", installTraces, removeTraces)

void PixAssetLoader::reportDamaged(const std::string& id, const std::string& reason) {
    if (reported().insert(id).second) PIX_TRACE("Asset \"" + id + "\" is damaged and left out: " + reason);
}

bool PixAssetLoader::isThere(const std::string& id) {
    const std::string file = windowkit::Assets::getPath(id);
    std::error_code ec;
    return !file.empty() && std::filesystem::is_regular_file(file, ec);
}

void PixAssetLoader::reportMissing(const std::string& id) {
    if (reported().insert(id).second) PIX_TRACE("Asset \"" + id + "\" is missing and left out");
}

std::shared_ptr<displaykit::BitmapData> PixAssetLoader::getBitmapData(const std::string& id, bool useCache) {
    try {
        return displaykit::Assets::getBitmapData(id, useCache);
    } catch (const displaykit::DecodeError& e) {
        reportDamaged(id, e.what());
        return nullptr;
    }
}

std::shared_ptr<displaykit::Sound> PixAssetLoader::getSound(const std::string& id, bool useCache) {
    try {
        return displaykit::Assets::getSound(id, useCache);
    } catch (const displaykit::DecodeError& e) {
        // A whole file in a codec the game does not play is no damage.
        if (!e.otherFormat())
            reportDamaged(id, e.what());
        else if (reported().insert(id).second)
            PIX_TRACE("Asset \"" + id + "\" is left out: " + e.what());
        return nullptr;
    }
}

std::shared_ptr<displaykit::Font> PixAssetLoader::getFont(const std::string& id, bool useCache) {
    try {
        return displaykit::Assets::getFont(id, useCache);
    } catch (const displaykit::DecodeError& e) {
        reportDamaged(id, e.what());
        return nullptr;
    }
}
