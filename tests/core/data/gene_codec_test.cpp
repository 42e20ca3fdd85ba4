/*
 * Checks three things: the two-byte gene encoding, the test that a stored count and length fit a
 * decoded symbol list, and the mapping between gene symbols and letters.
 */
#include "core/data/gene_codec.h"

#include <gtest/gtest.h>

#include "core/data/gene_letters.h"

TEST(GeneCodecTest, SixteenBitLittleEndianSigned) {
    const std::vector<std::int16_t> symbols{0, -1, -2, 1, 21, 0x1234, -32768, 32767};
    const Blob blob = EncodeGenes(symbols);
    // Each symbol becomes the two little-endian bytes of its 16-bit two's complement: 21 is 15 00,
    // 0x1234 is 34 12, and -32768 is 00 80.
    EXPECT_EQ(blob,
              (Blob{0x00, 0x00, 0xFF, 0xFF, 0xFE, 0xFF, 0x01, 0x00, 0x15, 0x00, 0x34, 0x12, 0x00, 0x80, 0xFF, 0x7F}));
    EXPECT_EQ(DecodeGenes(blob), symbols);

    Blob odd = blob;
    // A trailing odd byte is dropped, and a lone byte decodes to nothing.
    odd.push_back(0x05);
    EXPECT_EQ(DecodeGenes(odd), symbols);
    EXPECT_TRUE(DecodeGenes(Blob{0x05}).empty());
}

TEST(GeneCodecTest, ShapeCheck) {
    struct Case {
        long long nums, leng;
        std::size_t count;
        bool ok;
    };
    // A shape passes when count times length equals the symbol count with both positive, or when
    // all three are zero. 65536 x 1 is refused even though the product matches, while 65535 x 2 is
    // accepted.
    const Case cases[] = {
        // NUMS   LENG   symbols  accepted
        {3, 23, 69, true}, {0, 0, 0, true},  {1, 1, 1, true},  {3, 23, 68, false},       {-3, -23, 69, false},
        {0, 23, 0, false}, {3, 0, 0, false}, {0, 0, 1, false}, {65536, 1, 65536, false}, {65535, 2, 131070, true},
    };
    for (const auto& c : cases) {
        const auto shape = CheckGeneShape(c.nums, c.leng, c.count);
        EXPECT_EQ(shape.has_value(), c.ok) << c.nums << " x " << c.leng << " for " << c.count;
        if (shape && c.ok) {
            EXPECT_EQ(shape->count, c.nums);
            EXPECT_EQ(shape->length, c.leng);
        }
    }
}

TEST(GeneLettersTest, MappingBothWays) {
    struct Case {
        int symbol;
        char letter;
    };
    // 0, -1 and -2 map to A, B and C, and 1 to 21 map to a to u; any other value has no letter.
    const Case cases[] = {{0, 'A'}, {-1, 'B'}, {-2, 'C'}, {1, 'a'}, {2, 'b'}, {21, 'u'}};
    for (const auto& c : cases) {
        EXPECT_EQ(GeneSymbolToLetter(c.symbol), c.letter) << c.symbol;
        EXPECT_EQ(GeneLetterToSymbol(c.letter), c.symbol) << c.letter;
    }
    for (int symbol : {-3, 22, -32768, 32767}) EXPECT_EQ(GeneSymbolToLetter(symbol), std::nullopt) << symbol;
    for (char letter : {'D', 'v', '@', '`', 'Z', '0', '\0'}) EXPECT_EQ(GeneLetterToSymbol(letter), std::nullopt);
    EXPECT_EQ(GeneSymbolsToLetters({0, -1, -2, 1, 21}), "ABCau");
    EXPECT_EQ(GeneSymbolsToLetters({1, 22}), std::nullopt);
}
