#pragma once

#include <string>

#include "engine/assets/FieldCodecFwd.h"

namespace engine::audio {

class AudioClip;

/// A field that names a sound resource by path ("Sound/penguins"); loaded on first use.
class AudioClipRef {
public:
    AudioClipRef() = default;
    /// Names the resource at `path`.
    explicit AudioClipRef(std::string path) : _path(std::move(path)) {}
    /// Holds a clip already loaded (null: none).
    explicit AudioClipRef(const AudioClip* clip);
    /// Holds `clip` (null: none) instead of what it named; switching clips allocates nothing.
    void Set(const AudioClip* clip);

    /// The resource path (a held clip's name); empty when none is named.
    const std::string& Path() const;
    /// True when no resource is named.
    bool Empty() const;
    /// The clip, loaded on the first call only; null (an error logged on that call) when it
    /// cannot be loaded.
    const AudioClip* Get() const;

private:
    std::string _path;
    mutable const AudioClip* _clip = nullptr;
    mutable bool _loaded = false;
};

}  // namespace engine::audio

namespace engine::assets {

/// Sound resources: {"resource": "Sound/penguins"} or null; a template is refused when neither
/// a .wav nor an .ogg of that path exists.
template <>
struct FieldCodec<audio::AudioClipRef> {
    /// Reads the reference, checking that the sound file exists while the template is checked.
    static void Read(const Json& j, audio::AudioClipRef& out, ReadContext& ctx);
    /// Writes {"resource": path} or null.
    static Json Write(const audio::AudioClipRef& r);
};

}  // namespace engine::assets
