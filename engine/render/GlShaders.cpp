/*
 * GLSL bodies for the sky, water, mesh, particle and interface programs, written without a version
 * line because GlProgram prepends it. The water, mesh and particle fragment shaders call Fog()
 * without declaring it, so kFog has to be placed ahead of them in the source that is compiled. Sky
 * and water build their corners from gl_VertexID and read no attributes, while the other vertex
 * shaders fix their attribute locations, which the vertex arrays must match.
 */
#include "engine/render/GlShaders.h"

namespace engine::render::shaders {

// Linear fog between a near distance (x) and a far one (y): with a range of 50 to 150, a point 100
// away is mixed half and half. The 1e-4 floor avoids dividing by zero when both are equal. This
// also declares uCameraPosition for the shaders that follow it.
const std::string_view kFog = R"(
uniform vec3 uCameraPosition;
uniform vec3 uFogColor;
uniform vec2 uFogRange;

vec3 Fog(vec3 color, vec3 world) {
    float f = clamp((distance(world, uCameraPosition) - uFogRange.x) /
                        max(uFogRange.y - uFogRange.x, 1e-4), 0.0, 1.0);
    return mix(color, uFogColor, f);
}
)";

// Depth 1 ties with a depth buffer cleared to 1, so a GL_LEQUAL test passes just where nothing
// nearer was written, while GL_LESS would reject it there.
const std::string_view kSkyVertex = R"(
out vec2 vNdc;

void main() {
    // One triangle covering the screen, (-1,-1), (3,-1), (-1,3), at depth 1: the far plane.
    vNdc = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    gl_Position = vec4(vNdc, 1.0, 1.0);
}
)";

// Each pixel is taken back to a point on the far plane and read as a direction, which holds only
// if the matrix leaves out the camera's translation. The square root makes the colour change
// fastest near the horizon: a height of 0.25 is already halfway to uSkyTop. Below the horizon the
// clamp gives plain uSkyHorizon.
const std::string_view kSkyFragment = R"(
uniform mat4 uInverseViewRotationProjection;
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
in vec2 vNdc;
layout(location = 0) out vec4 fragColor;

void main() {
    vec4 p = uInverseViewRotationProjection * vec4(vNdc, 1.0, 1.0);
    vec3 direction = normalize(p.xyz / p.w);
    float t = sqrt(clamp(direction.y, 0.0, 1.0));
    fragColor = vec4(mix(uSkyHorizon, uSkyTop, t), 1.0);
}
)";

// Needs four vertices drawn as a strip. The square follows the camera, but the waves are computed
// from vWorld, so the pattern stays put in the world as the camera moves.
const std::string_view kWaterVertex = R"(
uniform mat4 uViewProjection;
uniform vec3 uCameraPosition;
uniform float uHalfSize;
uniform float uWaterLevel;
out vec3 vWorld;

void main() {
    // Triangle strip (-1,-1), (1,-1), (-1,1), (1,1), centred under the camera.
    vec2 corner = vec2((gl_VertexID & 1) == 1 ? 1.0 : -1.0, gl_VertexID >= 2 ? 1.0 : -1.0);
    vWorld = vec3(uCameraPosition.x + corner.x * uHalfSize, uWaterLevel,
                  uCameraPosition.z + corner.y * uHalfSize);
    gl_Position = uViewProjection * vec4(vWorld, 1.0);
}
)";

// uLightDirection points the way the light travels and must be unit length, as it is not
// normalized here. The swell runs from 0 to 1 and scales the lit colour by 0.85 to 1.15. Fog
// changes the colour only, never the alpha.
const std::string_view kWaterFragment = R"(
uniform vec4 uWaterColor;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform float uTime;
in vec3 vWorld;
layout(location = 0) out vec4 fragColor;

void main() {
    // Slopes of a few crossing sine waves tilt the normal.
    vec2 p = vWorld.xz;
    vec2 slope = 0.06 * vec2(cos(p.x * 0.9 + uTime * 1.3), cos(p.y * 0.7 - uTime * 1.1)) +
                 0.04 * vec2(cos((p.x + p.y) * 1.7 + uTime * 2.1),
                             cos((p.x - p.y) * 1.5 + uTime * 1.7));
    vec3 n = normalize(vec3(-slope.x, 1.0, -slope.y));
    vec3 toLight = -uLightDirection;
    vec3 toCamera = normalize(uCameraPosition - vWorld);
    float diffuse = max(dot(n, toLight), 0.0);
    float glint = pow(max(dot(reflect(uLightDirection, n), toCamera), 0.0), 48.0);
    // Slow bands of lighter water drift across the sea, so it moves even where the light is flat.
    float swell = 0.5 + 0.5 * sin(dot(p, vec2(0.21, 0.34)) - uTime * 0.8) *
                              sin(dot(p, vec2(-0.29, 0.17)) + uTime * 0.6);
    vec3 color = uWaterColor.rgb * (uAmbient + uLightColor * diffuse) * (0.85 + 0.3 * swell) +
                 0.35 * glint * uLightColor;
    fragColor = vec4(Fog(color, vWorld), uWaterColor.a);
}
)";

