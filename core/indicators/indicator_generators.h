// The seven indicator generators. The data hub creates them in this order and
// sets their parameters; their states, in the same order, are the letters a to u.
#pragma once

#include <memory>
#include <vector>

#include <string>

#include "core/indicators/indicator_data_generator.h"

// Params 5, 10, 30. Lines MA1, MA2, MA3. States a, b, c.
class CMaDataGenerator : public CIndicatorDataGenerator {
public:
    std::string GetName() const override { return "MA"; }
    void Generate(const IndicatorInput& input) override;
};

// Params 5, 10, 20. Lines volume, MA1, MA2, MA3. States d, e, f.
class CVolDataGenerator : public CIndicatorDataGenerator {
public:
    std::string GetName() const override { return "VOL"; }
    void Generate(const IndicatorInput& input) override;
};

// Params 12, 26, 9. Lines DIFF, DEA, MACD. States g, h, i.
class CMacdDataGenerator : public CIndicatorDataGenerator {
public:
    std::string GetName() const override { return "MACD"; }
    void Generate(const IndicatorInput& input) override;
};

// Params 9, 3, 3. Lines K, D, J (clamped to 0..100). States j, k, l.
class CKdjDataGenerator : public CIndicatorDataGenerator {
public:
    std::string GetName() const override { return "KDJ"; }
    void Generate(const IndicatorInput& input) override;
};

// Params 14. Line CCI. States m, n, o.
class CCciDataGenerator : public CIndicatorDataGenerator {
public:
    std::string GetName() const override { return "CCI"; }
    void Generate(const IndicatorInput& input) override;
};

// Params 6, 12, 24. Lines RSI1, RSI2, RSI3. States p, q, r.
class CRsiDataGenerator : public CIndicatorDataGenerator {
public:
    std::string GetName() const override { return "RSI"; }
    void Generate(const IndicatorInput& input) override;
};

// Params 26, 2. Lines UPPER, MID, LOWER. States s, t, u.
class CBollDataGenerator : public CIndicatorDataGenerator {
public:
    std::string GetName() const override { return "BOLL"; }
    void Generate(const IndicatorInput& input) override;
};

// The seven generators in creation order (MA, VOL, MACD, KDJ, CCI, RSI,
// BOLL) with the data hub's parameters.
std::vector<std::unique_ptr<CIndicatorDataGenerator>> CreateHubIndicatorGenerators();
