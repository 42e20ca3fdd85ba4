// Which fetched texts go on to the workers.
#include "exchange/fetch/answer_acceptance.h"

#include <gtest/gtest.h>

namespace {

using fetch::AcceptAnswer;
using fetch::AcceptPoolAnswer;

// For AcceptAnswer a text must be longer than ten bytes after blanks are trimmed from both ends,
// and it must also parse. AcceptPoolAnswer has no length floor in these cases, so "<a/>" and
// ten-byte XML pass it. Blank, non-XML and cut XML texts fail both checks.
TEST(AnswerAcceptance, ShortAnswersFailAndLongerOnesMustParse) {
    struct Case {
        const char* name;
        std::string text;
        bool accepted;
        bool poolAccepted;
    };
    const Case cases[] = {
        // name                 text                          answer  pool
        {"empty", "", false, false},
        {"blanks only", " \t\r\n ", false, false},
        {"10 bytes, valid XML", "<r>123</r>", false, true},
        {"11 bytes", "<r>1234</r>", true, true},
        {"11 after trimming", " \r\n\t<r>1234</r>\r\n ", true, true},
        {"10 after trimming", "\r\n<r>123</r>\r\n\r\n", false, true},
        {"long, not XML", "Internal Server Error", false, false},
        {"long, cut XML", "<root><daily><date>2010", false, false},
        {"pool, short valid", "<a/>", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CXmlDocument doc, pool;
        EXPECT_EQ(AcceptAnswer(c.text, doc), c.accepted);
        // IsOpen follows the verdict, so a rejected text leaves the document closed rather than
        // half filled.
        EXPECT_EQ(doc.IsOpen(), c.accepted);
        EXPECT_EQ(AcceptPoolAnswer(c.text, pool), c.poolAccepted);
    }
}

// A document reused after an accepted answer must come out empty once a later text is rejected, so
// a caller cannot read the earlier answer's nodes by mistake.
TEST(AnswerAcceptance, ARejectedAnswerLeavesNoEarlierDocument) {
    CXmlDocument doc;
    ASSERT_TRUE(AcceptAnswer("<root><a>1</a></root>", doc));
    EXPECT_FALSE(AcceptAnswer("short", doc));
    EXPECT_TRUE(doc.GetRoot()->IsEmpty());
}

}  // namespace
