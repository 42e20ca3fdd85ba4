/*
 * Writes and reads strategy files. The writer builds each record's lines from small field helpers:
 * text is escaped, converted from UTF-8 to GBK and indented by four spaces. FileText then frames
 * these lines between FileHead and kFileTail. FindGeneLetters works on the GBK bytes of a stored
 * report and finds its marks through MarkOffsets, which respects character boundaries. ReadFile
 * checks the file size first, then hands the file to the XML layer and copies each record node's
 * children into a StrategyRecord.
 */
#include "exchange/dialogs/opx_format.h"

#include <cctype>
#include <filesystem>

#include "exchange/xml/xml_document.h"
#include "platform/base64.h"
#include "platform/c_numbers.h"
#include "platform/text_encoding.h"

namespace opx {
namespace {

constexpr char kLineEnd[] = "\r\n";
constexpr std::string_view kMark = "\xA1\xF2";  // "◎" in GBK

// The text is escaped before it is converted, and the entities are plain ASCII, which GBK shares.
// A text with no GBK form gives nullopt, and RecordLines then fails.
std::optional<std::string> GbkField(const char* tag, std::string_view utf8) {
    auto gbk = platform::Utf8ToGbk(EscapeXml(utf8));
    if (!gbk) return std::nullopt;
    return std::string("    <") + tag + ">" + *gbk + "</" + tag + ">" + kLineEnd;
}

// The value is written in decimal by the C-style formatter. For example, version 3 gives "
// <version>3</version>" followed by CR LF.
std::string IntField(const char* tag, int value) { return platform::CFormat("    <%s>%d</%s>\r\n", tag, value, tag); }

// Copies the text unchanged, with no escape or conversion. Callers pass Base64 text or letters
// they have already escaped.
std::string TextField(const char* tag, std::string_view ascii) {
    return std::string("    <") + tag + ">" + std::string(ascii) + "</" + tag + ">" + kLineEnd;
}

// Offsets of the "◎" marks, walking whole GBK characters so that a trail
// byte and the next lead byte are never taken for a mark.
std::vector<std::size_t> MarkOffsets(std::string_view gbk) {
    std::vector<std::size_t> marks;
    for (std::size_t i = 0; i < gbk.size();) {
        const auto lead = static_cast<unsigned char>(gbk[i]);
        // A byte in 0x81..0xFE that has a byte after it starts a two-byte character. That pair is
        // compared to the mark and skipped as a unit. A lead byte in the last position is stepped
        // over alone.
        if (lead >= 0x81 && lead <= 0xFE && i + 1 < gbk.size()) {
            if (gbk.substr(i, 2) == kMark) marks.push_back(i);
            i += 2;
        } else {
            ++i;
        }
    }
    return marks;
}

}  // namespace

std::string FileHead() {
    return std::string("<?xml version=\"1.0\" encoding=\"gb2312\"?>") + kLineEnd + "<root>" + kLineEnd;
}

// Replaces one byte at a time. No UTF-8 multibyte byte (all 0x80 or above) and no GBK trail byte
// (0x40 or above) can equal one of the five characters, so multibyte text passes through intact.
// The reserve covers only the unescaped length.
std::string EscapeXml(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&apos;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// All five conversions run before any line is built, so a record either yields all 13 lines or
// nothing at all. The report and the script are converted to GBK and then Base64-encoded, so they
// need no XML escaping.
std::optional<std::string> RecordLines(const StrategyRecord& record, std::string_view tradeLogScript) {
    auto market = GbkField("market", record.market);
    auto code = GbkField("code", record.code);
    auto name = GbkField("name", record.name);
    auto report = platform::Utf8ToGbk(record.report);
    auto script = platform::Utf8ToGbk(tradeLogScript);
    if (!market || !code || !name || !report || !script) return std::nullopt;
    std::string lines = std::string("  <record>") + kLineEnd;
    lines += IntField("version", record.version);
    lines += *market;
    lines += *code;
    lines += *name;
    lines += IntField("dbegin", record.dbegin);
    lines += IntField("dend", record.dend);
    lines += IntField("nums", record.nums);
    lines += IntField("length", record.length);
    // The letters are ASCII when they came from a stored report; escaped all the same.
    lines += TextField("op", EscapeXml(record.op));
    lines += TextField("report", platform::Base64Encode(*report));
    lines += TextField("tradelog", platform::Base64Encode(*script));
    lines += std::string("  </record>") + kLineEnd;
    return lines;
}

// A record with no script in tradeLogScripts at its index is written with an empty script. The
// first record that fails turns the whole text into nullopt.
std::optional<std::string> FileText(const std::vector<StrategyRecord>& records,
                                    const std::vector<std::string>& tradeLogScripts) {
    std::string text = FileHead();
    for (std::size_t i = 0; i < records.size(); ++i) {
        auto lines = RecordLines(records[i], i < tradeLogScripts.size() ? tradeLogScripts[i] : std::string());
        if (!lines) return std::nullopt;
        text += *lines;
    }
    return text + kFileTail;
}

// Worked example: length 4, marks at offsets 10 and 16. Then first = 12 and the gap 16 - 12 is 4,
// so the pair matches. The letters are read at 12, 22 and 32, four bytes each. A run that starts
// at or past the end is skipped, and substr clips a run that overruns the end.
std::optional<std::string> FindGeneLetters(std::string_view gbkReport, int length) {
    if (length <= 0) return std::nullopt;
    const auto leng = static_cast<std::size_t>(length);
    const std::vector<std::size_t> marks = MarkOffsets(gbkReport);
    for (std::size_t m = 0; m + 1 < marks.size(); ++m) {
        const std::size_t first = marks[m] + kMark.size();
        // Marks lie at least two bytes apart, so marks[m + 1] is never less than first and the
        // subtraction cannot wrap. Only consecutive marks are paired, and the first pair with the
        // right gap wins.
        if (marks[m + 1] - first != leng) continue;
        std::string op;
        for (std::size_t gene = 0; gene < 3; ++gene) {
            const std::size_t start = first + gene * (leng + 6);
            if (start < gbkReport.size()) op += gbkReport.substr(start, leng);
        }
        return op;
    }
    return std::nullopt;
}

// For example, "out.OPX" is returned as it is, and "out.txt" becomes "out.txt.opx". For
// "C:\d.opx\f" the suffix ".opx\f" does not match, so ".opx" is appended.
std::string WithOpxExtension(const std::string& path) {
    const std::size_t dot = path.rfind('.');
    if (dot != std::string::npos) {
        std::string suffix = path.substr(dot);
        for (char& c : suffix) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (suffix == ".opx") return path;
    }
    return path + ".opx";
}

std::optional<std::vector<StrategyRecord>> ReadFile(const std::string& path, ReadFailure* failure) {
    auto fail = [failure](ReadFailure why) {
        if (failure != nullptr) *failure = why;
        return std::nullopt;
    };
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    // When the size cannot be read, ec is set and the file is not refused here; it goes on to
    // Open.
    if (!ec && size > kMaxFileBytes) return fail(ReadFailure::TooLarge);
    CXmlDocument document;
    if (!document.Open(path, kMaxFileBytes)) return fail(ReadFailure::NotAStrategyFile);
    // failure becomes None only after the document opened. The list can still be empty when the
    // file has no record node.
    if (failure != nullptr) *failure = ReadFailure::None;
    std::vector<StrategyRecord> records;
    auto nodes = document.SelectNodes("//record");
    for (int i = 0; i < nodes->GetCount(); ++i) {
        auto node = nodes->GetItem(i);
        // Each field is read by its tag from this record's node.
        auto number = [&node](const char* tag) { return node->GetChild(tag, true)->GetValueInt(0); };
        auto text = [&node](const char* tag) { return node->GetChild(tag, true)->GetValue(); };
        StrategyRecord record;
        record.version = number("version");
        record.market = text("market");
        record.code = text("code");
        record.name = text("name");
        record.dbegin = number("dbegin");
        record.dend = number("dend");
        record.nums = number("nums");
        record.length = number("length");
        record.op = text("op");
        record.report = text("report");
        record.tradelog = text("tradelog");
        records.push_back(std::move(record));
    }
    return records;
}

}  // namespace opx
