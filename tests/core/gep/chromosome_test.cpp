/*
 * Tests Chromosome on its own: the head, tail and gene lengths, the Karva frame ends, gene and
 * rule evaluation, the function objects, the handling of refused or malformed input, terminal
 * values, head insertion, the text form and Tokenize. Gene and Rule build chromosomes from letter
 * prefixes through FromLetters. Under the fixture's sets, 'A' (symbol 0) is ~, 'B' (-1) is &, 'C'
 * (-2) is |, and lowercase letters are terminals starting at a = 1. Shape, function sets and
 * terminal values are shared static state, so tests change them freely and rely on the fixture's
 * TearDown to restore them.
 */
#include "core/gep/chromosome.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <optional>

#include "core/gep/function_set.h"
#include "tests/core/gep/engine_fixture.h"

using GEP::Chromosome;
using GEP::Symbol;
using geptest::FromLetters;

namespace {

class ChromosomeTest : public geptest::EngineTest {};

// A 23-symbol gene from a head prefix; the rest of the head is "~" and the tail terminal a.
std::vector<Symbol> Gene(const std::string& prefix) {
    // The head is padded with symbol 0 (~) and the tail with symbol 1 (a), so the frame of an
    // all-~ head reaches exactly one tail symbol.
    std::vector<Symbol> gene = FromLetters(prefix);
    while (gene.size() < Chromosome::headLength()) gene.push_back(0);
    while (gene.size() < Chromosome::geneLength()) gene.push_back(1);
    return gene;
}

// Three genes concatenated; gene 0 comes first at index 0, gene 1 at 23, gene 2 at 46.
std::vector<Symbol> Rule(const std::string& g0, const std::string& g1, const std::string& g2) {
    std::vector<Symbol> rule;
    for (const auto& g : {g0, g1, g2}) {
        auto gene = Gene(g);
        rule.insert(rule.end(), gene.begin(), gene.end());
    }
    return rule;
}

TEST_F(ChromosomeTest, WorkerShapeAndDefaultChromosome) {
    // The tail is head * (largest arity - 1) + 1: 11 * 1 + 1 = 12, so each gene has 23 symbols and
    // the three genes 69.
    EXPECT_EQ(Chromosome::headLength(), 11);
    EXPECT_EQ(Chromosome::tailLength(), 12);
    EXPECT_EQ(Chromosome::geneLength(), 23);
    EXPECT_EQ(Chromosome::length(), 69u);
    Chromosome c;
    ASSERT_EQ(c.symbols().size(), 69u);
    EXPECT_TRUE(c.isValid());
    for (std::uint16_t g = 0; g < 3; ++g)
        for (std::uint16_t p = 0; p < 23; ++p) EXPECT_EQ(c.getSymbol(g, p), p < 11 ? 0 : 1);
}

// The rows follow head * (n - 1) + 1: two-argument only gives 10 * 1 + 1 = 11, and with no
// two-argument function the tail is 1.
TEST_F(ChromosomeTest, TailLengthFollowsTheLargestArity) {
    struct Case {
        const char* name;
        const char* one;
        const char* two;
        std::uint16_t head, tail;
    };
    const Case cases[] = {
        // name              one-arg  two-arg  head tail
        {"both sets", "~", "& |", 11, 12},
        {"two-arg only", "", "+ *", 10, 11},
        {"one-arg only", "~ ln", "", 11, 1},
        {"no function", "", "", 11, 1},  // must not wrap to 65525
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GEP::setOneArgFunctions(c.one);
        GEP::setTwoArgFunctions(c.two);
        Chromosome::setHeadLength(c.head);
        EXPECT_EQ(Chromosome::tailLength(), c.tail);
        EXPECT_EQ(Chromosome::geneLength(), c.head + c.tail);
    }
}

// orfEnd is the index of the last symbol the expression reads. Worked case "BBCabcd": & at 0 takes
// 1 and 2, & at 1 takes 3 and 4, | at 2 takes 5 and 6, so the end is 6.
TEST_F(ChromosomeTest, KarvaFrameEnds) {
    struct Case {
        const char* head;
        unsigned end;
    };
    const Case cases[] = {
        // head prefix      frame end
        {"a", 0},
        {"Aa", 1},
        {"Bab", 2},
        {"BAab", 3},  // & takes ~ and a, ~ takes b
        {"BBCabcd", 6},
        {"AAAAAAAAAAA", 11},  // eleven ~ and the first tail symbol
        {"BBBBBBBBBBB", 22},  // a full binary head uses the whole tail
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.head);
        Chromosome chromosome(Rule(c.head, "a", "a"));
        EXPECT_EQ(chromosome.orfEnd(0), c.end);
        EXPECT_EQ(chromosome.orfEnd(1), 0u);
    }
}

