#pragma once

#include <memory>
#include <string>

#include "engine/assets/ComponentType.h"
#include "engine/assets/FieldCodec.h"
#include "engine/assets/Reflect.h"

namespace engine::assets {

/// Handed to a component's static Reflect(TypeBuilder<T>&) to declare its fields once:
///   static void Reflect(assets::TypeBuilder<Iceberg>& type) {
///       type.Field("_isBig", &Iceberg::_isBig).State("_hits", &Iceberg::_hits);
///   }
/// A field's default is the member's own initialiser. A name used twice on one type, its bases
/// included, throws std::logic_error.
template <class C>
class TypeBuilder {
public:
    explicit TypeBuilder(ComponentType& type) : _type(&type) {}

    /// Declares a field that templates set and state dumps show.
    template <class V>
    TypeBuilder& Field(std::string name, V C::*member) {
        return Add(std::move(name), member, FieldInfo::Mode::Settable);
    }

    /// Declares run-time state (a status, a counter, a flag the component keeps itself): state
    /// dumps show it; a template that sets it is refused when it loads.
    template <class V>
    TypeBuilder& State(std::string name, V C::*member) {
        return Add(std::move(name), member, FieldInfo::Mode::State);
    }

    /// Declares an operation without arguments that templates may call by name.
    template <class R>
    TypeBuilder& Method(std::string name, R (C::*method)()) {
        _type->AddMethod(ComponentType::Method{
            std::move(name), [method](core::Component& c) { (static_cast<C&>(c).*method)(); }});
        return *this;
    }

    /// Declares the fields of a base class too (call it first, so they come first).
    template <class B>
    TypeBuilder& Base() {
        TypeBuilder<B> base(*_type);
        B::Reflect(base);
        return *this;
    }

private:
    template <class V>
    class MemberField final : public FieldInfo {
    public:
        MemberField(std::string name, V C::*member, Mode mode)
            : FieldInfo(std::move(name), mode), _member(member) {}
        void Read(const Json& value, core::Component& component,
                  ReadContext& context) const override {
            // A codec that reads a value without checking its kind first gets nlohmann's
            // complaint; the template is refused with it rather than the game ending.
            try {
                FieldCodec<V>::Read(value, static_cast<C&>(component).*_member, context);
            } catch (const nlohmann::json::exception& e) {
                throw FieldError(e.what());
            }
        }
        Json Write(const core::Component& component) const override {
            return FieldCodec<V>::Write(static_cast<const C&>(component).*_member);
        }

    private:
        V C::*_member;
    };

    template <class V>
    TypeBuilder& Add(std::string name, V C::*member, FieldInfo::Mode mode) {
        _type->AddField(std::make_unique<MemberField<V>>(std::move(name), member, mode));
        return *this;
    }

    ComponentType* _type;
};

}  // namespace engine::assets
