#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Mesh.h"

namespace engine::render {

/// The built-in procedural meshes, all in the object's own axes (+X right, +Y up, +Z forward):
/// "box", "plate", "sphere", "cylinder", "cone", "disc", "circle", "quad", "iceberg", "penguin",
/// "hull", and the penguin's coloured parts "penguinBody" (dark), "penguinBelly" (white),
/// "penguinBeak" and "penguinFeet" (orange), which together make "penguin". They are built
/// together on first use and live as long as the program.
class MeshLibrary {
public:
    /// The mesh of that name, or null for an unknown name.
    static const Mesh* Find(std::string_view name);
    /// Names of all meshes, in the order of their ids (0, 1, 2, ...).
    static const std::vector<std::string>& Names();
};

}  // namespace engine::render