// Values are indexed by bits, with a as the high bit. Worked case "BCAabc" at bits 6 (a = 1, b =
// 1, c = 0): & takes | and ~, | takes a and b, ~ takes c, giving 1 & 1 = 1.
TEST_F(ChromosomeTest, GeneTruthTables) {
    struct Case {
        const char* head;
        std::vector<double> want;
    };  // want for (a, b, c) = 000, 001, ..., 111
    const Case cases[] = {
        // head prefix  a b c: 000 001 010 011 100 101 110 111
        {"a", {0, 0, 0, 0, 1, 1, 1, 1}},      {"Cab", {0, 0, 1, 1, 1, 1, 1, 1}},  // a | b
        {"ACab", {1, 1, 0, 0, 0, 0, 0, 0}},                                       // ~(a | b)
        {"BAab", {0, 0, 0, 0, 1, 1, 0, 0}},                                       // (~b) & a
        {"BCAabc", {0, 0, 1, 0, 1, 0, 1, 0}},                                     // (a | b) & ~c
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.head);
        Chromosome chromosome(Rule(c.head, "a", "a"));
        for (int bits = 0; bits < 8; ++bits) {
            std::vector<double> values(21, 0.0);
            values[0] = bits >> 2 & 1;
            values[1] = bits >> 1 & 1;
            values[2] = bits & 1;
            Chromosome::setTerminalValues(values);
            EXPECT_EQ(chromosome.evaluateGene(0), c.want[bits]) << "bits " << bits;
        }
    }
}

TEST_F(ChromosomeTest, GenesAreLinkedLeftToRight) {
    struct Case {
        const char* link;
        double want;
    };
    // Genes a, b, c evaluate to 1, 0, 1, so & over them gives 0 and | gives 1.
    const Case cases[] = {{"&", 0.0}, {"|", 1.0}};  // genes valued 1, 0, 1
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        GEP::setLinkingFunction(c.link);
        Chromosome::setTerminalValues({1.0, 0.0, 1.0});
        Chromosome chromosome(Rule("a", "b", "c"));
        EXPECT_EQ(chromosome.evaluate(), c.want);
        EXPECT_TRUE(chromosome.isValid());
    }
}

TEST_F(ChromosomeTest, FunctionObjects) {
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        double a, b;
        std::optional<double> want;
    };  // nullopt: refused
    const Case cases[] = {
        // name  a      b      result
        {"~", 0.7, 0, 1.0},
        {"~", -0.5, 0, 1.0},
        {"~", 1.9, 0, 0.0},
        {"~", nan, 0, 1.0},  // truncation of NaN is defined: 0
        {"&", 1.9, 1, 1.0},
        {"&", 2, 1, 0.0},
        {"&", nan, 1, 0.0},
        {"|", 2, 1, 3.0},
        {"|", 1e300, 0, double(INT_MAX)},  // saturates instead of undefined behaviour
        {"+", 2, 3, 5.0},
        {"-", 2, 3, -1.0},
        {"*", 2, 3, 6.0},
        {"/", 3, 2, 1.5},
        {"/", 1, 0, std::nullopt},
        {"/", 1, -0.0, std::nullopt},
        {"sqrt", 0, 0, 0.0},
        {"sqrt", -1, 0, std::nullopt},
        {"tan", 0, 0, std::nullopt},
        {"ln", 0, 0, std::nullopt},
        {"ln", 1, 0, 0.0},
        {"exp", 0, 0, 1.0},
        {"sin", 0, 0, 0.0},
        {"cos", 0, 0, 1.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.a));
        auto one = GEP::makeOneArgFunction(c.name);
        auto two = GEP::makeTwoArgFunction(c.name);
        ASSERT_TRUE(one || two);
        // Each name belongs to one factory. The one-argument object is used when it exists,
        // otherwise the two-argument one with both values.
        auto call = [&] { return one ? (*one)(c.a) : (*two)(c.a, c.b); };
        EXPECT_EQ(one ? one->name() : two->name(), c.name);
        if (c.want) {
            EXPECT_EQ(call(), *c.want);
        } else {
            // A refused argument is signalled by throwing an int.
            EXPECT_THROW(call(), int);
        }
    }
}

