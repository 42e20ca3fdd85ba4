/*
 * Finds the first position at or after a start index whose bit equals the wanted value, one word
 * at a time.
 */
#include "core/strategy/signal_bits.h"

#include <bit>

namespace GEP {

std::size_t SignalBits::find(std::size_t from, bool value) const {
    if (from >= size_) return size_;
    std::size_t w = from / 64;
    std::uint64_t word = value ? words_[w] : ~words_[w];
    word &= ~std::uint64_t{0} << (from % 64);
    while (true) {
        if (word != 0) {
            const std::size_t i = w * 64 + static_cast<std::size_t>(std::countr_zero(word));
            // Searching for 0 inverts the zero padding into ones, so a hit past the last day is
            // reported as size().
            return i < size_ ? i : size_;
        }
        if (++w == words_.size()) return size_;
        word = value ? words_[w] : ~words_[w];
    }
}

}  // namespace GEP
