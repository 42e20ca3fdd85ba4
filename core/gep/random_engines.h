// The engine's process-wide random engines and generators. Both engines start
// with seed 42; the operator engine is reseeded from a clock at every operator
// block construction and test run. The clock is a seam: with a fixed seed a
// run is exactly reproducible.
#pragma once

#include <boost/random/mersenne_twister.hpp>
#include <boost/random/uniform_01.hpp>
#include <boost/random/uniform_smallint.hpp>
#include <boost/random/variate_generator.hpp>
#include <cstdint>
#include <functional>

namespace GEP {

using Engine = boost::mt19937;
using SmallIntGenerator = boost::variate_generator<Engine&, boost::uniform_smallint<int>>;
using UnitGenerator = boost::variate_generator<Engine&, boost::uniform_01<double>>;

}  // namespace GEP

extern GEP::Engine g_OperatorEngine;
extern GEP::Engine g_SelectionEngine;
extern GEP::SmallIntGenerator g_TournamentIndex;  // on g_SelectionEngine
extern GEP::UnitGenerator g_UniformUnit;          // on g_OperatorEngine

namespace GEP {

using SeedSource = std::function<std::uint32_t()>;

// The default source: seconds since 1970, low 32 bits.
std::uint32_t clockSeed();
// Replaces the clock (an empty function restores it).
void setSeedSource(SeedSource source);
// Seeds g_OperatorEngine from the seed source.
void seedOperatorEngineFromClock();
// Both engines back to seed 42 and the tournament range to [0, 0], as at program start.
void resetRandomEngines();

}  // namespace GEP
