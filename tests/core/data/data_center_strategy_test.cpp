/*
 * Checks reading the stored strategy row of the loaded stock into the hub's strategy context. It
 * also checks the texts built from that context (gene letters, engine version, last-day signal
 * word) and the defaults and two resets of StrategyContext. A read first empties the genes, shape,
 * report, trades, progress, version numbers and signals. A well-formed row then fills the genes,
 * shape and report, while any malformed row fails with one fixed message and leaves everything
 * empty.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/data/gene_codec.h"
#include "core/data/program_data.h"
#include "platform/report_channel.h"
#include "tests/core/data/data_center_fixture.h"

using testsupport::AddSecret;
using testsupport::SecretRow;

namespace {

// The exact text that a malformed row must show, once.
constexpr char kReadFailure[] = "数据库读取异常，策略报告无法提取！";

// Three genes of 23 symbols cycling through every valid symbol.
std::vector<std::int16_t> SampleGenes() {
    // Values i % 24 - 2 run from -2 to 21, 24 symbols in all; 69 of them make three genes of 23.
    std::vector<std::int16_t> genes;
    for (int i = 0; i < 69; ++i) genes.push_back(static_cast<std::int16_t>(i % 24 - 2));
    return genes;
}

}  // namespace

class StoredStrategyTest : public DataCenterTest {
protected:
    // Every strategy test starts with 600000.SS loaded, even without bars, so LoadStrategy has a
    // stock whose row it can look up.
    void SetUp() override {
        DataCenterTest::SetUp();
        ASSERT_TRUE(hub.LoadStock("600000", "SS"));
    }
    // A row for the loaded stock at the running version number, with its four optional columns
    // left empty.
    SecretRow Row() const { return {"SS", "600000", data::GetVersionNumber(), {}, {}, {}, {}}; }
    // Leftovers that every read must empty first.
    void Dirty() {
        auto& c = hub.Context();
        c.trades.push_back({20240102, 'B', 10, 0, 1});
        c.progress.push_back(0.5f);
        c.versionNumbers = {1, 1, 0, 6};
        c.genes = {1, 2, 3};
        c.geneCount = 1;
        c.geneLength = 3;
        c.storedReport = "old";
        hub.SetSignals({0, 1});
    }
    void ExpectEmptied() {
        const auto& c = hub.Context();
        EXPECT_TRUE(c.trades.empty());
        EXPECT_TRUE(c.progress.empty());
        EXPECT_TRUE(c.versionNumbers.empty());
        EXPECT_TRUE(c.genes.empty());
        EXPECT_TRUE(c.storedReport.empty());
        EXPECT_EQ(c.geneCount, 0);
        EXPECT_EQ(c.geneLength, 0);
        EXPECT_TRUE(hub.Signals().empty());
    }
};

TEST_F(StoredStrategyTest, ReadsAWellFormedRule) {
    auto row = Row();
    row.nums = 3;
    row.leng = 23;
    row.gene = EncodeGenes(SampleGenes());
    // 69 symbols at two bytes each.
    ASSERT_EQ(row.gene->size(), 138u);
    row.report = "报告\r\n\r\n\r\n引擎版本";
    AddSecret(row);
    Dirty();

    ASSERT_TRUE(hub.LoadStrategy());
    const auto& c = hub.Context();
    EXPECT_EQ(c.genes, SampleGenes());
    EXPECT_EQ(c.geneCount, 3);
    EXPECT_EQ(c.geneLength, 23);
    EXPECT_EQ(c.storedReport, "报告\r\n\r\n\r\n引擎版本");
    EXPECT_TRUE(c.trades.empty());
    EXPECT_TRUE(c.versionNumbers.empty());
    EXPECT_TRUE(hub.Signals().empty());
    EXPECT_TRUE(messages.ShownTexts().empty());
}

TEST_F(StoredStrategyTest, OddTrailingByteIsIgnored) {
    auto row = Row();
    row.nums = 3;
    row.leng = 23;
    row.gene = EncodeGenes(SampleGenes());
    row.gene->push_back(0x7F);  // 139 bytes
    AddSecret(row);
    // The odd byte is dropped, so the 69 decoded symbols still fit 3 x 23.
    ASSERT_TRUE(hub.LoadStrategy());
    EXPECT_EQ(hub.Context().genes, SampleGenes());
}

TEST_F(StoredStrategyTest, MalformedRulesFailWithTheMessageAndLeaveItEmpty) {
    Blob sixtyEight = EncodeGenes(SampleGenes());
    // 136 bytes hold 68 symbols, one short of 3 x 23.
    sixtyEight.resize(136);
    // Byte 10 is the low byte of symbol index 5, whose value is 3 with a high byte of 0, so after
    // the write that symbol reads 22.
    Blob badSymbol = EncodeGenes(SampleGenes());
    badSymbol[10] = 22;  // symbol 22 is past state u
    struct Case {
        const char* name;
        std::optional<long long> nums, leng;
        std::optional<Blob> gene;
    };
    // Each of these must be refused. The negative pair has the right product. 65536 x 65536 is
    // 2^32, which wraps to 0 in 32 bits like the empty blob's count. 2^32 + 3 truncates to 3. A
    // shape or genes alone, and a zero side, must also fail.
    const Case cases[] = {
        // name                          NUMS        LENG       GENE
        {"136 bytes for 3 x 23", 3, 23, sixtyEight},
        {"negative pair with the product", -3, -23, EncodeGenes(SampleGenes())},
        {"product overflowing 32 bits", 65536, 65536, Blob{}},
        {"product wrapping to the count", 4294967296LL + 3, 23, EncodeGenes(SampleGenes())},
        {"shape without genes", 3, 23, std::nullopt},
        {"genes without shape", std::nullopt, std::nullopt, EncodeGenes(SampleGenes())},
        {"one side zero", 0, 23, Blob{}},
        {"symbol out of range", 3, 23, badSymbol},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the previous case's row, so each read sees only this one.
        ASSERT_TRUE(g_Database.Exec("DELETE FROM SECRET"));
        auto row = Row();
        row.nums = c.nums;
        row.leng = c.leng;
        row.gene = c.gene;
        row.report = "report";
        AddSecret(row);
        Dirty();
        // The leftovers and the message log are reset per case, so the checks see only this read.
        messages.Clear();

        EXPECT_FALSE(hub.LoadStrategy());
        EXPECT_EQ(messages.ShownTexts(), std::vector<std::string>{kReadFailure});
        ExpectEmptied();
    }
}

TEST_F(StoredStrategyTest, FavouriteWithoutStrategyLoadsEmptyWithoutMessage) {
    // A matching row whose optional columns are all NULL counts as a favourite without a strategy:
    // the read succeeds and fills nothing.
    AddSecret(Row());
    Dirty();
    EXPECT_TRUE(hub.LoadStrategy());
    ExpectEmptied();
    EXPECT_TRUE(messages.ShownTexts().empty());
}

TEST_F(StoredStrategyTest, MissingRowFailsWithoutMessage) {
    // Rows that differ from the loaded stock only in version or only in code do not match, so no
    // row is found.
    auto otherVersion = Row();
    otherVersion.version = 1105;
    AddSecret(otherVersion);
    auto otherStock = Row();
    otherStock.code = "600001";
    AddSecret(otherStock);
    Dirty();

    EXPECT_FALSE(hub.LoadStrategy());
    ExpectEmptied();
    EXPECT_TRUE(messages.ShownTexts().empty());
}

TEST_F(DataCenterTest, GeneTextWritesEveryGeneBetweenMarkers) {
    auto& c = hub.Context();
    EXPECT_EQ(hub.GetGeneText(), "");
    // Two genes of three. 0, -1, -2 read "ABC" and 1, 21, 3 read "auc", each between ◎ markers
    // after the header.
    c.genes = {0, -1, -2, 1, 21, 3};
    c.geneCount = 2;
    c.geneLength = 3;
    EXPECT_EQ(hub.GetGeneText(), "\r\n操盘密码\r\n◎ABC◎\r\n◎auc◎");
    c.genes.push_back(22);  // not a symbol: no text form
    EXPECT_EQ(hub.GetGeneText(), "");
}

TEST_F(DataCenterTest, EngineVersionTextNeedsFourNumbers) {
    testsupport::AddDailyBars("SS", "600000", "20240102 10 10 10 10 1000");
    ASSERT_TRUE(hub.LoadStock("600000", "SS"));
    // There are no version numbers yet after the load, so the text is empty; three numbers are
    // still too few.
    EXPECT_EQ(hub.GetEngineVersionText(), "");
    hub.Context().versionNumbers = {1, 1, 0};
    EXPECT_EQ(hub.GetEngineVersionText(), "");
    // With four numbers, the text joins the app name and the numbers with ≡, and ends with the
    // market then the code of the loaded stock.
    hub.Context().versionNumbers = {1, 1, 0, 6};
    EXPECT_EQ(hub.GetEngineVersionText(), "引擎版本\r\n◎Velmora≡1≡1≡0≡6◎\r\n\r\n生成对象\r\nSS600000");
}

TEST_F(DataCenterTest, SignalWordOfTheLastDay) {
    testsupport::AddDailyBars("SS", "600000", "20240102 10 10 10 10 1\n20240103 10 10 10 10 1\n");
    ASSERT_TRUE(hub.LoadStock("600000", "SS"));
    struct Case {
        std::vector<int> signals;
        const char* word;
    };
    // The word depends on the last two signals and needs exactly one signal per date (two here).
    // {2, 1} gives the same word as {1, 0}, and {0, -1} the same as {0, 1}.
    const Case cases[] = {
        // signals   word
        {{0, 1}, "买入"},  {{1, 0}, "卖出"}, {{1, 1}, "持有"}, {{0, 0}, "观望"}, {{2, 1}, "卖出"},
        {{0, -1}, "买入"}, {{1}, ""},        {{}, ""},         {{0, 1, 1}, ""},  // length differs from the dates
    };
    for (const auto& c : cases) {
        hub.SetSignals(c.signals);
        EXPECT_EQ(hub.GetSignalText(), c.word) << ::testing::PrintToString(c.signals);
    }
}

TEST(StrategyContextTest, DefaultsAndResetForEvolution) {
    StrategyContext c;
    EXPECT_EQ(c.evolutionDays, 960);
    EXPECT_EQ(c.maxTradeLoss, 0.15f);
    EXPECT_EQ(c.minTrades, 10);
    EXPECT_EQ(c.maxTrades, 20);
    EXPECT_EQ(c.buyCharge, 0.001f);
    EXPECT_EQ(c.sellCharge, 0.002f);
    EXPECT_EQ(c.evolutionSteps, 50);
    EXPECT_EQ(c.populationSize, 100);
    EXPECT_EQ(c.eliteSize, 5);
    EXPECT_EQ(c.linkingFunction, "|");
    EXPECT_FALSE(c.keepRunning);

    c.trades.push_back({});
    c.progress.push_back(1);
    c.genes = {1};
    // Clears the per-run trades and progress.
    c.ResetForEvolution();
    EXPECT_TRUE(c.trades.empty());
    EXPECT_TRUE(c.progress.empty());
    EXPECT_EQ(c.genes.size(), 1u);  // the rule stays until a run replaces it

    // Every member away from its default, then back.
    auto target = std::make_shared<platform::HeadlessReportTarget>([](unsigned, platform::WParam, platform::LParam) {});
    c.notifyWindow = target;
    c.trades.push_back({});
    c.progress.push_back(1);
    c.evolutionDays = c.trainingFirstDay = c.trainingLastDay = c.verificationFirstDay = c.verificationLastDay = 7;
    c.maxTradeLoss = c.buyCharge = c.sellCharge = 0.5f;
    c.minTrades = c.maxTrades = c.trainingCaseCount = c.evolutionSteps = c.populationSize = c.eliteSize = 7;
    c.keepRunning = true;
    c.linkingFunction = "&";
    c.geneCount = c.geneLength = 7;
    c.storedReport = "report";
    c.versionNumbers = {1, 1, 0, 6};
    c.generationsWithoutImprovement = c.running = c.saved = c.savedInWizard = 1;
    // Returns every member checked below to the value of a default-built context, empties the
    // containers and the report, and zeroes the gene shape.
    c.ResetToDefaults();
    const StrategyContext d;
    EXPECT_TRUE(c.notifyWindow.expired()) << "no target while the old one still lives";
    EXPECT_TRUE(c.trades.empty() && c.progress.empty() && c.genes.empty() && c.versionNumbers.empty());
    EXPECT_EQ(c.storedReport, "");
    // Loops over pointers to int members, so each one is compared with the same member of d.
    for (int StrategyContext::*m :
         {&StrategyContext::evolutionDays, &StrategyContext::trainingFirstDay, &StrategyContext::trainingLastDay,
          &StrategyContext::verificationFirstDay, &StrategyContext::verificationLastDay, &StrategyContext::minTrades,
          &StrategyContext::maxTrades, &StrategyContext::trainingCaseCount, &StrategyContext::evolutionSteps,
          &StrategyContext::populationSize, &StrategyContext::eliteSize,
          &StrategyContext::generationsWithoutImprovement, &StrategyContext::running, &StrategyContext::saved,
          &StrategyContext::savedInWizard})
        EXPECT_EQ(c.*m, d.*m);
    EXPECT_EQ(c.maxTradeLoss, d.maxTradeLoss);
    EXPECT_EQ(c.buyCharge, d.buyCharge);
    EXPECT_EQ(c.sellCharge, d.sellCharge);
    EXPECT_FALSE(c.keepRunning);
    EXPECT_EQ(c.linkingFunction, d.linkingFunction);
    EXPECT_EQ(c.geneCount, 0);
    EXPECT_EQ(c.geneLength, 0);
}
