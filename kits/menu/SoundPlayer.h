#pragma once
// SoundPlayer: the game's named sounds ("Click" for buttons, "BG" for the menu music), kept for
// the whole run.
//
// The first player to wake becomes `Instance` and moves to the objects kept across scene loads;
// a player waking while another exists (the menu scene loaded a second time) switches itself off
// and is destroyed, so no sound is ever doubled. Callers test the instance before use:
//
//   if (auto* sounds = menukit::SoundPlayer::Instance.get()) sounds->Play("Click");
//
// Each sound is an entry with a name, an AudioSource and its own volume. A sound that is not in
// the list yet is made on its first Play from the clip asset "sounds/<name>" (kClipFolder): a
// child object of that name with its own AudioSource is added. Sounds named in `loopingSounds`
// are made as looping music, all others as one-shots. A name without a clip asset logs
// "Sound <name> not found" and plays nothing.
//
// Looping sources (music) play their clip and keep playing when asked to play again; other
// sources play their clip as a one-shot, so quick clicks overlap instead of cutting each other.
//
// Sections: the instance · scene settings · playing · volume and mute.
#include <string>
#include <string_view>
#include <vector>
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace engine {
class AudioSource;
}

namespace menukit {

// One named sound of the player.
struct Sound {
    std::string name;
    engine::Ref<engine::AudioSource> source;
    float volume = 1.f; // the sound's own level, scaled by the player's volume

    void Reflect(engine::Visitor& v);
};

class SoundPlayer : public engine::Behaviour {
public:
    static constexpr std::string_view kClipFolder = "sounds/";
    static constexpr std::string_view kTemplatePath = "prefabs/SoundPlayer";

    // ---- The instance ----
    // The player of this run; null until one woke (and after it was destroyed).
    static engine::Ref<SoundPlayer> Instance;
    // The instance, or a clone of the player template (a Prefab asset at `templatePath`) when
    // there is none yet. Null, with the log line "Sound player template <path> not found", when
    // the asset is missing.
    static SoundPlayer* CreateFromTemplate(std::string_view templatePath = kTemplatePath);

    // ---- Scene settings ----
    std::vector<Sound> sounds;
    std::vector<std::string> loopingSounds{"BG"}; // made as looping music when created on demand
    // The own volume (0..1) of a sound made on demand. The options' sound slider sets it together
    // with every existing entry, so a sound first played later still plays at the chosen level.
    float newSoundVolume = 1.f;

    // ---- Playing ----
    // Plays the named sound, making its entry first when needed (see above).
    void Play(std::string_view name);
    // Stops the named sound (music and one-shots of its source). Unknown names are ignored.
    void Stop(std::string_view name);
    void StopAll();
    bool IsPlaying(std::string_view name) const;
    // The entry of that name, or null.
    Sound* Find(std::string_view name);
    const Sound* Find(std::string_view name) const;

    // ---- Volume and mute ----
    // The player's volume (0..1) scales every sound's own volume; mute silences every source
    // without stopping it, so music goes on where it is when unmuted.
    float volume() const { return volume_; }
    void SetVolume(float volume);
    bool muted() const { return muted_; }
    void SetMute(bool mute);
    // Changes one sound's own volume (0..1); unknown names are ignored.
    void SetSoundVolume(std::string_view name, float volume);

    void Reflect(engine::Visitor& v) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Sound* CreateSound(std::string_view name);
    void Apply(const Sound& sound) const; // volume and mute onto the sound's source
    void ApplyAll() const;

    float volume_ = 1.f;
    bool muted_ = false;
};

} // namespace menukit
