#include "tools/level_check/TemplateFaults.h"

#include <algorithm>

#include "engine/assets/AssetError.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/JsonReader.h"
#include "engine/assets/Resources.h"
#include "engine/assets/TemplateParser.h"
#include "tools/level_check/FaultList.h"

namespace floerunner::tools {

namespace {

using Json = nlohmann::json;
using Pointer = Json::json_pointer;
using engine::assets::AssetError;

// Where nlohmann's parser stops in a text, as it counts: JsonReader keeps the pointer of a
// syntax error but not its line and column. It stops where JsonReader does at deep nesting,
// which has no position.
class ErrorPosition final : public nlohmann::json_sax<Json> {
public:
    std::optional<std::size_t> position;

    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return Open(); }
    bool key(string_t&) override { return true; }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override { return Open(); }
    bool end_array() override { return Close(); }
    bool parse_error(std::size_t at, const std::string&,
                     const nlohmann::detail::exception&) override {
        position = at;
        return false;
    }

private:
    bool Open() { return ++_depth <= engine::assets::JsonReader::kMaxDepth; }
    bool Close() {
        --_depth;
        return true;
    }
    int _depth = 0;
};

// " (line L, column C)" of a syntax error in `text`, counted as nlohmann counts (a newline ends
// a line; the end of the text counts as a character); empty when the parser finds none.
std::string LineAndColumn(std::string_view text) {
    ErrorPosition where;
    try {
        Json::sax_parse(text, &where);
    } catch (const Json::exception&) {
        return {};
    }
    if (!where.position) {
        return {};
    }
    std::size_t line = 1;
    std::size_t column = 0;
    for (std::size_t i = 0; i < *where.position; ++i) {
        ++column;
        if (i < text.size() && text[i] == '\n') {
            ++line;
            column = 0;
        }
    }
    return " (line " + std::to_string(line) + ", column " + std::to_string(column) + ")";
}

// The reference tokens of `pointer`, unescaped; none when it is not a JSON pointer.
std::optional<std::vector<std::string>> Tokens(const std::string& pointer) {
    std::optional<Pointer> parsed;
    try {
        parsed.emplace(pointer);
    } catch (const Json::exception&) {
        return std::nullopt;
    }
    std::vector<std::string> tokens;
    for (Pointer p = *parsed; !p.empty(); p.pop_back()) {
        tokens.push_back(p.back());
    }
    std::reverse(tokens.begin(), tokens.end());
    return tokens;
}

// The array index a token names, or none.
std::optional<std::size_t> Index(const std::string& token, const Json& list) {
    if (token.empty() || token.size() > 18 ||
        !std::all_of(token.begin(), token.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    const std::size_t index = std::stoull(token);
    if (!list.is_array() || index >= list.size()) {
        return std::nullopt;
    }
    return index;
}

}  // namespace

TemplateFaults::TemplateFaults(std::string_view text, const std::string& file, FaultList& faults) {
    using engine::assets::TemplateParser;
    if (text.size() > TemplateParser::kMaxExpandedBytes) {
        faults.Add("", "larger than " + std::to_string(TemplateParser::kMaxExpandedBytes >> 20) +
                           " MiB, the most a template may be");
        return;
    }
    try {
        _document = engine::assets::JsonReader::Read(text, file);
    } catch (const AssetError& e) {
        faults.Add(e.Pointer(), e.Reason() + LineAndColumn(text));
        return;
    }
    bool changed = false;
    if (_document.is_object() && _document.contains("objects") && _document["objects"].is_array()) {
        Json& objects = _document["objects"];
        for (std::size_t i = 0; i < objects.size(); ++i) {
            changed |= CheckPlaced(objects[i], Pointer("/objects") / i, faults);
        }
    } else {
        changed = CheckPlaced(_document, Pointer(), faults);
    }
    LoadUntilClean(changed ? std::nullopt : std::optional<std::string_view>(text), file, faults);
}

void TemplateFaults::LoadUntilClean(std::optional<std::string_view> text, const std::string& file,
                                    FaultList& faults) {
    using engine::assets::TemplateParser;
    std::size_t found = 0;
    std::size_t loadedBytes = 0;
    std::string edited;
    while (true) {
        // The file's own text while nothing is taken out, so that what is loaded is what the
        // game reads.
        const bool asWritten = found == 0 && text;
        if (!asWritten) {
            edited = _document.dump();
        }
        const std::string_view source = asWritten ? *text : std::string_view(edited);
        // A load copies the templates placed in it too, up to the loader's own cap.
        loadedBytes += source.size() + std::min(_placedBytes, TemplateParser::kMaxExpandedBytes);
        try {
            TemplateParser parser(engine::assets::ComponentRegistry::Global(), file);
            _loaded.emplace(parser.ParseText(source, file));
            _clean = asWritten;
            return;
        } catch (const AssetError& e) {
            if (e.File() != file) {
                faults.Add("", e.what());
                return;
            }
            ++found;
            if (!faults.Add(InFile(e.Pointer()), e.Reason()) || !TakeOut(e.Pointer())) {
                return;
            }
        }
        if (loadedBytes >= kMaxBytesLoaded) {
            faults.Add("", "stopped looking for more faults after loading the file " +
                               std::to_string(found + 1) + " times");
            return;
        }
    }
}

bool TemplateFaults::CheckPlaced(Json& node, const Pointer& at, FaultList& faults) {
    if (!node.is_object()) {
        return false;
    }
    bool changed = false;
    if (node.contains("template") && node["template"].is_string()) {
        const std::string path = node["template"].get<std::string>();
        // A missing one is the loader's to name, at this object.
        if (!engine::assets::Resources::Find(path, ".json").empty()) {
            try {
                _placedBytes += engine::assets::Resources::LoadTemplate(path).ExpandedBytes();
            } catch (const AssetError& e) {
                faults.Add((at / "template").to_string(),
                           "template \"" + path + "\" cannot be loaded: " + e.what());
                node.erase("template");
                node.erase("overrides");
                changed = true;
            }
        }
    }
    if (node.contains("children") && node["children"].is_array()) {
        Json& children = node["children"];
        for (std::size_t i = 0; i < children.size(); ++i) {
            changed |= CheckPlaced(children[i], at / "children" / i, faults);
        }
    }
    return changed;
}

bool TemplateFaults::TakeOut(const std::string& pointer) {
    const auto tokens = Tokens(pointer);
    if (!tokens) {
        return false;
    }
    Json* node = &_document;
    Pointer at;
    std::size_t i = 0;
    // A scene's roots are objects as any other.
    if (tokens->size() >= 2 && (*tokens)[0] == "objects" && node->is_object() &&
        node->contains("objects")) {
        Json& roots = (*node)["objects"];
        const auto index = Index((*tokens)[1], roots);
        if (!index) {
            return false;
        }
        if (tokens->size() == 2) {
            RemoveElement(roots, Pointer("/objects"), *index);
            return true;
        }
        node = &roots[*index];
        at = Pointer("/objects") / *index;
        i = 2;
    }
    // Down the objects (children) and the objects inside placed templates (overrides) to the
    // member that holds the fault: a list entry goes whole, a component field whole.
    while (i < tokens->size() && node->is_object() && node->contains((*tokens)[i])) {
        const std::string& key = (*tokens)[i];
        Json& value = (*node)[key];
        const bool last = i + 1 == tokens->size();
        if (!last && (key == "children" || key == "components")) {
            const auto index = Index((*tokens)[i + 1], value);
            if (!index) {
                return false;
            }
            const bool wholeEntry =
                i + 2 == tokens->size() || (key == "components" && (*tokens)[i + 2] == "type");
            if (wholeEntry) {
                RemoveElement(value, at / key, *index);
                return true;
            }
            if (key == "components") {
                Json& entry = value[*index];
                return entry.is_object() && entry.erase((*tokens)[i + 2]) > 0;
            }
            node = &value[*index];
            at = at / key / *index;
            i += 2;
            continue;
        }
        if (!last && key == "overrides" && value.is_object() && value.contains((*tokens)[i + 1])) {
            const std::string& path = (*tokens)[i + 1];
            if (i + 2 == tokens->size()) {
                value.erase(path);
                return true;
            }
            node = &value[path];
            at = at / key / path;
            i += 2;
            continue;
        }
        // Overrides without the template they change only add faults of their own.
        if (key == "template") {
            node->erase("overrides");
        }
        node->erase(key);
        return true;
    }
    return false;
}

void TemplateFaults::RemoveElement(Json& list, const Pointer& at, std::size_t index) {
    const auto inFile = Tokens(InFile((at / index).to_string()));
    std::vector<std::size_t>& removed = _removed[InFile(at.to_string())];
    const std::size_t original = std::stoull(inFile->back());
    removed.insert(std::upper_bound(removed.begin(), removed.end(), original), original);
    list.erase(index);
}

std::string TemplateFaults::InFile(const std::string& pointer) const {
    const auto tokens = Tokens(pointer);
    if (!tokens || _removed.empty()) {
        return pointer;
    }
    Pointer original;
    for (std::string token : *tokens) {
        const auto removed = _removed.find(original.to_string());
        if (removed != _removed.end() &&
            std::all_of(token.begin(), token.end(), [](char c) { return c >= '0' && c <= '9'; }) &&
            !token.empty() && token.size() <= 18) {
            // The n-th element left is the n-th of the file that was not removed.
            std::size_t index = std::stoull(token);
            for (const std::size_t gone : removed->second) {
                if (gone <= index) {
                    ++index;
                }
            }
            token = std::to_string(index);
        }
        original /= token;
    }
    return original.to_string();
}

}  // namespace floerunner::tools
