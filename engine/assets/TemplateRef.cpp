/*
 * Keeps the template after the first successful load; after a failure each Get asks again.
 */
#include "engine/assets/TemplateRef.h"

#include "engine/assets/Resources.h"

namespace engine::assets {

const Template* TemplateRef::Get() const {
    if (!_template && !_path.empty()) {
        _template = Resources::Load(_path);
    }
    return _template;
}

}  // namespace engine::assets
