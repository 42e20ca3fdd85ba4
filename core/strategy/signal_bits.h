// One yes/no value per training day, 64 days to a word. Bits past the last
// day are kept 0 by every operation that could set them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace GEP {

class SignalBits {
public:
    SignalBits() = default;
    explicit SignalBits(std::size_t size) : size_(size), words_((size + 63) / 64, 0) {}

    std::size_t size() const { return size_; }
    std::size_t wordCount() const { return words_.size(); }
    std::uint64_t* words() { return words_.data(); }
    const std::uint64_t* words() const { return words_.data(); }

    bool test(std::size_t i) const { return (words_[i / 64] >> (i % 64)) & 1u; }
    void set(std::size_t i, bool on = true) {
        const std::uint64_t bit = std::uint64_t{1} << (i % 64);
        words_[i / 64] = on ? (words_[i / 64] | bit) : (words_[i / 64] & ~bit);
    }

    // The mask of valid bits in the last word (all ones when it is full).
    std::uint64_t lastWordMask() const {
        const std::size_t rest = size_ % 64;
        return rest == 0 ? ~std::uint64_t{0} : (std::uint64_t{1} << rest) - 1;
    }

    // Index of the first day at or after from whose bit equals value; size()
    // when there is none.
    std::size_t find(std::size_t from, bool value) const;

    bool operator==(const SignalBits& other) const = default;

private:
    std::size_t size_ = 0;
    std::vector<std::uint64_t> words_;
};

}  // namespace GEP
