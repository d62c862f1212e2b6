#include "panel/Components.h"

#include <algorithm>

namespace quibbler {

std::optional<Id> componentByName(std::string_view name)
{
    for (int i = 0; i < kComponentCount; ++i)
        if (kComponents[static_cast<std::size_t>(i)].name == name)
            return idAt(i);
    return std::nullopt;
}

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
