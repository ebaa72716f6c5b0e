// Writes generated files into the asset tree and records each one for the
// library manifests. Every writer may be called from any worker thread.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

typedef struct _cairo_surface cairo_surface_t;

namespace gen {

// One file of one asset library.
struct AssetEntry {
    std::string library;   // "default", "shared", "week3", "songs", ...
    std::string id;        // id inside the library, e.g. "assets/shared/images/HERO.png"
    std::string path;      // file relative to the tree root
    std::string type;      // IMAGE, SOUND, MUSIC, FONT, TEXT, BINARY
    std::string fontName;  // FONT only
};

class Out {
public:
    static void setRoot(const std::string& root);
    static const std::string& root();

    // The folder a library's files live in, relative to the root:
    // "assets/" for the default library, "assets/<lib>/" for the others.
    static std::string libraryFolder(const std::string& library);

    // Writes bytes to <libraryFolder>/<file> and records the asset.
    static void write(const std::string& library, const std::string& file, const std::string& type,
                      const std::string& bytes, const std::string& fontName = "");
    // Records an extra id for a file already written by another library.
    static void alias(const std::string& library, const std::string& fromLibrary, const std::string& file,
                      const std::string& type);
    // Writes a file that belongs to no library (contact sheets, engine fonts).
    static void writeLoose(const std::string& relPath, const std::string& bytes);
    // Writes a file outside the tree (contact sheets); the folder is made when missing.
    static void writeAbsolute(const std::string& path, const std::string& bytes);
    static void setSheetsDir(const std::string& dir);
    static const std::string& sheetsDir();

    static std::string pngBytes(cairo_surface_t* surface);
    static void writePng(const std::string& library, const std::string& file, cairo_surface_t* surface);

    static std::vector<AssetEntry> entries();
    static void writeManifests(const std::vector<std::string>& libraries);

private:
    static void writeRaw(const std::string& relPath, const std::string& bytes);
};

}  // namespace gen
