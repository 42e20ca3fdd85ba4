#include "core/data/gene_codec.h"

#include <limits>

Blob EncodeGenes(const std::vector<std::int16_t>& symbols) {
    Blob blob;
    blob.reserve(symbols.size() * 2);
    for (std::int16_t s : symbols) {
        const auto u = static_cast<std::uint16_t>(s);
        blob.push_back(static_cast<std::uint8_t>(u & 0xFF));
        blob.push_back(static_cast<std::uint8_t>(u >> 8));
    }
    return blob;
}

std::vector<std::int16_t> DecodeGenes(const Blob& blob) {
    std::vector<std::int16_t> symbols(blob.size() / 2);
    for (std::size_t i = 0; i < symbols.size(); ++i) {
        const auto u = static_cast<std::uint16_t>(blob[2 * i] | (blob[2 * i + 1] << 8));
        symbols[i] = static_cast<std::int16_t>(u);
    }
    return symbols;
}

std::optional<GeneShape> CheckGeneShape(long long nums, long long leng, std::size_t symbolCount) {
    // A favourite without a strategy: nothing stored, nothing to check.
    if (nums == 0 && leng == 0 && symbolCount == 0) return GeneShape{};
    constexpr long long kMaxField = std::numeric_limits<std::uint16_t>::max();
    // Bounded to 16 bits each, so the product cannot overflow and a pair of
    // negatives cannot match the count.
    if (nums < 1 || leng < 1 || nums > kMaxField || leng > kMaxField) return std::nullopt;
    if (static_cast<unsigned long long>(nums * leng) != symbolCount) return std::nullopt;
    return GeneShape{static_cast<std::uint16_t>(nums), static_cast<std::uint16_t>(leng)};
}
