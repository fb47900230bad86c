#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/assets/TemplateNode.h"

namespace engine::assets {

/// A loaded template resource: one object tree to copy, or, for a scene, several roots.
/// Every field value in it has been checked against its component type when it was loaded.
class Template {
public:
    Template(std::string path, std::string file, bool isScene, std::vector<TemplateNode> roots,
             std::size_t expandedBytes)
        : _path(std::move(path)),
          _file(std::move(file)),
          _isScene(isScene),
          _roots(std::move(roots)),
          _expandedBytes(expandedBytes) {}

    /// Resource path, such as "Levels/Level_1".
    const std::string& Path() const { return _path; }
    /// The file it was read from.
    const std::string& File() const { return _file; }
    /// A scene lists several root objects; any other template has exactly one.
    bool IsScene() const { return _isScene; }
    const std::vector<TemplateNode>& Roots() const { return _roots; }
    const TemplateNode& Root() const { return _roots.front(); }
    /// Bytes of JSON text it was made from, every nested template counted each time it is placed.
    std::size_t ExpandedBytes() const { return _expandedBytes; }

private:
    std::string _path;
    std::string _file;
    bool _isScene;
    std::vector<TemplateNode> _roots;
    std::size_t _expandedBytes;
};

}  // namespace engine::assets
