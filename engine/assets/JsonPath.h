#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace engine::assets {

/// The place of a value in a JSON document, as a JSON pointer ("/children/3/components/0").
/// Paths made from one another share their common front, so that keeping the place of every
/// value of a document costs memory in proportion to the document, however deep it is; the
/// pointer text is only made when it is asked for (an error message).
class JsonPath {
public:
    /// The whole document (pointer "").
    JsonPath() = default;

    /// The member `key` of the object at this path.
    JsonPath Key(std::string_view key) const;
    /// The element `index` of the array at this path.
    JsonPath Index(std::size_t index) const;
    /// The JSON pointer, with '~' and '/' in keys escaped as "~0" and "~1".
    std::string String() const;

private:
    struct Step {
        std::shared_ptr<const Step> parent;
        std::string token;  // escaped
    };
    explicit JsonPath(std::shared_ptr<const Step> last) : _last(std::move(last)) {}

    std::shared_ptr<const Step> _last;
};

}  // namespace engine::assets
