/*
 * Trims a fetched answer and passes it to the XML document only when it is long enough; a text
 * rejected here closes the document rather than leaving an earlier answer in it.
 */
#include "exchange/fetch/answer_acceptance.h"

namespace fetch {
namespace {

constexpr std::string_view kBlanks = " \t\r\n";
constexpr size_t kShortestAnswer = 11;

}  // namespace

std::string_view TrimAnswer(std::string_view text) {
    size_t begin = text.find_first_not_of(kBlanks);
    if (begin == std::string_view::npos) return {};
    // begin found a non-blank, so find_last_not_of finds one too: two spaces, ab, a space and a
    // line end give begin 2 and length 2.
    return text.substr(begin, text.find_last_not_of(kBlanks) - begin + 1);
}

bool AcceptAnswer(std::string_view text, CXmlDocument& document) {
    std::string_view trimmed = TrimAnswer(text);
    if (trimmed.size() < kShortestAnswer) {
        document.Close();
        return false;
    }
    return document.LoadXml(trimmed);
}

bool AcceptPoolAnswer(std::string_view text, CXmlDocument& document) {
    std::string_view trimmed = TrimAnswer(text);
    if (trimmed.empty()) {
        document.Close();
        return false;
    }
    return document.LoadXml(trimmed);
}

}  // namespace fetch
