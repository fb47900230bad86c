#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/JsonPath.h"
#include "engine/assets/Template.h"

namespace engine::assets {

class ComponentRegistry;

/// Turns template JSON into a checked Template: expands nested template instances, applies their
/// overrides and checks every field against its component type. Throws AssetError naming the
/// file, the JSON pointer and the reason. The format is described in docs/templates.md.
class TemplateParser {
public:
    /// Deepest object of a template, nested templates included (a root is at depth 0, a scene's
    /// roots at 1). Real templates stay below ten.
    static constexpr int kMaxObjectDepth = 64;
    /// Most JSON a template may come to with every nested template counted each time it is
    /// placed, in bytes: what a template costs in memory grows with it, so a few small files
    /// placing each other thousands of times cannot fill the memory.
    static constexpr std::size_t kMaxExpandedBytes = 8u << 20;

    TemplateParser(const ComponentRegistry& registry, std::string file);

    /// Reads the text of a template file; syntax errors name the pointer of the value being read.
    Template ParseText(std::string_view text, std::string resourcePath);

private:
    Template Parse(const nlohmann::json& document, std::string resourcePath);
    TemplateNode ParseNode(const nlohmann::json& j, const JsonPath& pointer, int depth);
    void ApplyProperties(TemplateNode& node, const nlohmann::json& j, const JsonPath& pointer,
                         int depth, bool isInstance);
    void ApplyComponents(TemplateNode& node, const nlohmann::json& list, const JsonPath& pointer,
                         int depth, bool isInstance);
    void ApplyOverrides(TemplateNode& node, const nlohmann::json& overrides,
                        const JsonPath& pointer, int depth);
    void Check(const std::vector<TemplateNode>& roots, bool isScene) const;
    [[noreturn]] void Fail(const JsonPath& pointer, const std::string& reason) const;

    const ComponentRegistry* _registry;
    std::shared_ptr<const std::string> _file;
    std::size_t _expandedBytes = 0;
};

}  // namespace engine::assets
