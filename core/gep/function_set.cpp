/*
 * Holds the engine's function sets and linking function in file-local storage; the set functions
 * fill them from space-separated names and the accessors expose them. The batch makers keep the
 * order of the names and drop unknown ones, and the operators draw symbols by index into these
 * sets, so the sets must be filled before anything that takes their sizes is built.
 */
#include "core/gep/function_set.h"

namespace GEP {
namespace {

// Position in this vector is what a one-argument symbol selects: the first entry is symbol 0, the
// second -1.
OneArgSet s_oneArg;
// Two-argument symbols continue after the one-argument ones, so with three one-argument functions
// the first entry here is symbol -3.
TwoArgSet s_twoArg;
std::unique_ptr<TwoArgFunction> s_linking;

}  // namespace

std::unique_ptr<TwoArgFunction> makeTwoArgFunction(const std::string& name) {
    if (name == "&") return std::make_unique<tfand<double>>();
    if (name == "|") return std::make_unique<tfor<double>>();
    if (name == "+") return std::make_unique<tfplus<double>>();
    if (name == "-") return std::make_unique<tfminus<double>>();
    if (name == "*") return std::make_unique<tfmul<double>>();
    if (name == "/") return std::make_unique<tfdiv<double>>();
    return nullptr;
}

std::unique_ptr<OneArgFunction> makeOneArgFunction(const std::string& name) {
    if (name == "~") return std::make_unique<tfnot<double>>();
    if (name == "sqrt") return std::make_unique<tfsqrt<double>>();
    if (name == "sin") return std::make_unique<tfsin<double>>();
    if (name == "cos") return std::make_unique<tfcos<double>>();
    if (name == "tan") return std::make_unique<tftan<double>>();
    if (name == "exp") return std::make_unique<tfexp<double>>();
    if (name == "ln") return std::make_unique<tfln<double>>();
    return nullptr;
}

// Example: {"sin", "foo", "ln"} gives a set of two, sin then ln, so ln takes index 1.
OneArgSet makeOneArgFunctions(const std::vector<std::string>& names) {
    OneArgSet set;
    for (const auto& name : names)
        if (auto f = makeOneArgFunction(name)) set.push_back(std::move(f));
    return set;
}

TwoArgSet makeTwoArgFunctions(const std::vector<std::string>& names) {
    TwoArgSet set;
    for (const auto& name : names)
        if (auto f = makeTwoArgFunction(name)) set.push_back(std::move(f));
    return set;
}

// An unknown name leaves no linking function at all, not the previous one.
void setLinkingFunction(const std::string& name) { s_linking = makeTwoArgFunction(name); }

void setOneArgFunctions(const std::string& names) {
    std::vector<std::string> tokens;
    Tokenize(names, tokens);
    s_oneArg = makeOneArgFunctions(tokens);
}

void setTwoArgFunctions(const std::string& names) {
    std::vector<std::string> tokens;
    Tokenize(names, tokens);
    s_twoArg = makeTwoArgFunctions(tokens);
}

void clearFunctions() {
    s_oneArg.clear();
    s_twoArg.clear();
    s_linking.reset();
}

const OneArgSet& oneArgFunctions() { return s_oneArg; }
const TwoArgSet& twoArgFunctions() { return s_twoArg; }
const TwoArgFunction* linkingFunction() { return s_linking.get(); }

// Any run of delimiter characters separates tokens, and leading or trailing ones make none: "  + -
// *" fills "+", "-", "*" and returns 3, while an empty text returns 0.
int Tokenize(const std::string& text, std::vector<std::string>& tokens, const std::string& delimiters) {
    tokens.clear();
    std::string::size_type start = text.find_first_not_of(delimiters);
    while (start != std::string::npos) {
        std::string::size_type stop = text.find_first_of(delimiters, start);
        tokens.push_back(text.substr(start, stop == std::string::npos ? std::string::npos : stop - start));
        if (stop == std::string::npos) break;
        start = text.find_first_not_of(delimiters, stop);
    }
    return int(tokens.size());
}

}  // namespace GEP
