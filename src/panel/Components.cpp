/*
 * Sorts the component Ids by drawing position on the first call and returns that same array
 * afterwards. Positions are distinct, so std::sort's lack of stability cannot matter.
 */
#include "panel/Components.h"

#include <algorithm>

namespace quibbler {

const std::array<Id, kComponentCount>& drawingOrder()
{
    static const std::array<Id, kComponentCount> order = [] {
        std::array<Id, kComponentCount> ids{};
        for (int i = 0; i < kComponentCount; ++i)
            ids[static_cast<std::size_t>(i)] = idAt(i);
        std::sort(ids.begin(), ids.end(),
                  [](Id a, Id b) { return info(a).drawPosition < info(b).drawPosition; });
        return ids;
    }();
    return order;
}

} // namespace quibbler
