/*
 * Holds either a path still to be loaded or a settled clip pointer, with _loaded telling the two
 * apart. Get turns the first into the second; Set goes straight there. The codec maps the same
 * reference to and from JSON.
 */
#include "engine/audio/AudioClipRef.h"

#include "engine/assets/FieldCodec.h"
#include "engine/audio/AudioClip.h"

namespace engine::audio {

AudioClipRef::AudioClipRef(const AudioClip* clip) {
    Set(clip);
}

void AudioClipRef::Set(const AudioClip* clip) {
    // Without this, Set(nullptr) would still name the old resource, as Path and Empty fall back on
    // the path when there is no clip.
    _path.clear();
    _clip = clip;
    _loaded = true;
}

const std::string& AudioClipRef::Path() const {
    return _clip ? _clip->Name() : _path;
}

bool AudioClipRef::Empty() const {
    return !_clip && _path.empty();
}

const AudioClip* AudioClipRef::Get() const {
    // Once only: a clip that cannot be loaded stays null without asking again at every Play.
    if (!_loaded && !_path.empty()) {
        _clip = AudioClip::Load(_path);
        _loaded = true;
    }
    return _clip;
}

}  // namespace engine::audio

namespace engine::assets {

void FieldCodec<audio::AudioClipRef>::Read(const Json& j, audio::AudioClipRef& out,
                                           ReadContext& ctx) {
    if (j.is_null()) {
        out = audio::AudioClipRef();
        return;
    }
    if (!j.is_object() || j.size() != 1 || !j.contains("resource") || !j["resource"].is_string()) {
        throw FieldError("expected {\"resource\": \"path\"} or null");
    }
    const std::string path = j["resource"].get<std::string>();
    std::string why;
    // Only a checking pass looks for the file; otherwise the path is stored untested and a missing
    // file shows at Get.
    if (ctx.Checking() && audio::AudioClip::Find(path, &why).empty()) {
        throw FieldError(why);
    }
    out = audio::AudioClipRef(path);
}

Json FieldCodec<audio::AudioClipRef>::Write(const audio::AudioClipRef& r) {
    return r.Empty() ? Json(nullptr) : Json{{"resource", r.Path()}};
}

}  // namespace engine::assets
