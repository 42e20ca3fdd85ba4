// The seven run parameters copied from the settings into the strategy
// context at start-up, with a fallback for each missing or non-positive value.
#pragma once

#include "core/data/settings.h"
#include "core/data/strategy_context.h"

void ApplyRunParameters(StrategyContext& context, const SettingsMap& settings);
