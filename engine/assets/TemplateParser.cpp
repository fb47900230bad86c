/*
 * Turns the JSON text of a template into a checked tree of TemplateNode objects. ParseText limits
 * and reads the text, Parse tells a scene from a single object, and ParseNode builds each object
 * recursively, copying in the nested templates that Resources loads. Component field values are
 * first stored as raw JSON with the file, pointer and depth they came from. Only when the tree is
 * complete does Check read them into scratch components, so that references can be tested against
 * the whole tree. The running byte total lives in the parser, and ParseText restarts it.
 */
#include "engine/assets/TemplateParser.h"

#include <algorithm>
#include <functional>

#include "engine/assets/AssetError.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/FieldCodec.h"
#include "engine/assets/JsonReader.h"
#include "engine/assets/Resources.h"

namespace engine::assets {

namespace {

// The parts are views into `path`, so the text behind it must outlive them. An empty path gives no
// parts and a single trailing slash adds none, but a doubled slash gives an empty part: "a//b/"
// yields "a", "" and "b".
std::vector<std::string_view> Split(std::string_view path) {
    std::vector<std::string_view> parts;
    while (!path.empty()) {
        const auto slash = path.find('/');
        parts.push_back(path.substr(0, slash));
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return parts;
}

// Among siblings of the same name the first in the list wins. The result points into `nodes`, so
// it is good only while that vector stays unchanged.
const TemplateNode* FindChild(const std::vector<TemplateNode>& nodes, std::string_view name) {
    auto it = std::find_if(nodes.begin(), nodes.end(),
                           [&](const TemplateNode& n) { return n.name == name; });
    return it == nodes.end() ? nullptr : &*it;
}

// The node at `path` below `from`; with `from` null, the first part names one of `roots`.
const TemplateNode* FindNode(const TemplateNode* from, const std::vector<TemplateNode>& roots,
                             std::string_view path) {
    const TemplateNode* node = from;
    for (std::string_view part : Split(path)) {
        if (part.empty() || part == ".") {
            continue;
        }
        // A failed lookup returns at once, so `node` is null here only when `from` was null and no
        // part has been used yet. That is why `roots` is searched for the first name only.
        node = FindChild(node ? node->children : roots, part);
        if (!node) {
            return nullptr;
        }
    }
    return node;
}

// Levels of objects below `node` (0 when it has no children).
int Height(const TemplateNode& node) {
    int height = 0;
    for (const TemplateNode& child : node.children) {
        // A leaf child counts 1 for itself and 0 for what is below it, so a node with a child and
        // a grandchild comes to 2.
        height = std::max(height, 1 + Height(child));
    }
    return height;
}

// Checks references against the template's own tree; nothing exists yet.
class CheckingContext final : public ReadContext {
public:
    CheckingContext(const TemplateNode* root, const std::vector<TemplateNode>& roots)
        : _root(root), _roots(&roots) {}
    bool Checking() const override { return true; }
    core::GameObject* FindObject(std::string_view) const override { return nullptr; }
    bool WillHave(std::string_view path, bool (*isA)(const core::Component&)) const override {
        const TemplateNode* node = FindNode(_root, *_roots, path);
        if (!node || (!_root && Split(path).empty())) {
            return false;
        }
        if (!isA) {
            return true;
        }
        // `isA` tests a component instance while the template holds only types, so a component is
        // created from each declared type until one matches.
        return std::any_of(
            node->components.begin(), node->components.end(),
            [isA](const ComponentEntry& declared) { return isA(*declared.type->Create()); });
    }

private:
    const TemplateNode* _root;
    const std::vector<TemplateNode>* _roots;
};

const char* const kNodeKeys[] = {"name",  "tag",        "active",   "position", "rotation",
                                 "scale", "components", "children", "template", "overrides"};
// Unlike a node, a patch may not hold "children", "template" or "overrides": it changes an object
// already in the tree and cannot add objects to it.
const char* const kPatchKeys[] = {"name",     "tag",   "active",    "position",
                                  "rotation", "scale", "components"};

}  // namespace

// The file name is held by shared pointer because every FieldValue made here keeps it. Values
// copied into other templates can then still name their own file after this parser is gone.
TemplateParser::TemplateParser(const ComponentRegistry& registry, std::string file)
    : _registry(&registry), _file(std::make_shared<const std::string>(std::move(file))) {}

void TemplateParser::Fail(const JsonPath& pointer, const std::string& reason) const {
    throw AssetError(*_file, pointer.String(), reason);
}

Template TemplateParser::ParseText(std::string_view text, std::string resourcePath) {
    if (text.size() > kMaxExpandedBytes) {
        Fail({}, "larger than " + std::to_string(kMaxExpandedBytes >> 20) + " MiB");
    }
    // ParseNode adds the expanded size of each template it places to this total, so a small file
    // that places large templates many times still meets the limit.
    _expandedBytes = text.size();
    return Parse(JsonReader::Read(text, *_file), std::move(resourcePath));
}

Template TemplateParser::Parse(const nlohmann::json& document, std::string resourcePath) {
    if (!document.is_object()) {
        Fail({}, "expected a JSON object");
    }
    std::vector<TemplateNode> roots;
    const bool isScene = document.contains("objects");
    if (isScene) {
        const auto& objects = document["objects"];
        const JsonPath at = JsonPath().Key("objects");
        if (document.size() != 1) {
            Fail({}, "a scene has only \"objects\"");
        }
        if (!objects.is_array()) {
            Fail(at, "expected an array of objects");
        }
        for (std::size_t i = 0; i < objects.size(); ++i) {
            // Root objects of a scene start at depth 1, which leaves level 0 for the scene itself.
            // A depth also serves as a count of parent hops, so from here one hop leads past the
            // root object to the whole scene.
            roots.push_back(ParseNode(objects[i], at.Index(i), 1));
        }
    } else {
        roots.push_back(ParseNode(document, {}, 0));
    }
    // This has to come last: a reference may name an object that appears later in the document or
    // that an override renames.
    Check(roots, isScene);
    return Template(std::move(resourcePath), *_file, isScene, std::move(roots), _expandedBytes);
}

TemplateNode TemplateParser::ParseNode(const nlohmann::json& j, const JsonPath& pointer,
                                       int depth) {
    if (!j.is_object()) {
        Fail(pointer, "expected an object");
    }
    for (const auto& [key, value] : j.items()) {
        if (std::find(std::begin(kNodeKeys), std::end(kNodeKeys), key) == std::end(kNodeKeys)) {
            Fail(pointer.Key(key), "unknown key \"" + key + "\"");
        }
    }
    TemplateNode node;
    const bool isInstance = j.contains("template");
    if (isInstance) {
        const auto& path = j["template"];
        const JsonPath at = pointer.Key("template");
        if (!path.is_string()) {
            Fail(at, "expected a resource path");
        }
        std::string why;
        // Looking the file up first lets a malformed or missing path be reported at this
        // "template" key, with the reason Find gives.
        if (Resources::Find(path.get<std::string>(), ".json", &why).empty()) {
            Fail(at, why);
        }
        // A fault inside the nested template names its own file.
        const Template& nested = Resources::LoadTemplate(path.get<std::string>());
        if (nested.IsScene()) {
            Fail(at, "a scene cannot be placed as an object");
        }
        // The deepest object of the nested template lands at this depth plus its height: placed at
        // depth 3, a template of height 2 reaches level 5.
        if (depth + Height(nested.Root()) > kMaxObjectDepth) {
            Fail(at, "objects nest deeper than " + std::to_string(kMaxObjectDepth) +
                         " levels with this template placed here");
        }
        _expandedBytes += nested.ExpandedBytes();
        if (_expandedBytes > kMaxExpandedBytes) {
            Fail(at, "with the templates placed in it, this template comes to more than " +
                         std::to_string(kMaxExpandedBytes >> 20) + " MiB of JSON");
        }
        // This is a copy, so the changes below leave the loaded template as it was for its other
        // users. The copied values keep their hop counts, which still lead to the nested
        // template's own root wherever it is placed.
        node = nested.Root();
    } else if (j.contains("overrides")) {
        Fail(pointer.Key("overrides"), "overrides need a \"template\" to apply to");
    }
    // The object's own properties come first, then its children, then the overrides, so an
    // override path can also reach a child added by this same object.
    ApplyProperties(node, j, pointer, depth, isInstance);
    if (j.contains("children")) {
        const auto& children = j["children"];
        const JsonPath at = pointer.Key("children");
        if (!children.is_array()) {
            Fail(at, "expected an array of objects");
        }
        for (std::size_t i = 0; i < children.size(); ++i) {
            node.children.push_back(ParseNode(children[i], at.Index(i), depth + 1));
        }
    }
    if (j.contains("overrides")) {
        ApplyOverrides(node, j["overrides"], pointer.Key("overrides"), depth);
    }
    return node;
}

void TemplateParser::ApplyProperties(TemplateNode& node, const nlohmann::json& j,
                                     const JsonPath& pointer, int depth, bool isInstance) {
    struct NoContext final : ReadContext {
        bool Checking() const override { return true; }
        core::GameObject* FindObject(std::string_view) const override { return nullptr; }
        bool WillHave(std::string_view, bool (*)(const core::Component&)) const override {
            return false;
        }
    } none;
    // A key that is left out keeps what `out` already holds: the nested template's value on an
    // instance or patch, the TemplateNode default otherwise.
    auto read = [&](const char* key, auto& out) {
        if (!j.contains(key)) {
            return;
        }
        try {
            FieldCodec<std::decay_t<decltype(out)>>::Read(j[key], out, none);
        } catch (const FieldError& e) {
            throw AssetError(*_file, pointer.Key(key).String() + e.SubPointer(), e.what());
        }
    };
    read("name", node.name);
    read("tag", node.tag);
    read("active", node.active);
    read("position", node.position);
    read("rotation", node.rotation);
    // A single number scales all three axes alike, so 2 becomes (2, 2, 2). Other values go to the
    // vector codec, which reports what it cannot read.
    if (j.contains("scale") && j["scale"].is_number()) {
        float uniform = 1.0f;
        read("scale", uniform);
        node.scale = glm::vec3(uniform);
    } else {
        read("scale", node.scale);
    }
    if (j.contains("components")) {
        ApplyComponents(node, j["components"], pointer.Key("components"), depth, isInstance);
    }
}

void TemplateParser::ApplyComponents(TemplateNode& node, const nlohmann::json& list,
                                     const JsonPath& pointer, int depth, bool isInstance) {
    if (!list.is_array()) {
        Fail(pointer, "expected an array of components");
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
        const auto& entry = list[i];
        const JsonPath at = pointer.Index(i);
        if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string()) {
            Fail(at, "expected an object with a \"type\"");
        }
        const std::string typeName = entry["type"].get<std::string>();
        const ComponentType* type = _registry->Find(typeName);
        if (!type) {
            Fail(at.Key("type"), "unknown component type \"" + typeName + "\"");
        }
        // On a template instance an entry of a type the object has already sets that
        // component's fields; otherwise it adds a component.
        ComponentEntry* declared = nullptr;
        // Only the first component of the type is found, so a second one of that type in the
        // nested template cannot be reached from here. On a plain object two entries of one type
        // make two components.
        if (isInstance) {
            auto it = std::find_if(node.components.begin(), node.components.end(),
                                   [type](const ComponentEntry& e) { return e.type == type; });
            declared = it == node.components.end() ? nullptr : &*it;
        }
        if (!declared) {
            node.components.push_back(ComponentEntry{type, {}});
            declared = &node.components.back();
        }
        for (const auto& [key, value] : entry.items()) {
            if (key == "type") {
                continue;
            }
            const FieldInfo* field = type->FindField(key);
            if (!field) {
                Fail(at.Key(key), "unknown field \"" + key + "\" of " + typeName);
            }
            if (field->IsState()) {
                Fail(at.Key(key),
                     "\"" + key + "\" of " + typeName + " is run-time state and cannot be set");
            }
            // Values are appended, not replaced, so one set by an instance or override is applied
            // after the nested template's value for the same field. The depth is stored as the hop
            // count that leads from this object back to the root of the file being parsed.
            declared->values.push_back(FieldValue{field, value, _file, at.Key(key), depth});
        }
    }
}

void TemplateParser::ApplyOverrides(TemplateNode& node, const nlohmann::json& overrides,
                                    const JsonPath& pointer, int depth) {
    if (!overrides.is_object()) {
        Fail(pointer, "expected an object of paths");
    }
    // The JSON library keeps object keys sorted, so "Arm" is patched before "Arm/Hand". If the
    // first patch renames Arm, the second path is no longer found and the parse fails.
    for (const auto& [path, patch] : overrides.items()) {
        const JsonPath at = pointer.Key(path);
        TemplateNode* target = &node;
        // An empty path or "." takes no hops and patches the instance itself.
        int hops = 0;
        for (std::string_view part : Split(path)) {
            if (part.empty() || part == ".") {
                continue;
            }
            auto it = std::find_if(target->children.begin(), target->children.end(),
                                   [&](const TemplateNode& n) { return n.name == part; });
            if (it == target->children.end()) {
                Fail(at, "no object at \"" + path + "\" in the template");
            }
            target = &*it;
            ++hops;
        }
        if (!patch.is_object()) {
            Fail(at, "expected an object");
        }
        for (const auto& [key, value] : patch.items()) {
            if (std::find(std::begin(kPatchKeys), std::end(kPatchKeys), key) ==
                std::end(kPatchKeys)) {
                Fail(at.Key(key), "unknown key \"" + key + "\" in an override");
            }
        }
        // References in a patch are relative to the file that writes it, not to the nested
        // template. For an instance at depth 1 and the path "Arm/Hand", the hop count is 1 + 2 =
        // 3.
        ApplyProperties(*target, patch, at, depth + hops, true);
    }
}

// Walks the tree depth first, with `chain` holding the objects from the current root down to the
// node being visited. Values from nested templates are read again here, since an override may have
// renamed an object they refer to.
void TemplateParser::Check(const std::vector<TemplateNode>& roots, bool isScene) const {
    std::vector<const TemplateNode*> chain;
    std::function<void(const TemplateNode&)> visit = [&](const TemplateNode& node) {
        chain.push_back(&node);
        for (const ComponentEntry& declared : node.components) {
            auto scratch = declared.type->Create();
            for (const FieldValue& v : declared.values) {
                const int up = v.contextUp;
                const bool wholeScene = up >= static_cast<int>(chain.size());
                // With four objects in the chain and two hops up, the index is 4 - 1 - 2 = 1, the
                // object just below the root. A null root makes the context search all the scene's
                // roots by name.
                const TemplateNode* root = wholeScene ? nullptr : chain[chain.size() - 1 - up];
                // A template that is not a scene has no level above its root, so a hop count past
                // the top stops at the root.
                if (wholeScene && !isScene) {
                    root = chain.front();
                }
                CheckingContext context(root, roots);
                try {
                    v.field->Read(v.value, *scratch, context);
                } catch (const FieldError& e) {
                    // The error names the file and pointer stored with the value, which for a
                    // nested template's value is not the file being parsed.
                    throw AssetError(*v.file, v.pointer.String() + e.SubPointer(), e.what());
                }
            }
        }
        for (const TemplateNode& child : node.children) {
            visit(child);
        }
        // Must match the push above, or the hop counts of the next sibling would be taken from the
        // wrong ancestors.
        chain.pop_back();
    };
    for (const TemplateNode& root : roots) {
        visit(root);
    }
}

}  // namespace engine::assets
