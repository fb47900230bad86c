/*
 * Builds JSON pointers as chains of shared steps, each new path adding one step that points back
 * to its parent.
 */
#include "engine/assets/JsonPath.h"

#include <vector>

namespace engine::assets {

JsonPath JsonPath::Key(std::string_view key) const {
    std::string token;
    token.reserve(key.size());
    for (char c : key) {
        // A single pass keeps the two escapes apart: "a/b~c" becomes "a~1b~0c".
        if (c == '~') {
            token += "~0";
        } else if (c == '/') {
            token += "~1";
        } else {
            token += c;
        }
    }
    return JsonPath(std::make_shared<const Step>(Step{_last, std::move(token)}));
}

JsonPath JsonPath::Index(std::size_t index) const {
    return JsonPath(std::make_shared<const Step>(Step{_last, std::to_string(index)}));
}

std::string JsonPath::String() const {
    std::vector<const std::string*> tokens;
    // The chain runs from the last step to the first, so the tokens are joined in reverse.
    for (const Step* s = _last.get(); s; s = s->parent.get()) {
        tokens.push_back(&s->token);
    }
    std::string pointer;
    for (auto it = tokens.rbegin(); it != tokens.rend(); ++it) {
        pointer += '/';
        pointer += **it;
    }
    return pointer;
}

}  // namespace engine::assets
