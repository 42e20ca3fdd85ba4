// The helper library's file name and the two texts shown when it cannot be
// used. The loading itself is CTarnwickApp::LoadHelperLibrary.
#pragma once

namespace fetch {

inline constexpr char kHelperLibraryFile[] = "libquessa.so";
inline constexpr char kHelperFunctionName[] = "GetHtml3";
inline constexpr char kHelperMissingText[] = "程序找不到动态链接库quessa.dll！";
inline constexpr char kHelperFunctionMissingText[] = "动态链接库quessa.dll中找不到相应函数！";

// The page buffer of one fetch: 2 MiB, zero-filled on every call.
inline constexpr int kPageBufferSize = 2 * 1024 * 1024;

}  // namespace fetch
