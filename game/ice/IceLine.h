#pragma once

#include <vector>

#include "engine/assets/Reflect.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace FloeRunner {

class IceTriangle;

/// One row of the ice field: the plates that the ice master lays across the track together and
/// takes back together when the row's turn in the ring comes again.
class IceLine : public engine::core::Component {
public:
    /// Makes every plate of the row whole and puts it back in place, in list order; a plate that
    /// has not both woken and started is left as it is.
    void ResetIceParts();

    /// The row's plates.
    const std::vector<engine::core::Ref<IceTriangle>>& IceParts() const { return _iceParts; }

    /// Declares `_iceParts`.
    static void Reflect(engine::assets::TypeBuilder<IceLine>& type);

private:
    std::vector<engine::core::Ref<IceTriangle>> _iceParts;
};

}  // namespace FloeRunner
