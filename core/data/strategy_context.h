// The record through which the strategy engine, the wizard pages, the view
// and the data synchronisation share an evolution run and the strategy
// stored for the loaded stock.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/report_channel.h"

// One trade of a replay; records alternate buy and sell, starting with a buy.
struct TradeRecord {
    int date = 0;             // yyyymmdd
    char kind = 'B';          // 'B' buy, 'S' sell
    float price = 0.0f;       // the case price of that day
    float profit = 0.0f;      // the trade's return as a fraction, 0 on a buy
    float cumulative = 0.0f;  // capital after the trade: 1 + sum of returns so far
};

struct StrategyContext {
    // Receives WM_EVOLUTION_PROGRESS after every generation and
    // WM_EVOLUTION_DONE at the end; set by the search page before a run.
    platform::ReportWindow notifyWindow;
    std::vector<TradeRecord> trades;  // the best rule's logged replay
    std::vector<float> progress;      // per generation the best rule's win ratio

    // Run parameters. These constructor defaults differ from both the APPSET
    // default rows and the start-up fallbacks; start-up overwrites them.
    int evolutionDays = 960;  // EVOLUTE_DAYS
    int trainingFirstDay = 0;
    int trainingLastDay = 0;
    int verificationFirstDay = 0;
    int verificationLastDay = 0;
    float maxTradeLoss = 0.15f;  // MAX_TRADE_LOST
    int minTrades = 10;          // MIN_TRADE_NUMS, per 240 trading days
    int maxTrades = 20;          // MAX_TRADE_NUMS, per 240 trading days
    int trainingCaseCount = 0;
    float buyCharge = 0.001f;   // BUY_CHARGE
    float sellCharge = 0.002f;  // SELL_CHARGE

    // Set by the search page at start, cleared from the user-interface
    // thread to stop; the worker tests it before every generation.
    std::atomic<bool> keepRunning{false};
    int evolutionSteps = 50;  // EVOLUTE_STEPS: generations without improvement that end a run
    int populationSize = 100;
    int eliteSize = 5;

    // The rule: geneCount x geneLength symbols, gene after gene.
    std::vector<std::int16_t> genes;
    std::string linkingFunction = "|";
    std::uint16_t geneCount = 0;   // NUMS
    std::uint16_t geneLength = 0;  // LENG
    std::string storedReport;      // CRPT of the stored strategy
    // The product version a, b, c, d; filled by the report page.
    std::vector<std::uint16_t> versionNumbers;
    int generationsWithoutImprovement = 0;

    int running = 0;        // 1 while a run is going on
    int saved = 0;          // 1 once the last run's rule is stored
    int savedInWizard = 0;  // set by a save; tells the view to keep the new signals

    // Empties the trade list and the progress before a run.
    void ResetForEvolution();
    // Every member back to the value above (no report target, not running),
    // for whoever needs a fresh context, such as a test between cases.
    void ResetToDefaults();
};
