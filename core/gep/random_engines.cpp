/*
 * Holds the process-wide engines and generators and a replaceable seed source; only the operator
 * engine is ever seeded from that source.
 */
#include "core/gep/random_engines.h"

#include <ctime>
#include <utility>

// Built in this order: the generators hold the engines by reference.
GEP::Engine g_OperatorEngine(42u);
GEP::Engine g_SelectionEngine(42u);
GEP::SmallIntGenerator g_TournamentIndex(g_SelectionEngine, boost::uniform_smallint<int>(0, 0));
GEP::UnitGenerator g_UniformUnit(g_OperatorEngine, boost::uniform_01<double>());

namespace GEP {
namespace {

SeedSource& seedSource() {
    // A function-local static is built on first use, so calls made during other files' static
    // initialization still find it.
    static SeedSource source = clockSeed;
    return source;
}

}  // namespace

std::uint32_t clockSeed() { return static_cast<std::uint32_t>(std::time(nullptr)); }

// An empty source becomes clockSeed again, so calling seedSource() never throws
// std::bad_function_call.
void setSeedSource(SeedSource source) { seedSource() = source ? std::move(source) : SeedSource(clockSeed); }

void seedOperatorEngineFromClock() { g_OperatorEngine.seed(seedSource()()); }

void resetRandomEngines() {
    g_OperatorEngine.seed(42u);
    g_SelectionEngine.seed(42u);
    g_TournamentIndex.distribution() = boost::uniform_smallint<int>(0, 0);
    g_UniformUnit.distribution().reset();
}

}  // namespace GEP
