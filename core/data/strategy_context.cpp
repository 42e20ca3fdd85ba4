/*
 * Offers two resets of the shared context: one clears only a run's outputs, the other restores
 * every member from a default-built context.
 */
#include "core/data/strategy_context.h"

void StrategyContext::ResetForEvolution() {
    trades.clear();
    progress.clear();
}

void StrategyContext::ResetToDefaults() {
    // A default-built context supplies the values, so the header's initialisers stay their only
    // source; the atomic member makes the struct non-copyable, so members are assigned one by one.
    const StrategyContext d;
    notifyWindow.reset();
    trades.clear();
    progress.clear();
    evolutionDays = d.evolutionDays;
    trainingFirstDay = d.trainingFirstDay;
    trainingLastDay = d.trainingLastDay;
    verificationFirstDay = d.verificationFirstDay;
    verificationLastDay = d.verificationLastDay;
    maxTradeLoss = d.maxTradeLoss;
    minTrades = d.minTrades;
    maxTrades = d.maxTrades;
    trainingCaseCount = d.trainingCaseCount;
    buyCharge = d.buyCharge;
    sellCharge = d.sellCharge;
    keepRunning = false;
    evolutionSteps = d.evolutionSteps;
    populationSize = d.populationSize;
    eliteSize = d.eliteSize;
    genes.clear();
    linkingFunction = d.linkingFunction;
    geneCount = d.geneCount;
    geneLength = d.geneLength;
    storedReport.clear();
    versionNumbers.clear();
    generationsWithoutImprovement = d.generationsWithoutImprovement;
    running = d.running;
    saved = d.saved;
    savedInWizard = d.savedInWizard;
}
