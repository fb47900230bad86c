/*
 * Picks the conversion between JSON and a C++ value at compile time from the value's type. A Read
 * tests the JSON's kind and range and throws FieldError on a mismatch; a Write turns the value
 * back into JSON for a dump. Codecs nest: the one for std::vector calls its element type's codec
 * and extends the error's sub-pointer on the way out. The ReadContext handed along matters to
 * references, which are merely verified while a template is checked and resolved to live objects
 * while it is copied.
 */
#pragma once

// How each kind of field value reads from template JSON and writes to state dumps. A type that
// templates should carry gets a FieldCodec specialisation; the component registry uses them.

#include <cmath>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json.hpp>

#include "engine/assets/EnumNames.h"
#include "engine/assets/FieldCodecFwd.h"
#include "engine/assets/FieldError.h"
#include "engine/assets/ReadContext.h"
#include "engine/assets/TemplateRef.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Rotation.h"

namespace engine::assets {

// Takes JSON true and false alone; 0, 1 and "true" are refused.
template <>
struct FieldCodec<bool> {
    static void Read(const Json& j, bool& out, ReadContext&) {
        if (!j.is_boolean()) {
            throw FieldError("expected true or false");
        }
        out = j.get<bool>();
    }
    static Json Write(bool v) { return v; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static void Read(const Json& j, T& out, ReadContext&) {
        // The parser stores a number written with a fraction or exponent as floating point, so 3.0
        // is refused where 3 is taken.
        if (!j.is_number_integer()) {
            throw FieldError("expected a whole number");
        }
        // The parser keeps non-negative whole numbers as unsigned and negative ones as signed, and
        // each is compared in its own 64-bit type. For an 8-bit unsigned T, 300 fails against 255
        // and -1 fails against 0.
        const bool fits =
            j.is_number_unsigned()
                ? j.get<std::uint64_t>() <= std::uint64_t(std::numeric_limits<T>::max())
                : j.get<std::int64_t>() >= std::int64_t(std::numeric_limits<T>::min()) &&
                      j.get<std::int64_t>() <= std::int64_t(std::numeric_limits<T>::max());
        if (!fits) {
            throw FieldError("number out of range");
        }
        // Passing through a signed value loses nothing: for a 64-bit unsigned T, 2^64 - 1 becomes
        // -1 and the cast turns it back into 2^64 - 1.
        out = static_cast<T>(j.get<std::int64_t>());
    }
    static Json Write(T v) { return v; }
};

/// A JSON number no larger than `largest` in magnitude, else FieldError.
double ReadNumber(const Json& j, double largest);

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static void Read(const Json& j, T& out, ReadContext&) {
        out = static_cast<T>(ReadNumber(j, std::numeric_limits<T>::max()));
    }
    // JSON has no infinity or NaN, so these show as null, which Read would refuse.
    static Json Write(T v) { return std::isfinite(v) ? Json(v) : Json(nullptr); }
};

template <>
struct FieldCodec<std::string> {
    static void Read(const Json& j, std::string& out, ReadContext&) {
        if (!j.is_string()) {
            throw FieldError("expected a string");
        }
        out = j.get<std::string>();
    }
    static Json Write(const std::string& v) { return v; }
};

/// Reads `count` numbers of an array, each within the range of a float, into `out`.
void ReadNumbers(const Json& j, int count, float* out);

template <glm::length_t N>
struct FieldCodec<glm::vec<N, float, glm::defaultp>> {
    using V = glm::vec<N, float, glm::defaultp>;
    // The components are filled in place as one run of N floats, so a fault part way leaves the
    // earlier ones changed.
    static void Read(const Json& j, V& out, ReadContext&) { ReadNumbers(j, N, &out[0]); }
    static Json Write(const V& v) {
        Json a = Json::array();
        for (glm::length_t i = 0; i < N; ++i) {
            a.push_back(v[i]);
        }
        return a;
    }
};

/// Rotations read as Euler degrees [x, y, z] or a quaternion [x, y, z, w]; written as the latter.
template <>
struct FieldCodec<glm::quat> {
    static void Read(const Json& j, glm::quat& out, ReadContext&);
    static Json Write(const glm::quat& q) { return Json::array({q.x, q.y, q.z, q.w}); }
};

// An enumerator's value doubles as its index into names, so both must keep the same order. With
// names "Small" and "Big", the text "Big" gives value 1; upper and lower case must match.
template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static void Read(const Json& j, E& out, ReadContext&) {
        if (j.is_string()) {
            const auto& names = EnumNames<E>::names;
            for (std::size_t i = 0; i < names.size(); ++i) {
                if (names[i] == j.get<std::string>()) {
                    out = static_cast<E>(i);
                    return;
                }
            }
        }
        // Reached for a value that is not a string as well as for an unknown name. The message
        // lists the choices, as in: expected one of "Small", "Big".
        std::string expected;
        for (const auto& name : EnumNames<E>::names) {
            expected += (expected.empty() ? "\"" : ", \"") + std::string(name) + "\"";
        }
        throw FieldError("expected one of " + expected);
    }
    static Json Write(E v) {
        // A negative value becomes a huge index here, so it fails the bound test like one past the
        // end and is written as a plain number.
        const auto i = static_cast<std::size_t>(v);
        const auto& names = EnumNames<E>::names;
        return i < names.size() ? Json(std::string(names[i])) : Json(static_cast<int>(i));
    }
};

