// Puts the engine's process-wide state into the evolution worker's shape for
// one test and back to program start afterwards, so no test sees another's
// leftovers.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/gep/chromosome.h"
#include "core/gep/function_set.h"
#include "core/gep/random_engines.h"

namespace geptest {

constexpr std::uint32_t kFixedSeed = 20240611u;

inline void SetWorkerShape(std::uint16_t head = 11, std::uint16_t genes = 3, std::size_t terminals = 21) {
    GEP::setLinkingFunction("&");
    GEP::setOneArgFunctions("~");
    GEP::setTwoArgFunctions("& |");
    GEP::Chromosome::setTerminals(std::vector<double>(terminals, 0.0));
    GEP::Chromosome::setHeadLength(head);
    GEP::Chromosome::setNumGenes(genes);
}

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        GEP::resetRandomEngines();
        GEP::setSeedSource([] { return kFixedSeed; });
        SetWorkerShape();
    }
    void TearDown() override {
        GEP::clearFunctions();
        GEP::Chromosome::resetShape();
        GEP::setSeedSource({});
        GEP::resetRandomEngines();
    }
};

// Gene letters as the stored rules write them: 'A' - s for s <= 0, 'a' + s - 1 otherwise.
inline std::vector<GEP::Symbol> FromLetters(const std::string& letters) {
    std::vector<GEP::Symbol> symbols;
    for (char ch : letters) {
        if (ch == ' ') continue;
        symbols.push_back(ch >= 'a' ? GEP::Symbol(ch - 'a' + 1) : GEP::Symbol('A' - ch));
    }
    return symbols;
}

inline std::string ToLetters(const std::vector<GEP::Symbol>& symbols) {
    std::string letters;
    for (GEP::Symbol s : symbols) letters += s <= 0 ? char('A' - s) : char('a' + s - 1);
    return letters;
}

}  // namespace geptest
