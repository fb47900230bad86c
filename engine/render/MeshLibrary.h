#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Mesh.h"

namespace engine::render {

/// The built-in procedural meshes, all in the object's own axes (+X right, +Y up, +Z forward):
/// "box", "plate", "icePlate", "sphere", "cylinder", "cone", "disc", "circle", "ring" (a flat
/// band like the circle's rim, facing -Z), "quad", "iceberg", "penguin", the penguin's coloured
/// parts "penguinBody" and "penguinFlippers" (dark), "penguinBelly" (white), "penguinBeak" and
/// "penguinFeet" (orange), which together make "penguin", and the ship's parts "hull" (walled
/// round its deck at y = 0.3), "shipDeck", "shipCabin" and "shipTrim" (windows and funnel). They
/// are built together on first use and live as long as the program.
class MeshLibrary {
public:
    /// The mesh of that name, or null for an unknown name.
    static const Mesh* Find(std::string_view name);
    /// Names of all meshes, in the order of their ids (0, 1, 2, ...).
    static const std::vector<std::string>& Names();
};

}  // namespace engine::render
