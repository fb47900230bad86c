/*
 * Turns the template tree of a loaded level into transforms and colliders in a private scene, so
 * that world positions and trigger bounds can be read from them. The constructor counts first and
 * places only a level within both limits. Place then walks the tree and the JSON document side by
 * side, noting where each object of the file is written and gathering marks and settings on the
 * way. FindPlatform runs last because it looks a path up in the finished tree. The layout keeps
 * pointers into what the TemplateFaults holds, so that object must outlive it.
 */
#include "tools/level_check/LevelLayout.h"

#include <typeindex>

#include "engine/assets/ComponentType.h"
#include "engine/assets/FieldCodec.h"
#include "engine/assets/FieldError.h"
#include "engine/assets/Template.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "game/crowd/AnimalsPoint.h"
#include "game/crowd/Multiplier.h"
#include "game/flow/LevelManager.h"
#include "game/flow/LevelSettings.h"
#include "game/ice/Geyser.h"
#include "game/ice/Iceberg.h"
#include "tools/level_check/TemplateFaults.h"

namespace floerunner::tools {

namespace {

using engine::assets::ComponentEntry;
using engine::assets::TemplateNode;

// Reads field values as a template check does, so that references are only checked, never
// followed: the scratch components stand alone.
class ValuesOnly final : public engine::assets::ReadContext {
public:
    bool Checking() const override { return true; }
    engine::core::GameObject* FindObject(std::string_view) const override { return nullptr; }
    // Says yes for every path, since there are no other objects here on which to look for the
    // component.
    bool WillHave(std::string_view, bool (*)(const engine::core::Component&)) const override {
        return true;
    }
};

// A new component of the entry's type with the entry's values set.
std::unique_ptr<engine::core::Component> Configured(const ComponentEntry& entry) {
    std::unique_ptr<engine::core::Component> component = entry.type->Create();
    ValuesOnly context;
    // Values are read in list order, so a later value for a field is read over an earlier one;
    // SettingPointer searches from the back to match.
    for (const engine::assets::FieldValue& v : entry.values) {
        try {
            v.field->Read(v.value, *component, context);
        } catch (const engine::assets::FieldError&) {
            // The loader checked every value; one it took is not refused here.
        }
    }
    return component;
}

// Compares exact types, so a class derived from one of these gives no mark.
std::optional<LevelLayout::Kind> KindOf(const ComponentEntry& entry) {
    const std::type_index type = entry.type->Type();
    if (type == typeid(FloeRunner::AnimalsPoint)) {
        return LevelLayout::Kind::Spot;
    }
    if (type == typeid(FloeRunner::Multiplier)) {
        return LevelLayout::Kind::Gate;
    }
    if (type == typeid(FloeRunner::Iceberg)) {
        return LevelLayout::Kind::Iceberg;
    }
    if (type == typeid(FloeRunner::Geyser)) {
        return LevelLayout::Kind::Geyser;
    }
    return std::nullopt;
}

bool IsSettings(const ComponentEntry& entry) {
    return entry.type->Type() == typeid(FloeRunner::LevelSettings);
}

}  // namespace

std::string_view LevelLayout::KindName(Kind kind) {
    switch (kind) {
        case Kind::Spot:
            return "spot";
        case Kind::Gate:
            return "gate";
        case Kind::Iceberg:
            return "iceberg";
        case Kind::Geyser:
            return "geyser";
    }
    // Reached only by a value outside the enum. The switch has no default, so a compiler that
    // checks enum switches can point out a new Kind left unhandled.
    return "object";
}

LevelLayout::LevelLayout(const TemplateFaults& level) : _level(&level) {
    const TemplateNode& root = level.Loaded()->Root();
    Count(root);
    // Returning here leaves _scene null, which is what Placed() reports, and the marks and
    // settings empty. A level exactly at a limit is still placed.
    if (_objects > FloeRunner::LevelManager::MAX_LEVEL_OBJECTS ||
        _colliders > FloeRunner::LevelManager::MAX_LEVEL_COLLIDERS) {
        return;
    }
    _scene = std::make_unique<engine::core::Scene>();
    // Never resumed: nothing of the layout wakes.
    _scene->SuspendWaking();
    const nlohmann::json& document = level.Document();
    // Finds the first LevelSettings entry of the root, as Place keeps the first one too. If it is
    // the third component, the pointer is "/components/2".
    if (document.contains("components") && document["components"].is_array()) {
        const nlohmann::json& entries = document["components"];
        for (std::size_t i = 0; i < entries.size(); ++i) {
            if (entries[i].is_object() && entries[i].value("type", "") == "LevelSettings") {
                _settingsEntry = Pointer("/components") / i;
                break;
            }
        }
    }
    Place(root, nullptr, &document, Pointer());
    FindPlatform();
}

LevelLayout::~LevelLayout() = default;

// The static cast holds because Place fills _settings only from an entry whose type is exactly
// LevelSettings.
const FloeRunner::LevelSettings* LevelLayout::Settings() const {
    return static_cast<const FloeRunner::LevelSettings*>(_settings.get());
}

std::string LevelLayout::SettingPointer(std::string_view name) const {
    if (_settingsValues) {
        const std::string& file = _level->Loaded()->File();
        // Values that came from another file are skipped, because a pointer into that file would
        // mean nothing in this one.
        for (auto v = _settingsValues->values.rbegin(); v != _settingsValues->values.rend(); ++v) {
            if (v->field->Name() == name && *v->file == file) {
                return _level->InFile(v->pointer.String());
            }
        }
    }
    return _level->InFile(_settingsEntry ? _settingsEntry->to_string() : "");
}

// Makes one sample for each type and remembers the answer, since Count and Place both ask for
// every component. The dynamic_cast also accepts classes derived from Collider.
bool LevelLayout::IsCollider(const engine::assets::ComponentType& type) {
    auto known = _isCollider.find(&type);
    if (known == _isCollider.end()) {
        const auto sample = type.Create();
        known = _isCollider
                    .emplace(&type, dynamic_cast<const engine::physics::Collider*>(sample.get()) !=
                                        nullptr)
                    .first;
    }
    return known->second;
}

// The parser bounds the depth of the tree; the counts stop the layout of a level that would
// cost more than the game lets a level cost.
void LevelLayout::Count(const TemplateNode& node) {
    ++_objects;
    for (const ComponentEntry& entry : node.components) {
        _colliders += IsCollider(*entry.type) ? 1 : 0;
    }
    for (const TemplateNode& child : node.children) {
        Count(child);
    }
}

// Sets an object's transform before it visits the children, so a world position read further down
// already includes every parent. Visiting parents first also puts the marks in tree order.
void LevelLayout::Place(const TemplateNode& node, engine::core::Transform* parent,
                        const nlohmann::json* own, const Pointer& at) {
    engine::core::GameObject& object = _scene->CreateGameObject(node.name, parent);
    engine::core::Transform& transform = object.GetTransform();
    // The copy's root is placed at the origin, unturned; its scale stays.
    if (parent) {
        transform.SetLocalPosition(node.position);
        transform.SetLocalRotation(node.rotation);
    } else {
        _root = &transform;
    }
    transform.SetLocalScale(node.scale);
    // Objects that a placed template brings get no origin of their own; PointerOf climbs from them
    // to the object that placed them.
    if (own) {
        _origins.emplace(&transform, Origin{at, own->contains("position")});
    }
    std::optional<Kind> kind;
    for (const ComponentEntry& entry : node.components) {
        // The first component with a kind decides, so an object gives at most one mark.
        if (!kind) {
            kind = KindOf(entry);
        }
        if (IsCollider(*entry.type)) {
            object.AddComponent(Configured(entry));
        }
        if (IsSettings(entry)) {
            // The root's settings are kept by the layout itself and not added to the object; only
            // colliders go there.
            if (!parent && !_settings) {
                _settings = Configured(entry);
                _settingsValues = &entry;
            } else if (parent) {
                _straySettings.push_back(PointerOf(transform, false));
            }
        }
    }
    // Waits until all components are read, so that a collider listed after the spot or gate is
    // already on the object.
    if (kind) {
        _marks.push_back(Mark{*kind, node.name, PointerOf(transform, true), transform.Position(),
                              object.GetComponent<engine::physics::Collider>()});
    }
    // A placed template's own children come first, then those the file adds.
    const nlohmann::json* listed = own && own->contains("children") ? &(*own)["children"] : nullptr;
    // With 5 children in the tree and 2 listed in the file, added is 2 and fromTemplate is 3:
    // children 0 to 2 come from the template, and child 3 is "/children/0" of this object. A list
    // longer than the tree's children cannot be matched, so all of them then count as the
    // template's.
    const std::size_t added =
        listed && listed->is_array() && listed->size() <= node.children.size() ? listed->size() : 0;
    const std::size_t fromTemplate = node.children.size() - added;
    for (std::size_t i = 0; i < node.children.size(); ++i) {
        if (i < fromTemplate) {
            Place(node.children[i], &transform, nullptr, at);
        } else {
            const std::size_t k = i - fromTemplate;
            Place(node.children[i], &transform, &(*listed)[k], at / "children" / k);
        }
    }
}

std::string LevelLayout::PointerOf(const engine::core::Transform& transform, bool position) const {
    for (const engine::core::Transform* t = &transform; t; t = t->Parent()) {
        const auto origin = _origins.find(t);
        if (origin != _origins.end()) {
            // Only the object itself may point at its position; an ancestor's position is another
            // value, so there the pointer stays at the whole object. The root always has an
            // origin, so the climb ends there at the latest.
            const bool itsOwn = t == &transform && position && origin->second.hasPosition;
            return _level->InFile(
                (itsOwn ? origin->second.at / "position" : origin->second.at).to_string());
        }
    }
    return "";
}

void LevelLayout::FindPlatform() {
    if (!_settingsValues) {
        return;
    }
    const engine::assets::FieldValue* named = nullptr;
    // Runs to the end without a break, so the last value set for the field is the one used.
    for (const engine::assets::FieldValue& v : _settingsValues->values) {
        if (v.field->Name() == "_finalPlatform") {
            named = &v;
        }
    }
    if (!named || named->value.is_null()) {
        return;
    }
    std::string path;
    try {
        path = engine::assets::ReadRefPath(named->value);
    } catch (const engine::assets::FieldError&) {
        return;
    }
    // Resolved by path from the root, because the scratch settings were read with a context that
    // finds no objects.
    if (const engine::core::Transform* platform = _root->Find(path)) {
        _platform = Platform{platform->GetGameObject().Name(), PointerOf(*platform, true),
                             platform->Position()};
    }
}

}  // namespace floerunner::tools
