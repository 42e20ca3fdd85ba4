// Reading a chart scene in tests: the items of one kind, in drawing order.
#pragma once

#include <vector>

#include "core/wizard/chart_scene.h"

namespace wizardtest {

inline std::vector<wizard::SceneItem> ItemsOf(const wizard::ChartScene& scene, wizard::ItemKind kind) {
    std::vector<wizard::SceneItem> out;
    for (const auto& item : scene.items)
        if (item.kind == kind) out.push_back(item);
    return out;
}

}  // namespace wizardtest
