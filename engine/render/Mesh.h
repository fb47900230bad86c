#pragma once

#include <string>

#include "engine/render/MeshData.h"

namespace engine::render {

/// A named, shared mesh. Renderers key their per-mesh buffers on the mesh's id.
class Mesh {
public:
    Mesh(int id, std::string name, MeshData data)
        : _id(id), _name(std::move(name)), _data(std::move(data)) {}

    int Id() const { return _id; }
    const std::string& Name() const { return _name; }
    const MeshData& Data() const { return _data; }

private:
    int _id;
    std::string _name;
    MeshData _data;
};

}  // namespace engine::render
