// The strategy file (".opx"): GBK text declaring gb2312, every line ended by
// CR LF but the last, "</root>". The writer produces it byte for byte; the
// reader takes any well-formed file of that shape.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/dialogs/strategy_record.h"

namespace opx {

// File lines 1 and 2, each with its CR LF.
std::string FileHead();
// The last line, with no line end.
inline constexpr char kFileTail[] = "</root>";

// The 13 record lines of one strategy in GBK: market, code and name
// escaped for XML, the report's GBK bytes and the trade-log script's bytes
// in Base64. nullopt when a text has no GBK form.
std::optional<std::string> RecordLines(const StrategyRecord& record, std::string_view tradeLogScript);

// A whole file of the given records with their scripts (tests, benchmark).
std::optional<std::string> FileText(const std::vector<StrategyRecord>& records,
                                    const std::vector<std::string>& tradeLogScripts);

// The XML form of a text: & < > " ' as entities.
std::string EscapeXml(std::string_view text);

// The gene letters in a stored report, found on its GBK bytes: the bytes
// between the first two consecutive "◎" marks that enclose exactly length
// bytes, then two more runs of length bytes that start length + 6 and
// 2 x (length + 6) bytes after it, cut at the end of the text. nullopt
// when no mark pair encloses length bytes or length is not positive.
std::optional<std::string> FindGeneLetters(std::string_view gbkReport, int length);

// The extension rule of both file dialogs: ".opx" is appended unless the
// file name's part from its last "." on, lower-cased, is ".opx". A dot in a
// folder name does not count.
std::string WithOpxExtension(const std::string& path);

// Strategy files longer than this are refused before they are read.
inline constexpr std::uintmax_t kMaxFileBytes = std::uintmax_t{64} << 20;

enum class ReadFailure { None, NotAStrategyFile, TooLarge };

// Every record of a file, in file order, each field read with the XML
// layer's getters (a missing one is 0 or empty); report and tradelog stay
// Base64. nullopt when the file does not open, is not well-formed or is
// longer than kMaxFileBytes; failure, when given, says which.
std::optional<std::vector<StrategyRecord>> ReadFile(const std::string& path, ReadFailure* failure = nullptr);

}  // namespace opx
