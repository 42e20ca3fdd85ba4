// The data hub: everything the program knows about the one stock on screen
// (identity, newest daily bars in shown / raw / dividend-adjusted copies, the
// stored strategy's signal series, the seven indicator generators and the
// strategy context), and the list of all listed stocks.
//
// Readers of the series hold g_SeriesLock, except the evolution worker,
// which runs only while no load can happen.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/data/series_lock.h"
#include "core/data/strategy_context.h"
#include "core/indicators/indicator_data_generator.h"

// One STOCKCODE row.
struct StockCodeRecord {
    std::string market;
    std::string code;
    std::string abbreviation;
    std::string pinyin;  // initials, for the quick search
    int type = 0;        // PTYPE
};

// One copy of the daily bars, index-parallel to the dates.
struct BarSeries {
    std::vector<float> open;
    std::vector<float> high;
    std::vector<float> low;
    std::vector<float> close;
    std::vector<float> volume;
};

// Bars kept per stock, newest last.
inline constexpr int kMaxLoadedBars = 1200;

class CDataCenter {
public:
    CDataCenter();
    virtual ~CDataCenter();
    CDataCenter(const CDataCenter&) = delete;
    CDataCenter& operator=(const CDataCenter&) = delete;

    // Appends every STOCKCODE row; neither clears nor merges.
    void LoadCodeList();
    // Loads the newest bars of a stock, applies the dividends and regenerates
    // every indicator. False only when the query fails; nothing then changes.
    bool LoadStock(std::string_view code, std::string_view market);
    // Switches the shown copies between raw and adjusted and regenerates the
    // indicators. Takes no lock: only called while no load can run.
    void ToggleAdjusted();

    // Reads the strategy stored for the loaded stock under the current
    // version; empties the signals and the context's results first.
    // A caller holding a lock that the user-interface thread may wait for
    // passes deferredMessage: the failure text is put there, to be shown once
    // the lock is released, instead of being shown at once.
    bool LoadStrategy(std::string* deferredMessage = nullptr);
    std::string GetGeneText() const;
    std::string GetEngineVersionText() const;
    // The signal word of the last day: "买入", "卖出", "持有", "观望" or empty.
    std::string GetSignalText() const;

    // A copy of one line; empty for an unknown name or a bad index.
    std::vector<float> GetIndicatorLine(std::string_view name, std::size_t index) const;
    // A copy of the parameters; empty for an unknown name.
    std::vector<float> GetIndicatorParams(std::string_view name) const;
    // The 21 state series, generator by generator in creation order.
    std::vector<std::vector<float>> GetAllIndicatorStates() const;
    const std::vector<std::unique_ptr<CIndicatorDataGenerator>>& Generators() const { return generators_; }

    StrategyContext& Context() { return context_; }
    const StrategyContext& Context() const { return context_; }

    const std::string& Code() const { return code_; }
    const std::string& Market() const { return market_; }
    // The abbreviation from the code list, else CODE.MARKET upper-cased.
    const std::string& Name() const { return name_; }
    int Type() const { return type_; }

    const std::vector<int>& Dates() const { return dates_; }  // yyyymmdd, oldest first
    const BarSeries& Shown() const { return shown_; }
    const BarSeries& Raw() const { return raw_; }
    const BarSeries& Adjusted() const { return adjusted_; }
    bool IsAdjustedShown() const { return adjustedShown_; }

    // Per day the value of the stored rule (0 flat, non-zero holding).
    // Rewritten by the signal replay under g_SeriesLock.
    const std::vector<int>& Signals() const { return signals_; }
    void SetSignals(std::vector<int> signals) { signals_ = std::move(signals); }
    void ClearSignals() { signals_.clear(); }

    const std::vector<StockCodeRecord>& CodeList() const { return codeList_; }

private:
    void ApplyDividends();
    void RegenerateIndicators();
    const CIndicatorDataGenerator* FindGenerator(std::string_view name) const;

    std::vector<std::unique_ptr<CIndicatorDataGenerator>> generators_;
    StrategyContext context_;
    std::string code_;
    std::string market_;
    std::string name_;
    int type_ = 0;
    std::vector<int> dates_;
    BarSeries shown_;
    BarSeries raw_;
    BarSeries adjusted_;
    std::vector<int> signals_;
    std::vector<StockCodeRecord> codeList_;
    bool adjustedShown_ = false;
};

extern CDataCenter g_DataCenter;
