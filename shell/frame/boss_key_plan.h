// What the boss key does to the program's top-level windows: the first press
// hides every visible one and remembers them; the next press shows exactly
// those again, so a window the user had closed stays closed.
#pragma once

#include <cstdint>
#include <vector>

namespace frame {

using WindowId = std::uintptr_t;

struct TopLevelWindow {
    WindowId id = 0;
    bool visible = false;
};

struct BossKeyStep {
    bool show = false;  // false: hide `windows`; true: show them
    std::vector<WindowId> windows;
};

class BossKeyPlan {
public:
    // `frameVisible` decides the direction; `windows` are the program's
    // top-level windows as they are now (a hidden one may have gone away).
    BossKeyStep Press(bool frameVisible, const std::vector<TopLevelWindow>& windows);

private:
    std::vector<WindowId> hidden_;
};

}  // namespace frame
