// Message numbers of the exchange workers' reports (all above WM_USER, 1024).
#pragma once

namespace exchange {

inline constexpr unsigned WM_DATASYNC_REPORT = 2027;
inline constexpr unsigned WM_SERVERCHECK_REPORT = 2028;
inline constexpr unsigned WM_CODESYNC_REPORT = 2029;
inline constexpr unsigned WM_CLEAN_PROGRESS = 3025;
inline constexpr unsigned WM_IMPORT_PROGRESS = 3026;
inline constexpr unsigned WM_POOL_LOADED = 3035;
inline constexpr unsigned WM_POOL_ADDED = 3036;

}  // namespace exchange
