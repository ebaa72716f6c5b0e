// What a sound may be loaded from: a platform sound, a sound class (a factory
// run without arguments) or an asset id looked up as a "SOUND" or "MUSIC"
// asset. Taken by PixSound::loadEmbedded and the front end's play, playMusic
// and load; converts implicitly from each of them and from nullptr.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace displaykit {
class Sound;
}

class SoundSource {
public:
    using SoundPtr = std::shared_ptr<displaykit::Sound>;
    // A sound class: made without arguments; null when it yields no sound.
    using SoundClass = std::function<SoundPtr()>;

    enum class Kind { NONE, SOUND, CLASS, ID };

    SoundSource() = default;
    SoundSource(std::nullptr_t) {}
    SoundSource(SoundPtr sound) : kind_(sound ? Kind::SOUND : Kind::NONE), sound_(std::move(sound)) {}
    SoundSource(SoundClass soundClass)
        : kind_(soundClass ? Kind::CLASS : Kind::NONE), class_(std::move(soundClass)) {}
    SoundSource(std::string id) : kind_(Kind::ID), id_(std::move(id)) {}
    SoundSource(const char* id) : kind_(id ? Kind::ID : Kind::NONE), id_(id ? id : "") {}

    Kind kind() const { return kind_; }
    bool isNull() const { return kind_ == Kind::NONE; }
    bool isId() const { return kind_ == Kind::ID; }
    const SoundPtr& sound() const { return sound_; }
    const SoundClass& soundClass() const { return class_; }
    const std::string& id() const { return id_; }

private:
    Kind kind_ = Kind::NONE;
    SoundPtr sound_;
    SoundClass class_;
    std::string id_;
};
