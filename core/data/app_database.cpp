// data::OpenDatabase: picks the database file in the working
// directory, opens it into g_Database and brings the schema up to date.
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "core/data/database.h"
#include "core/data/program_data.h"
#include "platform/c_numbers.h"
#include "platform/text_encoding.h"
#include "platform/user_message.h"

namespace data {

namespace {

constexpr char kPreferredFile[] = "tarnwick.db3";
constexpr char kDefaultFile[] = "thedb.db3";

// Run in this order on every open; each may fail alone (a table or column
// that exists already, an upgrade that does not apply).
//
// The version moves use OR IGNORE: a stock that already has a row at the
// target version keeps only its own old row where it was, instead of the
// whole step failing and leaving every other stock's strategy behind.
// Trade logs move per stock, and only for a stock without a log at the
// target version, so two logs never merge into one.
const char* const kSchemaStatements[] = {
    "CREATE TABLE DAILY ("
    "MARKET varchar(16) NOT NULL, CODE varchar(16) NOT NULL, DDATE int(11) NOT NULL, "
    "DOPEN float NOT NULL, DHIGH float NOT NULL, DLOW float NOT NULL, DCLOSE float NOT NULL, "
    "VOLUME float default NULL, "
    "PRIMARY KEY (MARKET, CODE, DDATE))",

    "CREATE TABLE SECRET ("
    "MARKET varchar(16) NOT NULL, CODE varchar(16) NOT NULL, VRSN int(11) NULL, "
    "NUMS int NULL, LENG int NULL, GENE BLOB NULL, CRPT varchar(1024) NULL, "
    "UDAY int NULL, INDI varchar(16) NULL, DBGN int NULL, DEND int NULL, "
    "PRIMARY KEY (MARKET, CODE, VRSN))",

    "ALTER TABLE SECRET ADD DBGN int NULL;",
    "ALTER TABLE SECRET ADD DEND int NULL;",
    "UPDATE OR IGNORE SECRET SET VRSN = 1103 WHERE VRSN = 1102;",
    "UPDATE OR IGNORE SECRET SET VRSN = 1104 WHERE VRSN = 1103;",
    "UPDATE OR IGNORE SECRET SET VRSN = 1105 WHERE VRSN = 1104;",
    "UPDATE OR IGNORE SECRET SET VRSN = 1106 WHERE VRSN = 1105;",

    "CREATE TABLE TRADELOG ("
    "MARKET varchar(16) NOT NULL, CODE varchar(16) NOT NULL, VRSN int(11) NOT NULL, "
    "DDATE int(11) NOT NULL, BS int(11) NOT NULL, PRICE float NOT NULL, PROFIT float NOT NULL, "
    "PRIMARY KEY (MARKET, CODE, VRSN, DDATE))",

    "UPDATE OR IGNORE TRADELOG SET VRSN = 1106 WHERE VRSN = 1105 AND NOT EXISTS ("
    "SELECT 1 FROM TRADELOG AS T WHERE T.MARKET = TRADELOG.MARKET AND T.CODE = TRADELOG.CODE "
    "AND T.VRSN = 1106);",

    "CREATE TABLE APPSET ("
    "ITEM varchar(64) NOT NULL, SETS varchar(512) NOT NULL, CMMT varchar(512) NULL, "
    "PRIMARY KEY (ITEM))",

    "CREATE TABLE STOCKCODE ("
    "DDATE int(11) NULL, MARKET varchar(16) NOT NULL, CODE varchar(16) NOT NULL, "
    "ABBR varchar(16) NOT NULL, PINYIN varchar(16) NOT NULL, PTYPE int NOT NULL, "
    "PRIMARY KEY (DDATE, MARKET, CODE))",

    "CREATE TABLE DIVIDEND ("
    "MARKET varchar(16) NOT NULL, CODE varchar(16) NOT NULL, DDATE int(11) NOT NULL, "
    "SONGGU float NOT NULL, ZHUANZHENG float NOT NULL, PAIXI float NOT NULL, "
    "PEIGU float NOT NULL, PPEIGU float NOT NULL, "
    "PRIMARY KEY (MARKET, CODE, DDATE))",

    "CREATE TABLE HOST ("
    "ADDR varchar(256) NOT NULL, NETT int(11) NOT NULL, CMNT varchar(256) DEFAULT NULL, "
    "PRIMARY KEY (ADDR))",
};

// Older database files hold GBK texts; this program writes UTF-8. The mark
// in PRAGMA user_version says a file's texts have been converted.
constexpr int kUtf8TextsMark = 1;

struct TextColumn {
    const char* table;
    const char* column;
};
const TextColumn kLegacyTextColumns[] = {
    {"STOCKCODE", "ABBR"}, {"STOCKCODE", "PINYIN"}, {"SECRET", "CRPT"}, {"SECRET", "INDI"},
    {"HOST", "CMNT"},      {"APPSET", "SETS"},      {"APPSET", "CMMT"},
};

int UserVersion(Database& db) {
    auto rows = db.QueryText("PRAGMA user_version");
    if (!rows || rows->empty() || rows->front().empty() || !rows->front()[0]) return -1;
    return platform::TextToInt(*rows->front()[0]);
}

// Rewrites every text value that is not valid UTF-8 as UTF-8, read as GBK.
// A value that is not GBK either stays as it is. One transaction, so the
// mark is set only together with the converted values.
void ConvertLegacyTexts(Database& db) {
    TransactionGuard tx(db);
    if (!tx.Begun() || UserVersion(db) != 0) return;
    for (const auto& tc : kLegacyTextColumns) {
        const std::string table = tc.table;
        const std::string column = tc.column;
        std::vector<std::pair<std::int64_t, std::string>> converted;
        {
            Statement read(db, "SELECT rowid, " + column + " FROM " + table + " WHERE typeof(" + column + ") = 'text'");
            while (read.Step()) {
                const auto text = read.Text(1);
                if (!text || platform::IsValidUtf8(*text)) continue;
                if (auto utf8 = platform::GbkToUtf8(*text)) converted.emplace_back(read.Int64(0), std::move(*utf8));
            }
        }
        Statement write(db, "UPDATE OR IGNORE " + table + " SET " + column + " = ? WHERE rowid = ?");
        for (auto& [rowid, text] : converted) {
            write.Bind(1, std::move(text)).Bind(2, rowid);
            write.Run();
            write.Reset();
        }
    }
    if (!db.Exec("PRAGMA user_version = " + std::to_string(kUtf8TextsMark))) return;  // rolls back
    tx.Commit();
}

bool FileReadable(const char* name) {
    std::FILE* file = std::fopen(name, "rb");
    if (file == nullptr) return false;
    std::fclose(file);
    return true;
}

}  // namespace

bool OpenDatabase() {
    const char* name = FileReadable(kPreferredFile) ? kPreferredFile : kDefaultFile;
    if (!g_Database.Open(name) && !g_Database.Open(kDefaultFile)) {
        g_Database.Close();
        platform::ShowMessage("无法打开或创建本地配置信息数据库！", platform::MessageButtons::Ok,
                              platform::MessageIcon::Warning);
        return false;
    }
    // A write-ahead log with normal syncing: a synchronisation commits once per
    // answer, and a full disk sync at every commit would double its time. A
    // power cut may lose the last commits, never the file's consistency.
    g_Database.Exec("PRAGMA journal_mode = WAL");
    g_Database.Exec("PRAGMA synchronous = NORMAL");
    for (const char* sql : kSchemaStatements) g_Database.Exec(sql);
    ConvertLegacyTexts(g_Database);
    return true;
}

}  // namespace data
