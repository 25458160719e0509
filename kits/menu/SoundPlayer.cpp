/*
 * Keeps one sound player alive across scene loads and plays sounds by name. Play searches `sounds`
 * and, on a miss, has CreateSound load the clip and add an entry that later calls reuse. The
 * overall volume and mute sit in volume_ and muted_; Apply combines them with an entry's own
 * volume and writes the result to its AudioSource, so the setters end in Apply or ApplyAll.
 */
#include "kits/menu/SoundPlayer.h"

#include <algorithm>
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/math/Math.h"
#include "engine/reflect/Instantiate.h"
#include "engine/reflect/Prefab.h"
#include "engine/reflect/Visitor.h"

namespace menukit {

engine::Ref<SoundPlayer> SoundPlayer::Instance;

void Sound::Reflect(engine::Visitor& v) {
    v.Field("name", name);
    v.Field("source", source);
    v.Field("volume", volume);
}

void SoundPlayer::Reflect(engine::Visitor& v) {
    v.Field("sounds", sounds);
    v.Field("loopingSounds", loopingSounds);
    v.Field("newSoundVolume", newSoundVolume);
}

// ---- The instance ----

SoundPlayer* SoundPlayer::CreateFromTemplate(std::string_view templatePath) {
    // A living player wins, and the template path is then not even looked at.
    if (SoundPlayer* existing = Instance.get()) return existing;
    auto* prefab = engine::Resources::Load<engine::Prefab>(templatePath);
    if (!prefab) {
        engine::Debug::Log("Sound player template " + std::string(templatePath) + " not found");
        return nullptr;
    }
    engine::GameObject* copy = engine::Instantiate(prefab);
    return copy->GetComponentInChildren<SoundPlayer>(true);
}

void SoundPlayer::Awake() {
    // The first player to wake stays. A later one, such as a copy placed in the next scene,
    // removes itself and never reaches the lines below.
    if (Instance && Instance.get() != this) {
        // Switched off at once so that none of its sources starts before it is gone.
        gameObject().SetActive(false);
        engine::Destroy(&gameObject());
        return;
    }
    Instance = this;
    engine::DontDestroyOnLoad(&gameObject());
    ApplyAll();
}

void SoundPlayer::OnDestroy() {
    // The comparison matters because a duplicate turned away in Awake is destroyed as well and
    // must not clear the reference to the surviving player.
    if (Instance == this) Instance.Reset();
}

// ---- Playing ----

Sound* SoundPlayer::Find(std::string_view name) {
    // The first entry with the name wins. The returned pointer points into the vector, so it must
    // not be kept across a CreateSound call, which may move the entries.
    for (Sound& s : sounds)
        if (s.name == name) return &s;
    return nullptr;
}

const Sound* SoundPlayer::Find(std::string_view name) const {
    return const_cast<SoundPlayer*>(this)->Find(name);
}

Sound* SoundPlayer::CreateSound(std::string_view name) {
    const std::string path = std::string(kClipFolder) + std::string(name);
    engine::AudioClip* clip = engine::Resources::Load<engine::AudioClip>(path);
    if (!clip) {
        engine::Debug::Log("Sound " + std::string(name) + " not found");
        return nullptr;
    }
    // Created inactive so that the clip, playOnAwake and loop are set before the source wakes; it
    // is activated only after that.
    engine::GameObject* go = engine::GameObject::Create(std::string(name), false);
    go->transform().SetParent(&transform(), false);
    auto* source = go->AddComponent<engine::AudioSource>();
    source->clip = clip;
    source->playOnAwake = false;
    source->loop =
        std::find(loopingSounds.begin(), loopingSounds.end(), name) != loopingSounds.end();
    go->SetActive(true);
    sounds.push_back({std::string(name), source, engine::Clamp01(newSoundVolume)});
    Apply(sounds.back());
    return &sounds.back();
}

void SoundPlayer::Play(std::string_view name) {
    Sound* sound = Find(name);
    if (!sound) sound = CreateSound(name);
    if (!sound) return;
    engine::AudioSource* source = sound->source.get();
    if (!source) return; // an entry whose source is gone: a fault of the scene
    Apply(*sound);
    // Playing a loop that is already running leaves it undisturbed, while other sounds start their
    // clip anew on each call.
    if (source->loop) {
        if (!source->isPlaying()) source->Play();
    } else {
        source->PlayOneShot(source->clip);
    }
}

void SoundPlayer::Stop(std::string_view name) {
    if (Sound* sound = Find(name))
        if (auto* source = sound->source.get()) source->Stop();
}

void SoundPlayer::StopAll() {
    for (Sound& s : sounds)
        if (auto* source = s.source.get()) source->Stop();
}

bool SoundPlayer::IsPlaying(std::string_view name) const {
    const Sound* sound = Find(name);
    const engine::AudioSource* source = sound ? sound->source.get() : nullptr;
    return source && source->isPlaying();
}

// ---- Volume and mute ----

void SoundPlayer::Apply(const Sound& sound) const {
    if (auto* source = sound.source.get()) {
        // An entry at 0.5 under an overall volume of 0.4 plays at 0.2. Clamping here also covers
        // entry volumes read from scene files: 1.5 counts as 1.
        source->volume = engine::Clamp01(sound.volume) * volume_;
        source->mute = muted_;
    }
}

void SoundPlayer::ApplyAll() const {
    for (const Sound& s : sounds)
        Apply(s);
}

void SoundPlayer::SetVolume(float volume) {
    // Entries keep their own volumes, so going to 0 and back to 1 restores the balance between
    // them.
    volume_ = engine::Clamp01(volume);
    ApplyAll();
}

void SoundPlayer::SetMute(bool mute) {
    muted_ = mute;
    ApplyAll();
}

void SoundPlayer::SetSoundVolume(std::string_view name, float volume) {
    // An unknown name is ignored and no entry is made, so a volume set before the sound's first
    // Play has no effect; the new entry starts at newSoundVolume.
    if (Sound* sound = Find(name)) {
        sound->volume = engine::Clamp01(volume);
        Apply(*sound);
    }
}

} // namespace menukit
