// The display kit's images, sounds and fonts as the engine's lookups take
// them: a file that is there but damaged (not a PNG, a cut sound, a font the
// font library refuses) counts as a missing asset. The lookup answers null,
// so the caller's own rule for a missing asset applies, and the file is
// traced once, with the reason. A file the libraries list but that is not
// there at all is still an error. A text file that is not UTF-8 is read as
// text all the same (windowkit::TextFile) and traced once, by its path.
// Damage found only when an image's data is decoded (it is drawn
// transparent), a sound damaged or cut short part way (it plays as far as
// it can be read), and a font file that does not read or has glyphs drawn as
// missing (displaykit::Font) are traced once too, naming the file.
#pragma once
#include <memory>
#include <string>

namespace displaykit {
class BitmapData;
class Font;
class Sound;
}  // namespace displaykit

class PixAssetLoader {
public:
    PixAssetLoader() = delete;

    static std::shared_ptr<displaykit::BitmapData> getBitmapData(const std::string& id, bool useCache = true);
    static std::shared_ptr<displaykit::Sound> getSound(const std::string& id, bool useCache = true);
    static std::shared_ptr<displaykit::Font> getFont(const std::string& id, bool useCache = true);

    // Trace the damaged asset, or the one that is not there, the first time
    // it is met; for loaders of files the lookups above do not read (atlas
    // descriptions, for one).
    static void reportDamaged(const std::string& id, const std::string& reason);
    static void reportMissing(const std::string& id);
    // Whether a library lists the id and its file is there.
    static bool isThere(const std::string& id);
};
