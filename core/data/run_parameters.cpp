/*
 * Copies seven run parameters from the settings into the strategy context, parsing each item's
 * text and putting a fixed fallback in place of any value that is not positive.
 */
#include "core/data/run_parameters.h"

#include "platform/c_numbers.h"

namespace {

// Example: a stored "0" or "-5" for MIN_TRADE_NUMS gives the fallback 10.
int IntOrFallback(const SettingsMap& settings, const char* item, int fallback) {
    const int value = platform::TextToInt(settings.Get(item));
    return value < 1 ? fallback : value;
}

// Rounded to single precision before the test, so a value too small for a
// float falls back rather than becoming 0.
float FloatOrFallback(const SettingsMap& settings, const char* item, float fallback) {
    // A NaN also fails the test below and takes the fallback.
    const auto value = static_cast<float>(platform::TextToDouble(settings.Get(item)));
    return value > 0.0f ? value : fallback;
}

}  // namespace

void ApplyRunParameters(StrategyContext& context, const SettingsMap& settings) {
    context.minTrades = IntOrFallback(settings, "MIN_TRADE_NUMS", 10);
    context.maxTrades = IntOrFallback(settings, "MAX_TRADE_NUMS", 20);
    context.evolutionSteps = IntOrFallback(settings, "EVOLUTE_STEPS", 50);
    context.evolutionDays = IntOrFallback(settings, "EVOLUTE_DAYS", 960);
    // This fallback of 0.1 is not the context's own default of 0.15, so a non-positive setting
    // ends up as 0.1.
    context.maxTradeLoss = FloatOrFallback(settings, "MAX_TRADE_LOST", 0.1f);
    context.buyCharge = FloatOrFallback(settings, "BUY_CHARGE", 0.001f);
    context.sellCharge = FloatOrFallback(settings, "SELL_CHARGE", 0.002f);
}
