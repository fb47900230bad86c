#pragma once

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/assets/FieldCodec.h"
#include "engine/assets/FieldInfo.h"
#include "engine/assets/JsonPath.h"
#include "engine/assets/Reflect.h"

namespace engine::assets {

/// The fields of a plain value record that templates carry inside a component field (a list of
/// animation states, say). The record declares them once:
///   struct Burst {
///       float time = 0; int count = 10;
///       static void Reflect(StructFields<Burst>& s) { s.Field("time", &Burst::time)
///                                                      .Field("count", &Burst::count); }
///   };
/// In JSON a record is an object of its fields; fields left out keep their defaults.
template <class S>
class StructFields {
public:
    struct Entry {
        std::string name;
        FieldInfo::Mode mode;
        std::function<void(const Json&, S&, ReadContext&)> read;
        std::function<Json(const S&)> write;
    };

    /// Declares a field that templates set and state dumps show.
    template <class V>
    StructFields& Field(std::string name, V S::*member) {
        return Add(std::move(name), member, FieldInfo::Mode::Settable);
    }

    /// Declares run-time state: state dumps show it; a template that sets it is refused.
    template <class V>
    StructFields& State(std::string name, V S::*member) {
        return Add(std::move(name), member, FieldInfo::Mode::State);
    }

    const std::vector<Entry>& Entries() const { return _entries; }

    /// The record's fields, declared on first use. Throws std::logic_error when the record's
    /// Reflect declares one name twice.
    static const StructFields& Get() {
        static const StructFields fields = [] {
            StructFields f;
            S::Reflect(f);
            return f;
        }();
        return fields;
    }

private:
    template <class V>
    StructFields& Add(std::string name, V S::*member, FieldInfo::Mode mode) {
        for (const Entry& e : _entries) {
            if (e.name == name) {
                throw std::logic_error(std::string("record type ") + typeid(S).name() +
                                       " declares two fields named \"" + name + "\"");
            }
        }
        _entries.push_back(Entry{std::move(name), mode,
                                 [member](const Json& j, S& s, ReadContext& ctx) {
                                     FieldCodec<V>::Read(j, s.*member, ctx);
                                 },
                                 [member](const S& s) { return FieldCodec<V>::Write(s.*member); }});
        return *this;
    }

    std::vector<Entry> _entries;
};

template <class S>
concept ReflectedStruct = requires(StructFields<S>& f) {
    S::Reflect(f);
};

template <ReflectedStruct S>
struct FieldCodec<S> {
    static void Read(const Json& j, S& out, ReadContext& ctx) {
        if (!j.is_object()) {
            throw FieldError("expected an object");
        }
        const auto& entries = StructFields<S>::Get().Entries();
        S value = out;
        for (const auto& entry : j.items()) {
            const std::string& key = entry.key();
            // The key's pointer, escaped; only made for a message.
            auto at = [&key] { return JsonPath().Key(key).String(); };
            auto it = std::find_if(entries.begin(), entries.end(),
                                   [&key](const auto& e) { return e.name == key; });
            if (it == entries.end()) {
                throw FieldError("unknown field \"" + key + "\"", at());
            }
            if (it->mode == FieldInfo::Mode::State) {
                throw FieldError("\"" + key + "\" is run-time state and cannot be set", at());
            }
            try {
                it->read(entry.value(), value, ctx);
            } catch (const FieldError& e) {
                throw FieldError(e.what(), at() + e.SubPointer());
            }
        }
        out = std::move(value);
    }
    static Json Write(const S& value) {
        Json j = Json::object();
        for (const auto& e : StructFields<S>::Get().Entries()) {
            j[e.name] = e.write(value);
        }
        return j;
    }
};

}  // namespace engine::assets
