// The built-in typing click of PixTypeText: a kit sound decoded from an Ogg
// Vorbis clip compiled into the program (one channel, 44,100 Hz, about 51 ms).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "displaykit/sound/Sound.h"

class TypeSound : public displaykit::Sound {
public:
    // The name of the compiled-in clip.
    static constexpr const char* resourceName = "__ASSET__:sound_pix_addons_text_TypeSound";

    // The kit's stream and context arguments are taken and ignored; the clip is
    // decoded at once ("complete", or "ioError" for damaged data, which nothing
    // listens to).
    TypeSound(const void* stream = nullptr, const void* context = nullptr);

    // The bytes of a compiled-in resource; empty for an unknown name.
    static std::vector<uint8_t> resourceBytes(const std::string& name);
};
