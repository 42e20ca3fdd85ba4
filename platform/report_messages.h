// Message numbers of every worker's reports (all above WM_USER, 1024).
#pragma once

namespace platform {

// The evolution worker: after every generation, and once at the end.
inline constexpr unsigned WM_EVOLUTION_PROGRESS = 2025;
inline constexpr unsigned WM_EVOLUTION_DONE = 2026;

// The server workers, the clean, import and pool workers.
inline constexpr unsigned WM_DATASYNC_REPORT = 2027;
inline constexpr unsigned WM_SERVERCHECK_REPORT = 2028;
inline constexpr unsigned WM_CODESYNC_REPORT = 2029;
inline constexpr unsigned WM_CLEAN_PROGRESS = 3025;
inline constexpr unsigned WM_IMPORT_PROGRESS = 3026;
inline constexpr unsigned WM_POOL_LOADED = 3035;
inline constexpr unsigned WM_POOL_ADDED = 3036;

// The feedback mail worker.
inline constexpr unsigned WM_FEEDBACK_RESULT = 2035;

}  // namespace platform
