#include "engine/assets/TemplateParser.h"

#include <algorithm>
#include <functional>

#include "engine/assets/AssetError.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/FieldCodec.h"
#include "engine/assets/Resources.h"

namespace engine::assets {

namespace {

std::string Escape(std::string_view key) {
    std::string out;
    for (char c : key) {
        if (c == '~') {
            out += "~0";
        } else if (c == '/') {
            out += "~1";
        } else {
            out += c;
        }
    }
    return out;
}

std::string Key(const std::string& pointer, std::string_view key) {
    return pointer + "/" + Escape(key);
}

std::string Index(const std::string& pointer, std::size_t i) {
    return pointer + "/" + std::to_string(i);
}

std::vector<std::string_view> Split(std::string_view path) {
    std::vector<std::string_view> parts;
    while (!path.empty()) {
        const auto slash = path.find('/');
        parts.push_back(path.substr(0, slash));
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return parts;
}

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
        node = FindChild(node ? node->children : roots, part);
        if (!node) {
            return nullptr;
        }
    }
    return node;
}

// Follows the path of a JSON text up to where reading stopped, for a syntax error's pointer.
// After a finished element the fault lies in the next one: the next index of an array, or the
// object itself (a key is missing or malformed).
class PointerTracker : public nlohmann::json_sax<nlohmann::json> {
public:
    std::string Pointer() const {
        std::string p;
        for (const Level& l : _levels) {
            if (l.isArray) {
                const int index = l.index + (l.finished ? 1 : 0);
                p += "/" + std::to_string(index < 0 ? 0 : index);
            } else if (l.hasKey && !l.finished) {
                p += "/" + Escape(l.key);
            }
        }
        return p;
    }
    bool null() override { return Value(); }
    bool boolean(bool) override { return Value(); }
    bool number_integer(number_integer_t) override { return Value(); }
    bool number_unsigned(number_unsigned_t) override { return Value(); }
    bool number_float(number_float_t, const string_t&) override { return Value(); }
    bool string(string_t&) override { return Value(); }
    bool binary(binary_t&) override { return Value(); }
    bool start_object(std::size_t) override { return Open(false); }
    bool key(string_t& k) override {
        _levels.back().key = k;
        _levels.back().hasKey = true;
        _levels.back().finished = false;
        return true;
    }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override { return Open(true); }
    bool end_array() override { return Close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        return false;
    }

private:
    struct Level {
        bool isArray = false;
        int index = -1;
        std::string key;
        bool hasKey = false;
        bool finished = false;
    };
    void Begin() {
        if (!_levels.empty() && _levels.back().isArray) {
            ++_levels.back().index;
            _levels.back().finished = false;
        }
    }
    void Finish() {
        if (!_levels.empty()) {
            _levels.back().finished = true;
        }
    }
    bool Value() {
        Begin();
        Finish();
        return true;
    }
    bool Open(bool isArray) {
        Begin();
        Level level;
        level.isArray = isArray;
        _levels.push_back(level);
        return true;
    }
    bool Close() {
        _levels.pop_back();
        Finish();
        return true;
    }
    std::vector<Level> _levels;
};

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
        return std::any_of(
            node->components.begin(), node->components.end(),
            [isA](const ComponentSpec& declared) { return isA(*declared.type->Create()); });
    }

private:
    const TemplateNode* _root;
    const std::vector<TemplateNode>* _roots;
};

const char* const kNodeKeys[] = {"name",  "tag",        "active",   "position", "rotation",
                                 "scale", "components", "children", "template", "overrides"};
const char* const kPatchKeys[] = {"name",     "tag",   "active",    "position",
                                  "rotation", "scale", "components"};

}  // namespace

TemplateParser::TemplateParser(const ComponentRegistry& registry, std::string file)
    : _registry(&registry), _file(std::move(file)) {}

void TemplateParser::Fail(const std::string& pointer, const std::string& reason) const {
    throw AssetError(_file, pointer, reason);
}

Template TemplateParser::ParseText(std::string_view text, std::string resourcePath) {
    nlohmann::json document;
    try {
        document = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        PointerTracker tracker;
        nlohmann::json::sax_parse(text, &tracker, nlohmann::json::input_format_t::json, false);
        const std::string what = e.what();
        const auto at = what.find("syntax error");
        Fail(tracker.Pointer(), at == std::string::npos ? what : what.substr(at));
    }
    return Parse(document, std::move(resourcePath));
}

Template TemplateParser::Parse(const nlohmann::json& document, std::string resourcePath) {
    if (!document.is_object()) {
        Fail("", "expected a JSON object");
    }
    std::vector<TemplateNode> roots;
    const bool isScene = document.contains("objects");
    if (isScene) {
        const auto& objects = document["objects"];
        if (document.size() != 1) {
            Fail("", "a scene has only \"objects\"");
        }
        if (!objects.is_array()) {
            Fail("/objects", "expected an array of objects");
        }
        for (std::size_t i = 0; i < objects.size(); ++i) {
            roots.push_back(ParseNode(objects[i], Index("/objects", i), 1));
        }
    } else {
        roots.push_back(ParseNode(document, "", 0));
    }
    Check(roots, isScene);
    return Template(std::move(resourcePath), _file, isScene, std::move(roots));
}

