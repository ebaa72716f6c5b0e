#include "PixAssetLoader.h"

#include <unordered_set>

#include "PixStartup.h"
#include "PixTrace.h"
#include "displaykit/Assets.h"
#include "displaykit/BitmapData.h"
#include "displaykit/DecodeError.h"
#include "displaykit/Font.h"
#include "displaykit/Sound.h"

namespace {
// Never freed, so lookups made while the program ends still find it.
std::unordered_set<std::string>& reported() {
    static auto* ids = new std::unordered_set<std::string>();
    return *ids;
}
}  // namespace

namespace {
// Failures found once an image was made (damage inside its compressed data, a
// size no texture takes) are traced too, each once; the message names the file.
std::unordered_set<std::string>& tracedImageFailures() {
    static auto* messages = new std::unordered_set<std::string>();
    return *messages;
}
void traceImageFailure(const std::string&, const std::string& message) {
    if (tracedImageFailures().insert(message).second) PIX_TRACE(message);
}
void installImageFailureTrace() { displaykit::BitmapData::setFailureReport(&traceImageFailure); }
void removeImageFailureTrace() { displaykit::BitmapData::setFailureReport(nullptr); }
}  // namespace
PIX_STARTUP(PixStartup::CORE, 1, "PixAssetLoader", installImageFailureTrace, removeImageFailureTrace)

void PixAssetLoader::reportDamaged(const std::string& id, const std::string& reason) {
    if (reported().insert(id).second) PIX_TRACE("Asset \"" + id + "\" is damaged and left out: " + reason);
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
        reportDamaged(id, e.what());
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
