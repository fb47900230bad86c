/*
 * Plays the game's sound effects and music through a fixed pool of audio sources. PlayEffect finds
 * or creates the one AudioMaster, and Play looks up the clip, takes a source from the free queue
 * or else the oldest active one, and puts it at the back of the active queue. Sources stay in the
 * active queue after their sound ends; LevelRestart moves them back to the free one. Muting and
 * pausing act on the active queue and the music source together, and the on/off switch is shared
 * state that outlives a single instance.
 */
#include "game/audio/AudioMaster.h"

#include <string>
#include <utility>

#include "engine/assets/TypeBuilder.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "game/flow/GameManager.h"

namespace FloeRunner {

using engine::audio::AudioClip;
using engine::audio::AudioSource;
using engine::core::Log;

namespace {

/// Resource paths of the effect clips, in the order of the effects' values.
constexpr std::array<std::pair<AudioEffectType, std::string_view>, 10> kEffectClips{{
    {AudioEffectType::IcebergCrushedAndFall, "Sound/iceCrushedAndFall"},
    {AudioEffectType::ShipCrushed, "Sound/shipCrushed"},
    {AudioEffectType::Penguins, "Sound/penguins"},
    {AudioEffectType::Victory, "Sound/victory"},
    {AudioEffectType::Fail, "Sound/fail"},
    {AudioEffectType::Ding, "Sound/ding"},
    {AudioEffectType::ShipHit, "Sound/shipHit"},
    {AudioEffectType::GeyserSound, "Sound/geyser"},
    {AudioEffectType::GeyserHitShip, "Sound/geyserHitShip"},
    {AudioEffectType::MultiplierSound, "Sound/multiplierSound"},
}};
constexpr std::string_view kMusicClip = "Sound/maintheme";
constexpr std::string_view kPenguinSound1 = "Sound/penguinSound1";
constexpr std::string_view kPenguinSound2 = "Sound/penguinSound2";

}  // namespace

// ---- SourceQueue ----

void AudioMaster::SourceQueue::Enqueue(AudioSource* source) {
    // A full queue ignores the new source without a report.
    if (_count == _items.size()) {
        return;
    }
    // The queue is a ring: with five slots, the head at 3 and two items queued, the next one goes
    // to slot (3 + 2) % 5 = 0.
    _items[(_head + _count) % _items.size()] = source;
    ++_count;
}

AudioSource* AudioMaster::SourceQueue::Dequeue() {
    if (_count == 0) {
        return nullptr;
    }
    // Null can mean an empty queue or a source destroyed while it was queued, so callers that must
    // tell the two apart ask Empty first.
    AudioSource* source = _items[_head].Get();
    _items[_head] = nullptr;
    _head = (_head + 1) % _items.size();
    --_count;
    return source;
}

AudioSource* AudioMaster::SourceQueue::At(std::size_t i) const {
    // Counts from the oldest entry, wherever the head stands in the ring.
    return i < _count ? _items[(_head + i) % _items.size()].Get() : nullptr;
}

void AudioMaster::SourceQueue::Clear() {
    while (_count > 0) {
        Dequeue();
    }
    _head = 0;
}

// ---- AudioMaster ----

AudioMaster& AudioMaster::Instance(engine::core::Scene& scene) {
    if (AudioMaster* current = Current()) {
        return *current;
    }
    engine::core::GameObject& object = scene.CreateGameObject("AudioMaster");
    // Adding the component wakes it at once: it joins the event hub before Prepare runs.
    AudioMaster& master = object.AddComponent<AudioMaster>();
    // Recorded before Prepare runs, so a request for the instance during the setup finds this one
    // and does not create a second.
    _current = master;
    master.Prepare();
    return master;
}

AudioMaster* AudioMaster::Instance() {
    if (AudioMaster* current = Current()) {
        return current;
    }
    // With no scene passed in, the game manager's scene is the one place a new instance can go.
    if (GameManager* manager = GameManager::Current()) {
        return &Instance(manager->GetScene());
    }
    Log::Error("no \"AudioMaster\" and no game manager whose scene could hold one: sound skipped");
    return nullptr;
}

void AudioMaster::PlayEffect(AudioEffectType et) {
    // Tested before Instance, so a muted game does not create an AudioMaster just to stay silent.
    if (!AudioEnabled) {
        return;
    }
    if (AudioMaster* master = Instance()) {
        master->Play(et);
    }
}

void AudioMaster::SwitchSound() {
    if (AudioMaster* master = Instance()) {
        // If the instance was only just created with sound on, Prepare has started the music and
        // this call stops it again.
        master->SetSoundActivity(!AudioEnabled);
    }
}

void AudioMaster::ResetStatics() {
    AudioEnabled = true;
    // The clip table stays empty until the next Prepare fills it, and until then Play finds no
    // clip.
    _clips.clear();
}

// Builds the whole pool up front: one child object for each effect source, and the music source on
// this object itself. Both queues are emptied first, so only the new sources are in them.
void AudioMaster::Prepare() {
    _activeEffectSources.Clear();
    _freeEffectSources.Clear();

    if (GameManager* manager = GameManager::Current()) {
        _effectsVolume = manager->GameSettings().SoundEffectsVolume();
        _musicVolume = manager->GameSettings().BackgroundMusicVolume();
    } else {
        Log::Error("AudioMaster: no game manager to read the volumes from; using full volume");
    }

    for (int i = 0; i < MAX_EFFECTS_SOURCES_COUNT; ++i) {
        engine::core::GameObject& child =
            GetScene().CreateGameObject("effectAudioSource", &GetTransform());
        // Made by code, these sources woke without a clip: they play only when asked.
        AudioSource& source = child.AddComponent<AudioSource>();
        source.SetPlayOnAwake(false);
        source.SetVolume(_effectsVolume);
        _freeEffectSources.Enqueue(&source);
    }

    AudioSource& music = GetGameObject().AddComponent<AudioSource>();
    music.SetPlayOnAwake(false);
    music.SetClip(AudioClip::Load(kMusicClip));
    music.SetLoop(true);
    music.SetVolume(_musicVolume);
    _musicPlayer = music;

    std::map<AudioEffectType, const AudioClip*> clips;
    for (const auto& [type, path] : kEffectClips) {
        // A clip that fails to load is left out of the table, so the failure shows up as a warning
        // when that effect is played.
        if (const AudioClip* clip = AudioClip::Load(path)) {
            clips.emplace(type, clip);
        }
    }
    _clips = std::move(clips);

    _penguinSound1 = AudioClip::Load(kPenguinSound1);
    _penguinSound2 = AudioClip::Load(kPenguinSound2);

    if (AudioEnabled) {
        music.Play();
    }
}

void AudioMaster::Play(AudioEffectType et) {
    // The clip is looked up before a source is taken, so an unknown effect does not use one up.
    const auto found = _clips.find(et);
    if (found == _clips.end()) {
        Log::Warning("clip " + AudioEffectTypeName(et) + " not found");
        return;
    }
    AudioSource* source = TakeSource();
    if (!source) {
        Log::Error("AudioMaster: no effect source left to play " + AudioEffectTypeName(et));
        return;
    }
    const AudioClip* clip = found->second;
    if (et == AudioEffectType::Penguins) {
        clip = NextPenguinClip(clip);
    }
    source->SetClip(clip);
    // A source taken from the pool has to be queued as active, or muting, pausing and the next
    // restart would miss it.
    _activeEffectSources.Enqueue(source);
    source->Play();
}

AudioSource* AudioMaster::TakeSource() {
    // Once the free queue is empty, each new effect reuses the source that was started longest
    // ago, cutting off its sound if it still plays. With five sources, the sixth effect after a
    // restart takes over the first one's.
    AudioSource* source = _freeEffectSources.Dequeue();
    // A free source whose object was destroyed from outside is dropped; the oldest one still
    // out stands in for it. (Only that can leave both queues short of five.)
    while (!source && !_activeEffectSources.Empty()) {
        source = _activeEffectSources.Dequeue();
    }
    return source;
}

const AudioClip* AudioMaster::NextPenguinClip(const AudioClip* penguins) {
    // Usually picks a clip at random, otherwise continues from the last one. An index of 1 gives
    // the first extra sound and stores 2; continuing gives the second and stores 3; and 3 % 3 = 0
    // leads back to the base clip. An extra sound that did not load is replaced by the base clip.
    int i = _penguinSoundIndex;
    if (engine::core::Random::Value() > 0.3f) {
        i = engine::core::Random::Range(0, 3);
    }
    _penguinSoundIndex = i + 1;
    switch (i % 3) {
        case 1:
            return _penguinSound1 ? _penguinSound1 : penguins;
        case 2:
            return _penguinSound2 ? _penguinSound2 : penguins;
        default:
            return penguins;
    }
}

void AudioMaster::SetSoundActivity(bool x) {
    if (x == AudioEnabled) {
        return;
    }
    AudioEnabled = x;
    AudioSource* music = _musicPlayer.Get();
    if (x) {
        // Only the music comes back, and not during a pause, when SetPause starts it later.
        // Effects stopped by muting stay stopped.
        if (!_isPaused && music) {
            music->Play();
        }
        return;
    }
    // The stopped sources remain in the active queue, where TakeSource or LevelRestart picks them
    // up.
    for (std::size_t i = 0; i < _activeEffectSources.Size(); ++i) {
        if (AudioSource* source = _activeEffectSources.At(i)) {
            source->Stop();
        }
    }
    if (music) {
        music->Stop();
    }
}

void AudioMaster::SetPause(bool x) {
    // The base class hears of the pause even when sound is off; only the audio sources are then
    // left alone.
    RestartableObject::SetPause(x);
    if (!AudioEnabled) {
        return;
    }
    AudioSource* music = _musicPlayer.Get();
    if (x) {
        if (music) {
            music->Pause();
        }
        for (std::size_t i = 0; i < _activeEffectSources.Size(); ++i) {
            if (AudioSource* source = _activeEffectSources.At(i)) {
                source->Pause();
            }
        }
        return;
    }
    if (music) {
        // A paused music source resumes where it was; a stopped one (sound switched on while
        // paused) starts; one already playing goes on undisturbed.
        music->UnPause();
        if (!music->IsPlaying()) {
            music->Play();
        }
    }
    for (std::size_t i = 0; i < _activeEffectSources.Size(); ++i) {
        if (AudioSource* source = _activeEffectSources.At(i)) {
            source->UnPause();
        }
    }
}

void AudioMaster::LevelRestart() {
    RestartableObject::LevelRestart();
    // Loops on Empty and not on a null result, because a destroyed source also comes out as null.
    // Such a source is dropped, and the rest return to the free queue silent.
    while (!_activeEffectSources.Empty()) {
        if (AudioSource* source = _activeEffectSources.Dequeue()) {
            source->Stop();
            _freeEffectSources.Enqueue(source);
        }
    }
}

AudioSource* AudioMaster::ActiveEffectSource(std::size_t i) const {
    return _activeEffectSources.At(i);
}

AudioSource* AudioMaster::FreeEffectSource(std::size_t i) const {
    return _freeEffectSources.At(i);
}

void AudioMaster::Reflect(engine::assets::TypeBuilder<AudioMaster>& type) {
    // The quoted names are separate from the members, so renaming a member in C++ does not change
    // the name it is listed under.
    type.Base<RestartableObject>()
        .Field("_effectsVolume", &AudioMaster::_effectsVolume)
        .Field("_musicVolume", &AudioMaster::_musicVolume)
        .State("_musicPlayer", &AudioMaster::_musicPlayer)
        .State("_penguinSoundIndex", &AudioMaster::_penguinSoundIndex);
}

}  // namespace FloeRunner
