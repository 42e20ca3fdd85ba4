// The process-wide function sets and linking function of the engine, their
// factories and the name splitter. Not locked: one user at a time sets them,
// evaluates and finally calls clearFunctions.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/gep/function_objects.h"

namespace GEP {

using OneArgFunction = oneArg<double>;
using TwoArgFunction = twoArg<double>;
using OneArgSet = std::vector<std::unique_ptr<OneArgFunction>>;
using TwoArgSet = std::vector<std::unique_ptr<TwoArgFunction>>;

// New object for "&", "|", "+", "-", "*", "/"; null for any other name.
std::unique_ptr<TwoArgFunction> makeTwoArgFunction(const std::string& name);
// New object for "~", "sqrt", "sin", "cos", "tan", "exp", "ln"; null otherwise.
std::unique_ptr<OneArgFunction> makeOneArgFunction(const std::string& name);

// One new object per known name, in the order of the names; unknown names are skipped.
OneArgSet makeOneArgFunctions(const std::vector<std::string>& names);
TwoArgSet makeTwoArgFunctions(const std::vector<std::string>& names);

// Replacing a set or the linking function releases the replaced objects.
void setLinkingFunction(const std::string& name);
void setOneArgFunctions(const std::string& names);
void setTwoArgFunctions(const std::string& names);
void clearFunctions();

const OneArgSet& oneArgFunctions();
const TwoArgSet& twoArgFunctions();
// Null when none is set (or the name was unknown).
const TwoArgFunction* linkingFunction();

// Empties tokens, fills it with the tokens of text and returns their number.
int Tokenize(const std::string& text, std::vector<std::string>& tokens, const std::string& delimiters = " ");

}  // namespace GEP
