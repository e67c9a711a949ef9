/*
** Standard output: texts and kept bytes leave in the order they were put,
** kept bytes as they were when put, and more than a block or a send's worth
** leaves whole.
*/
#include "capture.h"
#include "output.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Kept bytes are sent from where they lie: they may change only once their
// ticket says they have left, and what left is what they were.
TEST(Output, KeptBytesLeaveInOrderAsTheyWereWhenPut) {
    char kept[] = "kept";
    const std::string output = Output_of([&kept] {
        Put_text("before ");
        const std::uint64_t ticket = Put_kept(kept, 4);
        Put_output(" after\n", 7);
        EXPECT_FALSE(Output_sent(ticket));
        EXPECT_EQ(Send_output(), 0);
        EXPECT_TRUE(Output_sent(ticket));
        kept[0] = 'K';
        Put_kept(kept, 4);
    });
    EXPECT_EQ(output, "before kept after\nKept");
}

// Many small pieces and texts longer than the output's block, mixed: the
// same bytes in the same order, however they are split into sends.
TEST(Output, ManyPiecesAndLongTextsLeaveWholeAndInOrder) {
    static const char LETTERS[] = "abcdefghijklmnopqrstuvwxyz";
    const std::string long_text(200000, '=');
    std::string expected;
    const std::string output = Output_of([&] {
        for (int i = 0; i < 1000; ++i) {
            Put_kept(LETTERS + i % 26, 1);
            expected += LETTERS[i % 26];
            Put_text("-");
            expected += '-';
            if (i % 300 == 0) {
                Put_output(long_text.data(), long_text.size());
                expected += long_text;
            }
        }
    });
    EXPECT_TRUE(output == expected) << output.size() << " bytes for " << expected.size();
}

} // namespace