// The mat4 takes locations 2 to 5, one per column, which is why the colour sits at 6. With a scale
// of (2, 1, 1) the normal (1, 1, 0) becomes (0.5, 1, 0), no longer unit length, so the fragment
// shader normalizes it. A scale of zero on an axis has no inverse.
const std::string_view kMeshVertex = R"(
uniform mat4 uViewProjection;
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in mat4 aModel;
layout(location = 6) in vec4 aColor;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;

void main() {
    vec4 world = aModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    // The inverse-transpose keeps normals square to surfaces under non-uniform scale.
    vNormal = transpose(inverse(mat3(aModel))) * aNormal;
    vColor = aColor;
    gl_Position = uViewProjection * world;
}
)";

// With uLit false the instance colour gets fog alone. The ambient share goes from 0.7 for a face
// pointing down to 1.0 for one pointing up. Cubing keeps the rim narrow: it adds 0.45 of the
// colour at a grazing view but about 0.06 where the cosine is 0.5.
const std::string_view kMeshFragment = R"(
uniform bool uLit;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
layout(location = 0) out vec4 fragColor;

void main() {
    vec3 color = vColor.rgb;
    if (uLit) {
        vec3 n = normalize(vNormal);
        float diffuse = max(dot(n, -uLightDirection), 0.0);
        // Faces turned to the sky take more of the ambient than those turned to the sea.
        float sky = 0.85 + 0.15 * n.y;
        // A rim of the object's own colour, brightened, where its faces turn away from the camera,
        // so that pale shapes keep their outline against the pale ice.
        float rim = 1.0 - max(dot(n, normalize(uCameraPosition - vWorld)), 0.0);
        color *= uAmbient * sky + uLightColor * diffuse;
        color += 0.45 * rim * rim * rim * vColor.rgb * uLightColor;
    }
    fragColor = vec4(Fog(color, vWorld), vColor.a);
}
)";

// Only the centre (column 3) and the length of the first column are used, so an instance's
// rotation has no effect and its scale should be uniform. A quad from -0.5 to 0.5 gives vLocal
// from -1 to 1. Locations agree with kMeshVertex.
const std::string_view kParticleVertex = R"(
uniform mat4 uViewProjection;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
layout(location = 0) in vec3 aPosition;
layout(location = 2) in mat4 aModel;
layout(location = 6) in vec4 aColor;
out vec3 vWorld;
out vec2 vLocal;
out vec4 vColor;

void main() {
    // The quad's own x and y, scaled like the instance, spread along the camera's axes.
    float size = length(aModel[0].xyz);
    vWorld = aModel[3].xyz + (uCameraRight * aPosition.x + uCameraUp * aPosition.y) * size;
    vLocal = aPosition.xy * 2.0;
    vColor = aColor;
    gl_Position = uViewProjection * vec4(vWorld, 1.0);
}
)";

// Makes a soft round spot: full alpha up to radius 0.4, half at 0.7, none from 1.0 outwards, so
// the quad's corners vanish once blended.
const std::string_view kParticleFragment = R"(
in vec3 vWorld;
in vec2 vLocal;
in vec4 vColor;
layout(location = 0) out vec4 fragColor;

void main() {
    float alpha = vColor.a * (1.0 - smoothstep(0.4, 1.0, length(vLocal)));
    fragColor = vec4(Fog(vColor.rgb, vWorld), alpha);
}
)";

// The attributes follow the field order of GlBackend::UiVertex: x, y, then u, v, then r, g, b, a.
const std::string_view kUiVertex = R"(
// Screen pixels, or a world-space canvas's coordinates, to clip space.
uniform mat4 uTransform;
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
out vec2 vUv;
out vec4 vColor;

void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uTransform * vec4(aPosition, 0.0, 1.0);
}
)";

// The product covers alpha too; a white texel leaves the vertex colour as it is.
const std::string_view kUiFragment = R"(
uniform sampler2D uTexture;
in vec2 vUv;
in vec4 vColor;
layout(location = 0) out vec4 fragColor;

void main() {
    fragColor = texture(uTexture, vUv) * vColor;
}
)";

}  // namespace engine::render::shaders
