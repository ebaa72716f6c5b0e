/*
 * Turns a file's first bytes into the end of a sentence saying why the file does not draw. Up to
 * 4096 bytes are read, and a gzip stream is replaced by the start of what it inflates to, so the
 * later tests see the inner file. They run in a fixed order, console fonts, then known font
 * formats, then other kinds of file, and the first match gives the answer.
 */
#include "displaykit/text/FontFileKind.h"

#include <zlib.h>

#include <cstring>
#include <fstream>
#include <iterator>

namespace displaykit {

namespace {

constexpr size_t kLeading = 64;

// The length is passed in because a magic may hold zero bytes, as the first of kFormats does;
// input shorter than the magic does not match.
bool startsWith(const std::string& bytes, const char* magic, size_t n) {
    return bytes.size() >= n && std::memcmp(bytes.data(), magic, n) == 0;
}

// Up to kLeading bytes a gzip stream starts with once inflated; empty when it does not inflate.
std::string inflatedStart(const std::string& compressed) {
    z_stream z{};
    if (inflateInit2(&z, 15 + 16) != Z_OK) return "";
    std::string out(kLeading, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data()));
    z.avail_in = uInt(compressed.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = uInt(out.size());
    const int r = inflate(&z, Z_SYNC_FLUSH);
    const size_t got = out.size() - z.avail_out;
    inflateEnd(&z);
    // A full output buffer or an input cut at 4096 bytes is expected here, so Z_OK and Z_BUF_ERROR
    // count as success beside Z_STREAM_END.
    if (r != Z_OK && r != Z_STREAM_END && r != Z_BUF_ERROR) return "";
    out.resize(got);
    return out;
}

// The formats the font library reads, by the bytes their files start with.
bool isReadFontFormat(const std::string& b) {
    static const struct {
        const char* magic;
        size_t n;
    } kFormats[] = {
        {"\x00\x01\x00\x00", 4},
        {"OTTO", 4},
        {"true", 4},
        {"typ1", 4},
        {"ttcf", 4},
        {"wOFF", 4},
        {"wOF2", 4},
        {"\1fcp", 4},
        {"STARTFONT", 9},
        {"%!PS-AdobeFont", 14},
        {"%!FontType1", 11},
        {"\x80\x01", 2},
        {"MZ", 2},
        {"PFR0", 4},
    };
    for (const auto& f : kFormats)
        if (startsWith(b, f.magic, f.n)) return true;
    return false;
}

// Files a modder may put in a font's place by mistake, by their first bytes.
const char* otherKind(const std::string& b) {
    static const struct {
        const char* magic;
        size_t n;
        const char* kind;
    } kKinds[] = {
        {"\x89PNG", 4, "a PNG image"},
        {"\xFF\xD8\xFF", 3, "a JPEG image"},
        {"GIF8", 4, "a GIF image"},
        {"OggS", 4, "an Ogg sound file"},
        {"RIFF", 4, "a RIFF (WAVE or WebP) file"},
        {"PK\x03\x04", 4, "a ZIP archive"},
    };
    for (const auto& k : kKinds)
        if (startsWith(b, k.magic, k.n)) return k.kind;
    return nullptr;
}

}  // namespace

std::string unknownFontFileReason(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes(4096, '\0');
    in.read(bytes.data(), std::streamsize(bytes.size()));
    // A short file ends the read early; gcount still tells how many bytes came, and the zero
    // padding is cut off.
    bytes.resize(size_t(in.gcount()));
    // Kept in a flag, since the next line replaces the bytes that show it.
    const bool gzipped = startsWith(bytes, "\x1F\x8B", 2);
    if (gzipped) bytes = inflatedStart(bytes);
    // PSF 1 and 2, the console's bitmap fonts.
    if (startsWith(bytes, "\x36\x04", 2) || startsWith(bytes, "\x72\xB5\x4A\x86", 4))
        return "is a PC screen (console) font (PSF), which the game does not draw";
    if (isReadFontFormat(bytes)) return "cannot be read: it is cut or damaged";
    if (const char* kind = otherKind(bytes))
        return std::string("is not a font file: it is ") + kind + (gzipped ? ", compressed with gzip" : "");
    if (gzipped) return "is not a font file: it is compressed with gzip, and holds no font the game reads";
    return "is not a font file: it is in no font format the game reads";
}

}  // namespace displaykit
