// The helper library: its file name, the two texts shown when it cannot be
// used (they name the file this program loads), and the page fetch through
// its GetHtml3.
#pragma once

#include <string>

namespace fetch {

inline constexpr char kHelperLibraryFile[] = "libquessa.so";
inline constexpr char kHelperFunctionName[] = "GetHtml3";
inline constexpr char kHelperMissingText[] = "程序找不到动态链接库libquessa.so！";
inline constexpr char kHelperFunctionMissingText[] = "动态链接库libquessa.so中找不到相应函数！";

// The page buffer of one fetch: 2 MiB, zero-filled on every call.
inline constexpr int kPageBufferSize = 2 * 1024 * 1024;

// Loads libquessa.so from the program's own directory by absolute path and
// resolves GetHtml3; shows the matching text and answers false on failure.
// Start-up calls it once, before any worker runs.
bool LoadHelperLibrary();
// Unloads the library; only after every worker has ended.
void FreeHelperLibrary();
// The page text up to its first NUL; empty for any status but 200 or when the
// library is not loaded. Any thread may call it.
std::string FetchPage(const std::string& url);

}  // namespace fetch