TemplateNode TemplateParser::ParseNode(const nlohmann::json& j, const std::string& pointer,
                                       int depth) {
    if (!j.is_object()) {
        Fail(pointer, "expected an object");
    }
    for (const auto& [key, value] : j.items()) {
        if (std::find(std::begin(kNodeKeys), std::end(kNodeKeys), key) == std::end(kNodeKeys)) {
            Fail(Key(pointer, key), "unknown key \"" + key + "\"");
        }
    }
    TemplateNode node;
    const bool isInstance = j.contains("template");
    if (isInstance) {
        const auto& path = j["template"];
        if (!path.is_string()) {
            Fail(Key(pointer, "template"), "expected a resource path");
        }
        std::string why;
        if (Resources::Find(path.get<std::string>(), ".json", &why).empty()) {
            Fail(Key(pointer, "template"), why);
        }
        // A fault inside the nested template names its own file.
        const Template* nested = &Resources::LoadTemplate(path.get<std::string>());
        if (nested->IsScene()) {
            Fail(Key(pointer, "template"), "a scene cannot be placed as an object");
        }
        node = nested->Root();
    } else if (j.contains("overrides")) {
        Fail(Key(pointer, "overrides"), "overrides need a \"template\" to apply to");
    }
    ApplyProperties(node, j, pointer, depth, isInstance);
    if (j.contains("children")) {
        const auto& children = j["children"];
        if (!children.is_array()) {
            Fail(Key(pointer, "children"), "expected an array of objects");
        }
        for (std::size_t i = 0; i < children.size(); ++i) {
            node.children.push_back(
                ParseNode(children[i], Index(Key(pointer, "children"), i), depth + 1));
        }
    }
    if (j.contains("overrides")) {
        ApplyOverrides(node, j["overrides"], Key(pointer, "overrides"), depth);
    }
    return node;
}

void TemplateParser::ApplyProperties(TemplateNode& node, const nlohmann::json& j,
                                     const std::string& pointer, int depth, bool isInstance) {
    struct NoContext final : ReadContext {
        bool Checking() const override { return true; }
        core::GameObject* FindObject(std::string_view) const override { return nullptr; }
        bool WillHave(std::string_view, bool (*)(const core::Component&)) const override {
            return false;
        }
    } none;
    auto read = [&](const char* key, auto& out) {
        if (!j.contains(key)) {
            return;
        }
        try {
            FieldCodec<std::decay_t<decltype(out)>>::Read(j[key], out, none);
        } catch (const FieldError& e) {
            Fail(Key(pointer, key) + e.SubPointer(), e.what());
        }
    };
    read("name", node.name);
    read("tag", node.tag);
    read("active", node.active);
    read("position", node.position);
    read("rotation", node.rotation);
    if (j.contains("scale") && j["scale"].is_number()) {
        node.scale = glm::vec3(j["scale"].get<float>());
    } else {
        read("scale", node.scale);
    }
    if (j.contains("components")) {
        ApplyComponents(node, j["components"], Key(pointer, "components"), depth, isInstance);
    }
}

void TemplateParser::ApplyComponents(TemplateNode& node, const nlohmann::json& list,
                                     const std::string& pointer, int depth, bool isInstance) {
    if (!list.is_array()) {
        Fail(pointer, "expected an array of components");
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
        const auto& entry = list[i];
        const std::string at = Index(pointer, i);
        if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string()) {
            Fail(at, "expected an object with a \"type\"");
        }
        const std::string typeName = entry["type"].get<std::string>();
        const ComponentType* type = _registry->Find(typeName);
        if (!type) {
            Fail(Key(at, "type"), "unknown component type \"" + typeName + "\"");
        }
        // On a template instance an entry of a type the object has already sets that
        // component's fields; otherwise it adds a component.
        ComponentSpec* declared = nullptr;
        if (isInstance) {
            auto it = std::find_if(node.components.begin(), node.components.end(),
                                   [type](const ComponentSpec& s) { return s.type == type; });
            declared = it == node.components.end() ? nullptr : &*it;
        }
        if (!declared) {
            node.components.push_back(ComponentSpec{type, {}});
            declared = &node.components.back();
        }
        for (const auto& [key, value] : entry.items()) {
            if (key == "type") {
                continue;
            }
            const FieldInfo* field = type->FindField(key);
            if (!field) {
                Fail(Key(at, key), "unknown field \"" + key + "\" of " + typeName);
            }
            declared->values.push_back(FieldValue{field, value, _file, Key(at, key), depth});
        }
    }
}

void TemplateParser::ApplyOverrides(TemplateNode& node, const nlohmann::json& overrides,
                                    const std::string& pointer, int depth) {
    if (!overrides.is_object()) {
        Fail(pointer, "expected an object of paths");
    }
    for (const auto& [path, patch] : overrides.items()) {
        const std::string at = Key(pointer, path);
        const auto parts = Split(path);
        TemplateNode* target = &node;
        int hops = 0;
        for (std::string_view part : parts) {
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
                Fail(Key(at, key), "unknown key \"" + key + "\" in an override");
            }
        }
        ApplyProperties(*target, patch, at, depth + hops, true);
    }
}

void TemplateParser::Check(const std::vector<TemplateNode>& roots, bool isScene) const {
    std::vector<const TemplateNode*> chain;
    std::function<void(const TemplateNode&)> visit = [&](const TemplateNode& node) {
        chain.push_back(&node);
        for (const ComponentSpec& declared : node.components) {
            auto scratch = declared.type->Create();
            for (const FieldValue& v : declared.values) {
                const int up = v.contextUp;
                const bool wholeScene = up >= static_cast<int>(chain.size());
                const TemplateNode* root = wholeScene ? nullptr : chain[chain.size() - 1 - up];
                if (wholeScene && !isScene) {
                    root = chain.front();
                }
                CheckingContext context(root, roots);
                try {
                    v.field->Read(v.value, *scratch, context);
                } catch (const FieldError& e) {
                    throw AssetError(v.file, v.pointer + e.SubPointer(), e.what());
                }
            }
        }
        for (const TemplateNode& child : node.children) {
            visit(child);
        }
        chain.pop_back();
    };
    for (const TemplateNode& root : roots) {
        visit(root);
    }
}

}  // namespace engine::assets
