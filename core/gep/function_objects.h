// The engine's function objects: two abstract bases and the thirteen
// functions a rule may use. A function that refuses its argument throws the
// integer 0; only Chromosome::evaluate catches it.
#pragma once

#include <cmath>
#include <string>

#include "platform/c_numbers.h"

namespace GEP {

// The bases name their argument and result types themselves, as the
// standard function adaptors expect.
template <typename T>
struct twoArg {
    using first_argument_type = T;
    using second_argument_type = T;
    using result_type = T;

    virtual ~twoArg() = default;
    virtual T operator()(const T& /*a*/, const T& /*b*/) const { return T(0.0); }
    virtual std::string name() const { return "generic two arg"; }
};

template <typename T>
struct oneArg {
    using argument_type = T;
    using result_type = T;

    virtual ~oneArg() = default;
    virtual T operator()(const T& /*a*/) const { return T(0.0); }
    virtual std::string name() const { return "generic one arg"; }
};

// int(x) rounds toward zero; NaN and out-of-range values must not be
// undefined behaviour, so they go through the saturating conversion.
inline int toInt(double x) { return platform::TruncateToInt(x); }

template <typename T>
struct tfand : twoArg<T> {
    T operator()(const T& a, const T& b) const override { return T(toInt(a) & toInt(b)); }
    std::string name() const override { return "&"; }
};

template <typename T>
struct tfor : twoArg<T> {
    T operator()(const T& a, const T& b) const override { return T(toInt(a) | toInt(b)); }
    std::string name() const override { return "|"; }
};

template <typename T>
struct tfplus : twoArg<T> {
    T operator()(const T& a, const T& b) const override { return a + b; }
    std::string name() const override { return "+"; }
};

template <typename T>
struct tfminus : twoArg<T> {
    T operator()(const T& a, const T& b) const override { return a - b; }
    std::string name() const override { return "-"; }
};

template <typename T>
struct tfmul : twoArg<T> {
    T operator()(const T& a, const T& b) const override { return a * b; }
    std::string name() const override { return "*"; }
};

template <typename T>
struct tfdiv : twoArg<T> {
    T operator()(const T& a, const T& b) const override {
        if (b == T(0)) throw 0;  // -0.0 compares equal and is refused too; NaN is not
        return a / b;
    }
    std::string name() const override { return "/"; }
};

template <typename T>
struct tfnot : oneArg<T> {
    T operator()(const T& a) const override { return toInt(a) == 0 ? T(1) : T(0); }
    std::string name() const override { return "~"; }
};

template <typename T>
struct tfsqrt : oneArg<T> {
    T operator()(const T& a) const override {
        if (a < T(0)) throw 0;
        return std::sqrt(a);
    }
    std::string name() const override { return "sqrt"; }
};

template <typename T>
struct tfsin : oneArg<T> {
    T operator()(const T& a) const override { return std::sin(a); }
    std::string name() const override { return "sin"; }
};

template <typename T>
struct tfcos : oneArg<T> {
    T operator()(const T& a) const override { return std::cos(a); }
    std::string name() const override { return "cos"; }
};

template <typename T>
struct tftan : oneArg<T> {
    // The same domain test as ln, kept as the stored rules were evolved with it.
    T operator()(const T& a) const override {
        if (a <= T(0)) throw 0;
        return std::tan(a);
    }
    std::string name() const override { return "tan"; }
};

template <typename T>
struct tfexp : oneArg<T> {
    T operator()(const T& a) const override { return std::exp(a); }
    std::string name() const override { return "exp"; }
};

template <typename T>
struct tfln : oneArg<T> {
    T operator()(const T& a) const override {
        if (a <= T(0)) throw 0;
        return std::log(a);
    }
    std::string name() const override { return "ln"; }
};

}  // namespace GEP
