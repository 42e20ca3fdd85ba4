// The update server's md5 list: one line per file, 32 hexadecimal digits,
// one separator character, the path relative to the program directory
// ('\' or '/' separators) and CR LF.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace updater {

// MD5 as 32 lower-case hexadecimal digits -> text, ordered by the MD5.
using Md5Map = std::map<std::string, std::string>;

// The list's address up to and including its last '/'.
std::string BaseUrlOf(std::string_view list_url);

// The address of a listed file: the base address and the path's bytes as
// listed, except those no address may hold (controls, space, DEL), which are
// percent-encoded so a name with a space can still be fetched.
std::string FileUrl(std::string_view base_url, std::string_view listed_path);

// A path from the list is used only when it is a plain relative path made of
// names: not empty, not absolute, no drive prefix, no empty, "." or ".."
// component and no control character. Expects '/' separators.
bool IsSafeRelativePath(std::string_view path);

// MD5 -> relative path (UTF-8, '/' separators) for every well-formed line;
// the first line with a given MD5 wins. Short lines, lines whose digest is
// not hexadecimal, unsafe paths, paths that are not GBK and a last line
// without LF are skipped.
Md5Map ParseMd5List(std::string_view gbk_text);

}  // namespace updater