// Each factory returns null for names outside its own set. The list form drops unknown names and
// keeps the order of the rest, and an unknown linking name leaves linkingFunction null.
TEST_F(ChromosomeTest, FactoriesSkipUnknownNames) {
    EXPECT_EQ(GEP::makeTwoArgFunction("~"), nullptr);
    EXPECT_EQ(GEP::makeOneArgFunction("&"), nullptr);
    auto two = GEP::makeTwoArgFunctions({"&", "pow", "|"});
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[1]->name(), "|");
    GEP::setLinkingFunction("xor");
    EXPECT_EQ(GEP::linkingFunction(), nullptr);
    GEP::twoArg<double> base2;
    GEP::oneArg<double> base1;
    EXPECT_EQ(base2.name(), "generic two arg");
    EXPECT_EQ(base1.name(), "generic one arg");
    EXPECT_EQ(base2(1, 2), 0.0);
}

// One-argument functions take the symbols from 0 downward, so adding ln makes -1 ln and moves the
// two-argument functions further down.
TEST_F(ChromosomeTest, RefusedArgumentMarksTheChromosomeInvalid) {
    GEP::setOneArgFunctions("~ ln");
    Chromosome::setHeadLength(11);
    // Symbol -1 is now "ln": ln of terminal a = 0 is refused.
    Chromosome c(Rule("Ba", "a", "a"));
    EXPECT_EQ(c.evaluate(), 0.0);
    EXPECT_FALSE(c.isValid());
    Chromosome::setTerminalValues({1.0});
    c.evaluate();
    EXPECT_FALSE(c.isValid()) << "a later success does not set the flag back";
}