/// The path of an object reference: {"ref": "path"}.
std::string ReadRefPath(const Json& j);

/// References to objects or components of the same template: {"ref": "Model/Hull"} or null.
/// A component reference takes the first component of that type on the object at the path.
template <class T>
struct FieldCodec<core::Ref<T>> {
    static void Read(const Json& j, core::Ref<T>& out, ReadContext& ctx) {
        if (j.is_null()) {
            out = nullptr;
            return;
        }
        const std::string path = ReadRefPath(j);
        // Checking asks about the tree that will be made and returns with out untouched; the
        // reference is resolved in a later Read, during the copy.
        if (ctx.Checking()) {
            bool found;
            if constexpr (std::is_same_v<T, core::GameObject>) {
                found = ctx.WillHave(path);
            } else {
                // WillHave takes a plain function pointer, which this lambda can become because it
                // captures nothing. The cast also accepts components derived from T.
                found = ctx.WillHave(path, [](const core::Component& c) {
                    return dynamic_cast<const T*>(&c) != nullptr;
                });
            }
            if (!found) {
                throw FieldError("no " + Kind() + " at \"" + path + "\" in this template");
            }
            return;
        }
        core::GameObject* object = ctx.FindObject(path);
        if constexpr (std::is_same_v<T, core::GameObject>) {
            out = object;
        } else {
            out = object ? object->GetComponent<T>() : nullptr;
        }
        // Covers both a path that leads nowhere and an object without such a component. The
        // reference has been overwritten with null by then.
        if (!out) {
            throw FieldError("no " + Kind() + " at \"" + path + "\" in this template");
        }
    }
    static Json Write(const core::Ref<T>& r) {
        if (!r) {
            return nullptr;
        }
        if constexpr (std::is_same_v<T, core::GameObject>) {
            return Json{{"ref", r->Path()}};
        } else {
            // Only the owning object's path is written, so a dump does not tell apart two
            // components of type T on one object.
            return Json{{"ref", r->GetGameObject().Path()}};
        }
    }

private:
    static std::string Kind() {
        return std::is_same_v<T, core::GameObject> ? "object" : "matching component";
    }
};

/// Template resources: {"resource": "Prefabs/Penguin"} or null.
template <>
struct FieldCodec<TemplateRef> {
    static void Read(const Json& j, TemplateRef& out, ReadContext& ctx);
    static Json Write(const TemplateRef& r) {
        return r.Empty() ? Json(nullptr) : Json{{"resource", r.Path()}};
    }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static void Read(const Json& j, std::vector<T>& out, ReadContext& ctx) {
        if (!j.is_array()) {
            throw FieldError("expected an array");
        }
        // Elements are read into a separate vector, so a fault in one leaves out as it was.
        std::vector<T> values(j.size());
        for (std::size_t i = 0; i < j.size(); ++i) {
            try {
                FieldCodec<T>::Read(j[i], values[i], ctx);
            } catch (const FieldError& e) {
                // Puts this index in front of what the element reported: a bad y in the third glm
                // vector of a list arrives as "/1" and leaves as "/2/1".
                throw FieldError(e.what(), "/" + std::to_string(i) + e.SubPointer());
            }
        }
        out = std::move(values);
    }
    static Json Write(const std::vector<T>& values) {
        Json a = Json::array();
        for (const T& v : values) {
            a.push_back(FieldCodec<T>::Write(v));
        }
        return a;
    }
};

}  // namespace engine::assets
