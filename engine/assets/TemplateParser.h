#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/Template.h"

namespace engine::assets {

class ComponentRegistry;

/// Turns template JSON into a checked Template: expands nested template instances, applies their
/// overrides and checks every field against its component type. Throws AssetError naming the
/// file, the JSON pointer and the reason. The format is described in docs/templates.md.
class TemplateParser {
public:
    TemplateParser(const ComponentRegistry& registry, std::string file);

    /// Reads the text of a template file; syntax errors name the pointer of the value being read.
    Template ParseText(std::string_view text, std::string resourcePath);
    Template Parse(const nlohmann::json& document, std::string resourcePath);

private:
    TemplateNode ParseNode(const nlohmann::json& j, const std::string& pointer, int depth);
    void ApplyProperties(TemplateNode& node, const nlohmann::json& j, const std::string& pointer,
                         int depth, bool isInstance);
    void ApplyComponents(TemplateNode& node, const nlohmann::json& list, const std::string& pointer,
                         int depth, bool isInstance);
    void ApplyOverrides(TemplateNode& node, const nlohmann::json& overrides,
                        const std::string& pointer, int depth);
    void Check(const std::vector<TemplateNode>& roots, bool isScene) const;
    [[noreturn]] void Fail(const std::string& pointer, const std::string& reason) const;

    const ComponentRegistry* _registry;
    std::string _file;
};

}  // namespace engine::assets
