#pragma once

#include <string>

namespace engine::assets {

class Template;

/// A field that names a template resource by path ("Prefabs/Penguin"); loaded on first use.
class TemplateRef {
public:
    TemplateRef() = default;
    explicit TemplateRef(std::string path) : _path(std::move(path)) {}

    const std::string& Path() const { return _path; }
    bool Empty() const { return _path.empty(); }
    /// The template, loaded through Resources on first call; null (and an error logged) when it
    /// cannot be loaded.
    const Template* Get() const;

private:
    std::string _path;
    mutable const Template* _template = nullptr;
};

}  // namespace engine::assets
