/*
 * Holds the JSON checks behind the number, rotation and reference codecs. A value of the wrong
 * shape or range ends in a FieldError; for an array element it carries the index as well. Object
 * references only have their path taken out here, while template references are also looked up
 * among the resource files, though just during checking.
 */
#include "engine/assets/FieldCodec.h"

#include "engine/assets/Resources.h"

namespace engine::assets {

double ReadNumber(const Json& j, double largest) {
    if (!j.is_number()) {
        throw FieldError("expected a number");
    }
    const double value = j.get<double>();
    // A value equal to the limit passes. For a float field 1e39 is refused here, before a cast
    // that could not represent it.
    if (std::abs(value) > largest) {
        throw FieldError("number out of range");
    }
    return value;
}

void ReadNumbers(const Json& j, int count, float* out) {
    if (!j.is_array() || static_cast<int>(j.size()) != count) {
        throw FieldError("expected an array of " + std::to_string(count) + " numbers");
    }
    for (int i = 0; i < count; ++i) {
        try {
            // Elements before a bad one are already in out when the error leaves. A fault in the
            // third number is reported as "/2".
            out[i] = static_cast<float>(
                ReadNumber(j[static_cast<std::size_t>(i)], std::numeric_limits<float>::max()));
        } catch (const FieldError& e) {
            throw FieldError(e.what(), "/" + std::to_string(i));
        }
    }
}

void FieldCodec<glm::quat>::Read(const Json& j, glm::quat& out, ReadContext&) {
    if (j.is_array() && j.size() == 4) {
        float v[4];
        ReadNumbers(j, 4, v);
        // The JSON order is x, y, z, w, but this constructor takes w first.
        const glm::quat q(v[3], v[0], v[1], v[2]);
        const float length = glm::length(q);
        if (length < 1e-6f) {
            throw FieldError("a rotation quaternion cannot be zero");
        }
        // Components of 1e20 fit a float, but their squares, 1e40, overflow to infinity, and
        // dividing by that length would lose the rotation.
        if (!std::isfinite(length)) {
            throw FieldError("a rotation quaternion cannot be that large");
        }
        out = glm::normalize(q);
        return;
    }
    if (!j.is_array() || j.size() != 3) {
        throw FieldError("expected Euler degrees [x, y, z] or a quaternion [x, y, z, w]");
    }
    glm::vec3 e;
    ReadNumbers(j, 3, &e[0]);
    out = math::Euler(e);
}

std::string ReadRefPath(const Json& j) {
    // Exactly one member is allowed, so an extra key beside "ref" is an error rather than ignored.
    if (!j.is_object() || j.size() != 1 || !j.contains("ref") || !j["ref"].is_string()) {
        throw FieldError("expected {\"ref\": \"path in this template\"} or null");
    }
    return j["ref"].get<std::string>();
}

void FieldCodec<TemplateRef>::Read(const Json& j, TemplateRef& out, ReadContext& ctx) {
    if (j.is_null()) {
        out = TemplateRef();
        return;
    }
    if (!j.is_object() || j.size() != 1 || !j.contains("resource") || !j["resource"].is_string()) {
        throw FieldError("expected {\"resource\": \"path\"} or null");
    }
    const std::string path = j["resource"].get<std::string>();
    std::string why;
    // Copying skips this search and takes the path as it stands.
    if (ctx.Checking() && Resources::Find(path, ".json", &why).empty()) {
        throw FieldError(why);
    }
    out = TemplateRef(path);
}

}  // namespace engine::assets
