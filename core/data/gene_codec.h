// The GENE blob: the symbols of a stored rule as 16-bit signed integers in
// little-endian byte order, gene after gene, nothing else.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "core/data/database.h"

Blob EncodeGenes(const std::vector<std::int16_t>& symbols);
// Consecutive byte pairs; an odd last byte is ignored.
std::vector<std::int16_t> DecodeGenes(const Blob& blob);

// The stored shape NUMS x LENG of a rule, checked against its symbol count.
// Both zero with no symbols is a favourite without a strategy; otherwise both
// must be at least 1, fit the context's 16-bit fields, and their product
// (in 64 bits) equal the count. Gives the checked pair, or nullopt.
struct GeneShape {
    std::uint16_t count = 0;
    std::uint16_t length = 0;
};
std::optional<GeneShape> CheckGeneShape(long long nums, long long leng, std::size_t symbolCount);
