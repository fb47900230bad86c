#pragma once

#include <string_view>

/// GLSL sources of the OpenGL backend, written once for GLSL 3.30 core and GLSL ES 3.00: the
/// version line (and the precision line for ES) is prepended when they are compiled. Fragment
/// shaders that fog start with kFog.
namespace engine::render::shaders {

/// `vec3 Fog(vec3 color, vec3 world)`: linear distance fog from uCameraPosition.
extern const std::string_view kFog;
/// Full-screen triangle on the far plane, so that it shows only where nothing else was drawn,
/// with the vertical sky gradient along the view direction.
extern const std::string_view kSkyVertex;
extern const std::string_view kSkyFragment;
/// Sea quad under the camera with procedural ripples and slow drifting swells.
extern const std::string_view kWaterVertex;
extern const std::string_view kWaterFragment;
/// Instanced meshes, lit (sun, sky-weighted ambient and a rim of their own colour) or flat (uLit).
extern const std::string_view kMeshVertex;
extern const std::string_view kMeshFragment;
/// Instanced camera-facing quads with a round soft edge.
extern const std::string_view kParticleVertex;
extern const std::string_view kParticleFragment;
/// Interface quads in screen pixels (origin bottom-left), textured and tinted.
extern const std::string_view kUiVertex;
extern const std::string_view kUiFragment;

}  // namespace engine::render::shaders
