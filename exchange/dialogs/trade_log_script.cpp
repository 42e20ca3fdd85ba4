/*
 * Writes a stock's TRADELOG rows as a script of one DELETE and one INSERT per row, and reads such
 * a script back into statements that ApplyTradeLog carries out with bound values. The writer and
 * the parser share the two statement heads, and the parser demands exactly the spacing and
 * punctuation the writer emits. Any other layout, an unknown statement or an extra character fails
 * the whole script. Cursor holds the read position, and the free parse functions drive it one
 * token at a time.
 */
#include "exchange/dialogs/trade_log_script.h"

#include <cmath>
#include <limits>

#include "platform/c_numbers.h"

namespace opx {
namespace {

// The writer and the parser both use these heads, so a script written by hand must repeat them
// byte for byte.
constexpr char kDeleteHead[] = "DELETE FROM TRADELOG WHERE MARKET = ";
constexpr char kInsertHead[] = "INSERT INTO TRADELOG(MARKET, CODE, VRSN, DDATE, BS, PRICE, PROFIT) VALUES(";

// Doubles each quotation mark: O'Neil becomes 'O''Neil', which Cursor::Text reads back as O'Neil.
std::string Quoted(std::string_view text) {
    std::string out = "'";
    for (char c : text) {
        out += c;
        if (c == '\'') out += '\'';
    }
    return out + "'";
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Reads the script from left to right; every reader leaves the position
// unchanged on a mismatch only where it matters: a failed statement fails
// the whole script.
class Cursor {
public:
    explicit Cursor(std::string_view text) : text_(text) {}

    bool AtEnd() const { return pos_ >= text_.size(); }
    void SkipSpace() {
        while (!AtEnd() && (text_[pos_] == ' ' || text_[pos_] == '\t' || text_[pos_] == '\r' || text_[pos_] == '\n'))
            ++pos_;
    }
    // pos_ never passes the text's end, so substr cannot throw; near the end it yields a shorter
    // view that simply mismatches.
    bool Literal(std::string_view literal) {
        if (text_.substr(pos_, literal.size()) != literal) return false;
        pos_ += literal.size();
        return true;
    }
    bool PeekLiteral(std::string_view literal) const { return text_.substr(pos_, literal.size()) == literal; }

    // '...' with '' standing for one quotation mark.
    bool Text(std::string& out) {
        if (!Literal("'")) return false;
        out.clear();
        while (!AtEnd()) {
            char c = text_[pos_++];
            if (c != '\'') {
                out += c;
            } else if (!AtEnd() && text_[pos_] == '\'') {
                out += '\'';
                ++pos_;
            } else {
                return true;
            }
        }
        return false;
    }

    // A sign with no digits fails, and ParseStrictInt then refuses what it cannot take, so -12
    // passes while a bare + does not.
    bool Integer(std::int64_t& out) {
        std::size_t start = pos_;
        if (!AtEnd() && (text_[pos_] == '-' || text_[pos_] == '+')) ++pos_;
        std::size_t digits = pos_;
        while (!AtEnd() && IsDigit(text_[pos_])) ++pos_;
        if (pos_ == digits) return false;
        auto value = platform::ParseStrictInt(text_.substr(start, pos_ - start));
        if (!value) return false;
        out = *value;
        return true;
    }

    // An SQL numeric literal with an optional sign: 12, -0.5, .25, 1.5e-3.
    bool Number(double& out) {
        std::size_t start = pos_;
        if (!AtEnd() && (text_[pos_] == '-' || text_[pos_] == '+')) ++pos_;
        std::size_t mantissa = 0;
        while (!AtEnd() && IsDigit(text_[pos_])) ++pos_, ++mantissa;
        if (!AtEnd() && text_[pos_] == '.') {
            ++pos_;
            while (!AtEnd() && IsDigit(text_[pos_])) ++pos_, ++mantissa;
        }
        // mantissa counts digits on both sides of the point, so .25 passes while a lone point or
        // sign does not.
        if (mantissa == 0) return false;
        if (!AtEnd() && (text_[pos_] == 'e' || text_[pos_] == 'E')) {
            ++pos_;
            if (!AtEnd() && (text_[pos_] == '-' || text_[pos_] == '+')) ++pos_;
            std::size_t exponent = pos_;
            while (!AtEnd() && IsDigit(text_[pos_])) ++pos_;
            // An exponent mark needs at least one digit: 1.5e-3 passes, 1e fails.
            if (pos_ == exponent) return false;
        }
        auto value = platform::ParseStrictDouble(text_.substr(start, pos_ - start));
        if (!value || !std::isfinite(*value)) return false;
        out = *value;
        return true;
    }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

bool Version(Cursor& in, int& out) {
    std::int64_t value = 0;
    // VRSN is read as a 64-bit integer and must fit an int before it can be compared with the
    // record's version.
    if (!in.Integer(value) || value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return false;
    out = static_cast<int>(value);
    return true;
}

bool ParseDelete(Cursor& in, TradeLogStatement& s) {
    s.kind = TradeLogStatement::Delete;
    // Reads DELETE FROM TRADELOG WHERE MARKET = 'SS' AND CODE = '600000' AND VRSN = 1104; with no
    // blank allowed before the semicolon.
    return in.Literal(kDeleteHead) && in.Text(s.market) && in.Literal(" AND CODE = ") && in.Text(s.code) &&
           in.Literal(" AND VRSN = ") && Version(in, s.version) && in.Literal(";");
}

bool ParseInsert(Cursor& in, TradeLogStatement& s) {
    s.kind = TradeLogStatement::Insert;
    // Seven values come in the writer's order, each separated by a comma and exactly one space,
    // and the statement closes with );
    return in.Literal(kInsertHead) && in.Text(s.market) && in.Literal(", ") && in.Text(s.code) && in.Literal(", ") &&
           Version(in, s.version) && in.Literal(", ") && in.Integer(s.date) && in.Literal(", ") && in.Integer(s.bs) &&
           in.Literal(", ") && in.Number(s.price) && in.Literal(", ") && in.Number(s.profit) && in.Literal(");");
}

}  // namespace

std::string TradeLogScriptFromRows(std::string_view market, std::string_view code, int version,
                                   const std::vector<TradeRowText>& rows) {
    // No rows gives an empty script rather than a lone DELETE.
    if (rows.empty()) return {};
    const std::string m = Quoted(market);
    const std::string c = Quoted(code);
    const std::string v = std::to_string(version);
    std::string script = kDeleteHead + m + " AND CODE = " + c + " AND VRSN = " + v + ";";
    for (const TradeRowText& row : rows) {
        script += "\r\n";
        script += kInsertHead + m + ", " + c + ", " + v;
        // Every INSERT carries exactly four row values: missing columns become empty text, and any
        // beyond four are dropped.
        for (std::size_t i = 0; i < 4; ++i) script += ", " + (i < row.size() ? row[i] : std::string());
        script += ");";
    }
    return script;
}

std::string BuildTradeLogScript(const std::string& market, const std::string& code, int version) {
    auto rows =
        g_Database.QueryText("SELECT DDATE, BS, PRICE, PROFIT FROM TRADELOG WHERE MARKET = ? AND CODE = ? AND VRSN = ?",
                             {market, code, static_cast<std::int64_t>(version)});
    if (!rows) return {};
    std::vector<TradeRowText> texts;
    for (const TextRow& row : *rows) {
        TradeRowText text;
        // A NULL column is written as the word NULL.
        for (const auto& value : row) text.push_back(value.value_or("NULL"));
        texts.push_back(std::move(text));
    }
    return TradeLogScriptFromRows(market, code, version, texts);
}

std::optional<std::vector<TradeLogStatement>> ParseTradeLogScript(std::string_view script) {
    std::vector<TradeLogStatement> statements;
    Cursor in(script);
    // Blanks are skipped before each statement and after the last, so an empty or blank-only
    // script gives an empty list, not nullopt.
    for (in.SkipSpace(); !in.AtEnd(); in.SkipSpace()) {
        TradeLogStatement s;
        // Anything not starting with DELETE is tried as an INSERT and fails there if it is
        // neither.
        bool ok = in.PeekLiteral("DELETE") ? ParseDelete(in, s) : ParseInsert(in, s);
        if (!ok) return std::nullopt;
        statements.push_back(std::move(s));
    }
    return statements;
}

bool ApplyTradeLog(const std::vector<TradeLogStatement>& statements, const std::string& market, const std::string& code,
                   int version) {
    for (const TradeLogStatement& s : statements) {
        // Each statement must name the record's own market, code and version, so a file cannot
        // change another stock's trades.
        if (s.market != market || s.code != code || s.version != version) return false;
        const std::int64_t v = version;
        // Only parsed values are bound; the script text itself never reaches the database.
        bool ok =
            s.kind == TradeLogStatement::Delete
                ? g_Database.Run("DELETE FROM TRADELOG WHERE MARKET = ? AND CODE = ? AND VRSN = ?", {market, code, v})
                : g_Database.Run(
                      "INSERT INTO TRADELOG (MARKET, CODE, VRSN, DDATE, BS, PRICE, PROFIT) "
                      "VALUES (?, ?, ?, ?, ?, ?, ?)",
                      {market, code, v, s.date, s.bs, s.price, s.profit});
        if (!ok) return false;
    }
    return true;
}

}  // namespace opx