TEST_F(ChromosomeTest, MalformedRulesEvaluateToZeroAndInvalid) {
    Chromosome::setTerminalValues({0.0});  // every gene "~a..." is 1, the rule is 1
    // ~a with a = 0 gives 1 in each gene, and & over three 1s gives 1, so the zero results below
    // come only from the spoiling.
    ASSERT_EQ(Chromosome(Rule("Aa", "Aa", "Aa")).evaluate(), 1.0);

    struct Case {
        const char* name;
        std::function<void(std::vector<Symbol>&)> spoil;
    };
    const Case cases[] = {
        {"one symbol short", [](auto& s) { s.pop_back(); }},
        {"one symbol long", [](auto& s) { s.push_back(1); }},
        {"empty", [](auto& s) { s.clear(); }},
        {"half a gene", [](auto& s) { s.resize(12); }},
        {"terminal past the set", [](auto& s) { s[1] = 22; }},
        {"function past the sets", [](auto& s) { s[23] = -3; }},
        {"function in a tail", [](auto& s) { s[46 + 11] = 0; }},
        {"extreme symbols",
         [](auto& s) {
             s[0] = INT16_MIN;
             s[1] = INT16_MAX;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto symbols = Rule("Aa", "Aa", "Aa");
        c.spoil(symbols);
        Chromosome chromosome(symbols);
        EXPECT_FALSE(chromosome.isWellFormed());
        // Standard output is captured only to keep the messages from malformed rules out of the
        // log.
        testing::internal::CaptureStdout();
        EXPECT_EQ(chromosome.evaluate(), 0.0);
        testing::internal::GetCapturedStdout();
        EXPECT_FALSE(chromosome.isValid());
        EXPECT_NO_FATAL_FAILURE(chromosome.toString());
    }
}

TEST_F(ChromosomeTest, NoLinkingFunctionIsAFailedEvaluation) {
    GEP::setLinkingFunction("none");
    Chromosome c(Rule("a", "a", "a"));
    EXPECT_EQ(c.evaluate(), 0.0);
    EXPECT_FALSE(c.isValid());
}

TEST_F(ChromosomeTest, FrameRunningPastAShortGeneIsReported) {
    // A rule cut inside gene 0's head: the frame needs symbols that are not there.
    Chromosome c(FromLetters("BBBB"));
    testing::internal::CaptureStdout();
    EXPECT_EQ(c.orfEnd(0), GEP::kKarvaLengthError);
    EXPECT_EQ(c.orfEnd(2), GEP::kKarvaLengthError);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Karva incompatible! Length Error 2! \nKarva incompatible! Length Error 2! \n");
    EXPECT_THROW(c.evaluateGene(0), GEP::MalformedGene);
}

TEST_F(ChromosomeTest, TerminalValues) {
    Chromosome::setTerminals({1, 2, 3});
    Chromosome::setTerminalValues({9, 8});
    EXPECT_EQ(Chromosome::terminalValues(), (std::vector<double>{9, 8, 3}));
    // A shorter list overwrites only the first values and keeps the rest, as 9, 8, 3 shows; a
    // longer list changes nothing.
    Chromosome::setTerminalValues({5, 5, 5, 5});  // longer than the terminals: ignored
    EXPECT_EQ(Chromosome::terminalValues(), (std::vector<double>{9, 8, 3}));
}

// insertInHead(gene, position, symbol) shifts the head right from position and drops the last head
// symbol. The tail and the other genes stay as they were.
TEST_F(ChromosomeTest, InsertInHeadShiftsTheHeadOnly) {
    Chromosome c(Rule("abcdefghijk", "a", "a"));
    auto gene1 = std::vector<Symbol>(c.symbols().begin() + 23, c.symbols().end());
    // Symbol 21 is letter u, and the last head symbol k is pushed out.
    c.insertInHead(0, 0, 21);
    EXPECT_EQ(geptest::ToLetters(std::vector<Symbol>(c.symbols().begin(), c.symbols().begin() + 23)),
              "uabcdefghij"
              "aaaaaaaaaaaa");
    // Inserting at the last head position replaces only that symbol, so position 9 keeps i (9).
    c.insertInHead(0, 10, 2);
    EXPECT_EQ(c.getSymbol(0, 10), 2);
    EXPECT_EQ(c.getSymbol(0, 9), 9);
    EXPECT_EQ(std::vector<Symbol>(c.symbols().begin() + 23, c.symbols().end()), gene1);
}

TEST_F(ChromosomeTest, TextForm) {
    // Head 2 gives tail 3 and gene length 5, so ten symbols make two genes. Gene 0 is &, a, then
    // its tail; gene 1 is ~, |, then its tail.
    Chromosome::setTerminals(std::vector<double>(26, 0.0));
    Chromosome::setHeadLength(2);
    Chromosome::setNumGenes(2);
    Chromosome c({-1, 1, 26, 2, 3, 0, -2, 1, 1, 1});
    EXPECT_EQ(c.toString(),
              "> 2 Genes linked by: &\n"
              "0)  H: .&.a T: .b0.b.c.\n"
              "1)  H: .~.| T: .a.a.a.");
    EXPECT_EQ(Chromosome(std::vector<Symbol>{}).toString(), " Chromosome Empty! ");
}

TEST_F(ChromosomeTest, Tokenize) {
    struct Case {
        const char* text;
        std::vector<std::string> want;
    };
    const Case cases[] = {
        {"& |", {"&", "|"}}, {"  ~  ", {"~"}}, {"", {}}, {"   ", {}}, {"sqrt  sin cos ", {"sqrt", "sin", "cos"}},
    };
    // Starting with a stale entry shows that Tokenize replaces the vector's contents. It returns
    // the token count and treats runs of delimiters as one break, so blank text gives none.
    std::vector<std::string> tokens{"stale"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(GEP::Tokenize(c.text, tokens), int(c.want.size()));
        EXPECT_EQ(tokens, c.want);
    }
    // The third argument replaces the default delimiters. "a,b;;c" splits into three tokens.
    EXPECT_EQ(GEP::Tokenize("a,b;;c", tokens, ",;"), 3);
}

}  // namespace
