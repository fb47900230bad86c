#pragma once

#include <string>
#include <vector>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/StructFields.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine::assets::testing {

enum class Size : unsigned char { Small, Big };

}  // namespace engine::assets::testing

template <>
struct engine::assets::EnumNames<engine::assets::testing::Size> {
    static constexpr std::array<std::string_view, 2> names{"Small", "Big"};
};

namespace engine::assets::testing {

/// A record with a field that templates set and one that only the code changes.
struct Leg {
    float length = 1.0f;
    int strides = 0;

    static void Reflect(StructFields<Leg>& fields) {
        fields.Field("length", &Leg::length).State("strides", &Leg::strides);
    }
};

/// Records, when it wakes, what its fields held, so tests see that fields come before wake.
class Floe : public core::Component {
public:
    static void Reflect(TypeBuilder<Floe>& type) {
        type.Field("_speed", &Floe::_speed)
            .Field("_count", &Floe::_count)
            .Field("_label", &Floe::_label)
            .Field("_size", &Floe::_size)
            .Field("_offset", &Floe::_offset)
            .Field("_turn", &Floe::_turn)
            .Field("_target", &Floe::_target)
            .Field("_partner", &Floe::_partner)
            .Field("_piece", &Floe::_piece)
            .Field("_steps", &Floe::_steps)
            .Field("_legs", &Floe::_legs)
            .State("_wakes", &Floe::_wakes);
    }

    float _speed = 1.5f;
    int _count = 3;
    std::string _label;
    Size _size = Size::Small;
    glm::vec3 _offset{0.0f};
    glm::quat _turn{1, 0, 0, 0};
    core::Ref<core::GameObject> _target;
    core::Ref<Floe> _partner;
    TemplateRef _piece;
    std::vector<int> _steps;
    std::vector<Leg> _legs;
    /// Times it woke: run-time state.
    int _wakes = 0;

    static std::vector<std::string>& Woken() {
        static std::vector<std::string> woken;
        return woken;
    }

protected:
    void Awake() override {
        ++_wakes;
        Woken().push_back(GetGameObject().Path() + " speed " + std::to_string(_speed) +
                          (_target ? " target " + _target->Name() : ""));
    }
};

/// A component with no fields, to check component references by type.
class Marker : public core::Component {};

/// A value whose codec, unlike the engine's, reads JSON without checking its kind first.
struct Loose {
    int n = 0;
};

}  // namespace engine::assets::testing

template <>
struct engine::assets::FieldCodec<engine::assets::testing::Loose> {
    static void Read(const Json& j, testing::Loose& out, ReadContext&) { out.n = j.get<int>(); }
    static Json Write(const testing::Loose& v) { return v.n; }
};

namespace engine::assets::testing {

/// Holds a Loose value, to check that a careless codec cannot end the game.
class Careless : public core::Component {
public:
    static void Reflect(TypeBuilder<Careless>& type) { type.Field("_loose", &Careless::_loose); }
    Loose _loose;
};

inline void RegisterTestComponents() {
    ComponentRegistry::Global().Add<Floe>("Floe");
    ComponentRegistry::Global().Add<Marker>("Marker");
    ComponentRegistry::Global().Add<Careless>("Careless");
}

}  // namespace engine::assets::testing
