/*
 * Tests Population::Operators, the variation operators, by scripting each random draw with
 * ScriptedDraws and comparing the chromosome to a copy edited by hand. Numbered gives each
 * position a terminal that depends on its index, so valid-anywhere symbols show where pieces move.
 * WithDraws installs a script, runs one operator, detaches the script and checks every scripted
 * draw was used. Case tables list the draws in the order the operator makes them; a missing or
 * extra draw fails the test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <utility>

#include "core/gep/population.h"
#include "tests/core/gep/engine_fixture.h"
#include "tests/core/gep/scripted_draws.h"

using GEP::Chromosome;
using GEP::Symbol;
using namespace geptest;

namespace {

class OperatorsTest : public EngineTest {
protected:
    // Every position told apart: symbol 1 + i mod 21 (terminals, so valid anywhere).
    static Chromosome Numbered(int offset = 0) {
        std::vector<Symbol> s(Chromosome::length());
        for (std::size_t i = 0; i < s.size(); ++i) s[i] = Symbol(1 + (i + offset) % 21);
        return Chromosome(s);
    }
    // Runs op with the scripted draws and checks the script was used up exactly.
    template <typename Op>
    void WithDraws(std::deque<DrawStep> steps, Op op) {
        ScriptedDraws draws(std::move(steps));
        ops->setDraws(&draws);
        op();
        // The script is a local, so it is detached before it goes out of scope.
        ops->setDraws(nullptr);
        EXPECT_EQ(draws.left(), 0u) << "fewer draws than scripted";
    }
    void SetUp() override {
        EngineTest::SetUp();
        // Built only after the base SetUp, since construction reads the function sets and shape
        // just set.
        ops = std::make_unique<GEP::Population::Operators>();  // reads the shape set above
    }
    std::unique_ptr<GEP::Population::Operators> ops;
};

// An empty function set prints a notice at construction. The inversion and transposon lengths come
// out 4 and 3 whichever sets are used.
TEST_F(OperatorsTest, ConstructionReadsTheFunctionSets) {
    struct Case {
        const char* one;
        const char* two;
        double share;
        const char* out;
    };
    const Case cases[] = {
        // one   two    share    standard output
        {"~", "& |", 1.0 / 3, ""},
        {"", "& |", 0.0, "No one argument functions\n"},
        {"~", "", 0.5, "No two argument functions\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.out);
        GEP::setOneArgFunctions(c.one);
        GEP::setTwoArgFunctions(c.two);
        testing::internal::CaptureStdout();
        GEP::Population::Operators block;
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.out);
        EXPECT_DOUBLE_EQ(block.oneArgShare(), c.share);
        EXPECT_EQ(block.inversionLength(), 4);
        EXPECT_EQ(block.transposonLength(), 3);
    }
}

TEST_F(OperatorsTest, RandomizeDrawsEveryHeadThenTailPosition) {
    // Head 2 gives tail 2 * 1 + 1 = 3, so one gene of 5 symbols.
    Chromosome::setHeadLength(2);  // tail 3, gene 5
    Chromosome::setNumGenes(1);
    GEP::Population::Operators block;
    Chromosome c;
    c.setValid(false);
    ScriptedDraws draws({U(0.7), U(1.0 / 3), Two(1),  // u <= 0.7: a function; not one-arg: "|"
                         U(0.7000001), Term(3),       // a terminal
                         Term(0), Term(1), Term(20)});
    block.setDraws(&draws);
    block.randomize(c);
    // Drawn terminal k becomes symbol k + 1 (3 gives 4, 20 gives 21), and the second two-argument
    // function is "|", -2. Randomising also sets the valid flag.
    EXPECT_EQ(c.symbols(), (std::vector<Symbol>{-2, 4, 1, 2, 21}));
    EXPECT_TRUE(c.isValid());
    EXPECT_EQ(draws.left(), 0u);
}

// A gene and a position choose the symbol at gene * 23 + position, and only that symbol changes.
// Head positions draw a kind and then a member, tail positions draw only a terminal, as the tail
// case shows.
TEST_F(OperatorsTest, Mutation) {
    struct Case {
        const char* name;
        std::deque<DrawStep> draws;
        int index;
        Symbol want;
    };
    const Case cases[] = {
        {"head, one-arg", {Gene(1), GenePos(3), U(0.5), U(0.1), One(0)}, 23 + 3, 0},
        {"head, two-arg", {Gene(0), GenePos(10), U(0.0), U(0.5), Two(0)}, 10, -1},
        {"head, terminal", {Gene(2), GenePos(0), U(0.9), Term(6)}, 46, 7},
        {"tail", {Gene(2), GenePos(15), Term(4)}, 46 + 15, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Chromosome chromosome = Numbered();
        auto want = chromosome.symbols();
        want[std::size_t(c.index)] = c.want;
        WithDraws(c.draws, [&] { ops->mutate(chromosome); });
        EXPECT_EQ(chromosome.symbols(), want);
    }
}

// Reversal starts at the drawn head position and covers up to 4 symbols, never past the head. From
// 8 only 8 to 10 turn over, and from 10 nothing changes.
TEST_F(OperatorsTest, Inversion) {
    struct Case {
        int gene, start;
        std::vector<int> reversed;
    };  // reversed: positions within the gene
    const Case cases[] = {
        {0, 8, {8, 9, 10}},  // cut at the end of the head
        {1, 10, {}},         // a single symbol: nothing changes
        {2, 0, {0, 1, 2, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start);
        Chromosome chromosome = Numbered();
        auto want = chromosome.symbols();
        const std::size_t base = std::size_t(c.gene) * 23;
        for (std::size_t k = 0; k < c.reversed.size(); ++k)
            want[base + c.reversed[k]] = chromosome.symbols()[base + c.reversed[c.reversed.size() - 1 - k]];
        WithDraws({Gene(c.gene), HeadPos(c.start)}, [&] { ops->invert(chromosome); });
        EXPECT_EQ(chromosome.symbols(), want);
    }
}

// Head of gene g after inserting moved at t: moved, then the old head from t on, cut to 11.
std::vector<Symbol> Inserted(const Chromosome& c, int g, int t, const std::vector<Symbol>& moved) {
    std::vector<Symbol> head(c.symbols().begin() + g * 23, c.symbols().begin() + g * 23 + 11);
    head.insert(head.begin() + t, moved.begin(), moved.end());
    head.resize(11);
    return head;
}

TEST_F(OperatorsTest, InsertionSequenceTransposition) {
    struct Case {
        const char* name;
        std::deque<DrawStep> draws;
        int targetGene, t;
        std::vector<int> sourceIndices;
    };
    // Each row gives the source indices whose symbols should appear in the target head. The second
    // row reads across the end of gene 0 into gene 1, and the last row moves only index 68 because
    // the chromosome ends there.
    const Case cases[] = {
        {"tail into head", {Transposon(3), HeadPos(4), Gene(1), GenePos(20), Gene(0)}, 1, 4, {20, 21, 22}},
        {"runs on into the next gene", {Transposon(3), HeadPos(1), Gene(0), GenePos(22), Gene(0)}, 0, 1, {22, 23, 24}},
        {"root replaced by 11 - 1 - gene",
         {Transposon(3), HeadPos(0), Gene(2), GenePos(0), Gene(1), Gene(1)},
         2,
         9,
         {23, 24}},  // cut at the end of the head
        {"end of the chromosome", {Transposon(3), HeadPos(2), Gene(0), GenePos(22), Gene(2)}, 0, 2, {68}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Chromosome chromosome = Numbered(5);
        std::vector<Symbol> moved;
        for (int i : c.sourceIndices) moved.push_back(chromosome.symbols()[std::size_t(i)]);
        auto want = chromosome.symbols();
        auto head = Inserted(chromosome, c.targetGene, c.t, moved);
        std::copy(head.begin(), head.end(), want.begin() + c.targetGene * 23);
        WithDraws(c.draws, [&] { ops->transposeIS(chromosome); });
        EXPECT_EQ(chromosome.symbols(), want);
    }
}

TEST_F(OperatorsTest, RootTransposition) {
    // Gene 0 holds a function at head position 5 only; gene 1 has a terminal-only head.
    Chromosome chromosome = Numbered();
    // Root position 0 is never taken as the start, so this function must not count.
    chromosome.setSymbol(0, 0, -1);  // a function at the root is passed over: the scan starts at 1
    chromosome.setSymbol(0, 5, 0);
    const auto before = chromosome.symbols();

    WithDraws({Transposon(3), HeadPos(0), Gene(1)}, [&] { ops->transposeRIS(chromosome); });
    // Gene 1's head holds only terminals, so the operator stops after drawing the source gene and
    // draws no target.
    EXPECT_EQ(chromosome.symbols(), before) << "no function in positions 1 to 10: no change, no target drawn";

    WithDraws({Transposon(3), HeadPos(0), Gene(0), Gene(2)}, [&] { ops->transposeRIS(chromosome); });
    auto want = before;
    // The scan in gene 0 finds the function at position 5, and it and the next two symbols become
    // the start of gene 2's head.
    auto head = Inserted(Chromosome(before), 2, 0, {before[5], before[6], before[7]});
    std::copy(head.begin(), head.end(), want.begin() + 46);
    EXPECT_EQ(chromosome.symbols(), want);
    EXPECT_EQ(chromosome.getSymbol(2, 0), 0) << "the new root is the function";
}

TEST_F(OperatorsTest, GeneTransposition) {
    Chromosome chromosome = Numbered();
    const auto before = chromosome.symbols();
    WithDraws({Gene(1), Gene(1)}, [&] { ops->transposeGene(chromosome); });
    EXPECT_EQ(chromosome.symbols(), before);
    // Drawing genes 0 and 2 exchanges those two genes whole, and gene 1 stays in place.
    WithDraws({Gene(0), Gene(2)}, [&] { ops->transposeGene(chromosome); });
    EXPECT_TRUE(std::equal(before.begin(), before.begin() + 23, chromosome.symbols().begin() + 46));
    EXPECT_TRUE(std::equal(before.begin() + 46, before.end(), chromosome.symbols().begin()));
    EXPECT_TRUE(std::equal(before.begin() + 23, before.begin() + 46, chromosome.symbols().begin() + 23));
}

TEST_F(OperatorsTest, Recombination) {
    using Pieces = std::vector<std::pair<int, int>>;  // exchanged index ranges [from, to)
    enum Op { OnePoint, TwoPoint, GeneWhole };
    struct Case {
        const char* name;
        Op op;
        std::deque<DrawStep> draws;
        Pieces exchanged;
    };
    // A point (gene, position) is index gene * 23 + position. One point exchanges everything from
    // that index to the end: (0, 5) gives [5, 69). Points (0, 3) and (2, 4) give indices 3 and 50,
    // so the stretch [3, 50) is exchanged.
    const Case cases[] = {
        {"one point at gene 2 position 0", OnePoint, {Gene(2), GenePos(0)}, {{46, 69}}},
        {"one point at gene 0 position 5", OnePoint, {Gene(0), GenePos(5)}, {{5, 69}}},
        {"two points (1,5) (0,3)", TwoPoint, {Gene(1), GenePos(5), Gene(0), GenePos(3)}, {{28, 46}, {0, 3}}},
        {"two points (0,3) (2,4)", TwoPoint, {Gene(0), GenePos(3), Gene(2), GenePos(4)}, {{3, 50}}},
        {"two points in one gene", TwoPoint, {Gene(1), GenePos(5), Gene(1), GenePos(8)}, {{23, 28}, {31, 46}}},
        {"gene 1", GeneWhole, {Gene(1)}, {{23, 46}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Chromosome a = Numbered(0), b = Numbered(7);
        // Marking a invalid first lets the test see whether the operators touch the valid flag.
        a.setValid(false);
        const auto a0 = a.symbols(), b0 = b.symbols();
        WithDraws(c.draws, [&] {
            if (c.op == OnePoint) ops->recombineOnePoint(a, b);
            if (c.op == TwoPoint) ops->recombineTwoPoint(a, b);
            if (c.op == GeneWhole) ops->recombineGene(a, b);
        });
        for (std::size_t i = 0; i < a0.size(); ++i) {
            bool swapped = false;
            // An index counts as exchanged when it lies in any listed range; every other index
            // must keep its own parent's symbol.
            for (auto [from, to] : c.exchanged) swapped |= int(i) >= from && int(i) < to;
            EXPECT_EQ(a.symbols()[i], swapped ? b0[i] : a0[i]) << "index " << i;
            EXPECT_EQ(b.symbols()[i], swapped ? a0[i] : b0[i]) << "index " << i;
        }
        EXPECT_FALSE(a.isValid()) << "operators leave the valid flag alone";
        EXPECT_TRUE(b.isValid());
    }
}

}  // namespace
