/*
 * Turns one boss-key press into the list of windows to hide or show. hidden_ holds every id hidden
 * since the last show press.
 */
#include "shell/frame/boss_key_plan.h"

#include <algorithm>

namespace frame {

BossKeyStep BossKeyPlan::Press(bool frameVisible, const std::vector<TopLevelWindow>& windows) {
    BossKeyStep step;
    if (frameVisible) {
        for (const TopLevelWindow& w : windows) {
            if (w.visible) step.windows.push_back(w.id);
        }
        // Windows hidden by an earlier press that was never undone stay remembered.
        for (WindowId id : step.windows) {
            // Each id is remembered once, so a show press lists each window only once.
            if (std::find(hidden_.begin(), hidden_.end(), id) == hidden_.end()) hidden_.push_back(id);
        }
        return step;
    }
    step.show = true;
    for (WindowId id : hidden_) {
        const bool stillThere =
            std::any_of(windows.begin(), windows.end(), [id](const TopLevelWindow& w) { return w.id == id; });
        // Remembered ids whose window no longer exists are dropped. For example, if A and B were
        // hidden and B was then closed, only A is shown again.
        if (stillThere) step.windows.push_back(id);
    }
    // After a show press, nothing is remembered until the next hide press.
    hidden_.clear();
    return step;
}

}  // namespace frame
