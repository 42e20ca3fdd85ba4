// The XML layer: decoding, lookups, typed getters with write-back, the quiet
// failure conventions, document lifetime, and that outside input cannot make
// the parser read anything but the text itself.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <thread>

#include "exchange/xml/xml_document.h"
#include "exchange/xml/xml_setup.h"
#include "platform/text_encoding.h"
#include "tests/support/temp_dir.h"

namespace {

// Converts UTF-8 test text into the GBK bytes the server sends. The conversion is assumed to
// succeed for every text used here.
std::string Gbk(const std::string& utf8) { return platform::Utf8ToGbk(utf8).value(); }

// "镕" is in GBK but not in GB2312, as in many stock names.
const std::string kGbkOnlyName = "朱镕基";

// Initialises the XML layer once for the whole suite, before any test runs.
class XmlLayerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { xml::InitXmlLayer(); }
};

// LoadXml reads the bytes as GBK whatever encoding the declaration names, or when there is none.
// The GBK-only character shows the text is not read as GB2312. GetValue returns UTF-8, and a
// document loaded from memory has an empty path.
TEST_F(XmlLayerTest, LoadXmlReadsGbkWhateverTheDeclarationSays) {
    struct Case {
        const char* name;
        std::string declaration;
    };
    const Case cases[] = {
        {"gb2312", "<?xml version=\"1.0\" encoding=\"gb2312\"?>"},
        {"utf-8", "<?xml version=\"1.0\" encoding=\"utf-8\"?>"},
        {"iso-8859-1", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"},
        {"none", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CXmlDocument doc;
        ASSERT_TRUE(doc.LoadXml(c.declaration + Gbk("<r><abbr>" + kGbkOnlyName + "</abbr></r>")));
        EXPECT_EQ(doc.GetRoot()->GetChild("abbr", true)->GetValue(), kGbkOnlyName);
        EXPECT_EQ(doc.GetPath(), "");
    }
}

// Open, unlike LoadXml, follows the file's declaration. A GB2312-declared file still yields the
// GBK-only character, and a UTF-8 file gives the same name back. GetPath returns the path that was
// passed.
TEST_F(XmlLayerTest, OpenFollowsTheFileDeclaration) {
    testsupport::TempDir dir;
    dir.WriteFile("gbk.opx", "<?xml version=\"1.0\" encoding=\"GB2312\"?>\r\n" +
                                 Gbk("<root><record><name>" + kGbkOnlyName + "</name></record></root>"));
    dir.WriteFile("utf8.xml",
                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?><root><name>" + kGbkOnlyName + "</name></root>");

    CXmlDocument gbk;
    ASSERT_TRUE(gbk.Open((dir / "gbk.opx").string()));
    EXPECT_EQ(gbk.GetPath(), (dir / "gbk.opx").string());
    // The //record expression finds records at any depth below the root.
    auto records = gbk.SelectNodes("//record");
    ASSERT_EQ(records->GetCount(), 1);
    EXPECT_EQ(records->GetItem(0)->GetChild("name", true)->GetValue(), kGbkOnlyName);

    CXmlDocument utf8;
    ASSERT_TRUE(utf8.Open((dir / "utf8.xml").string()));
    EXPECT_EQ(utf8.GetRoot()->GetChild("name", true)->GetValue(), kGbkOnlyName);
}

// Opening a missing file or a directory fails and leaves the loaded document open and unchanged.
TEST_F(XmlLayerTest, OpenOfAMissingFileKeepsTheCurrentDocument) {
    testsupport::TempDir dir;
    CXmlDocument doc;
    ASSERT_TRUE(doc.LoadXml("<r><a>1</a></r>"));
    EXPECT_FALSE(doc.Open((dir / "missing.opx").string()));
    EXPECT_FALSE(doc.Open(dir.path().string()));  // a directory is no file
    EXPECT_TRUE(doc.IsOpen());
    EXPECT_EQ(doc.GetRoot()->GetChild("a", true)->GetValueInt(0), 1);

    // A file one byte over the limit is refused as a missing one; at the
    // limit it is read.
    const std::string text = "<r><a>2</a></r>";
    dir.WriteFile("small.xml", text);
    // The second argument is a byte limit. With the text's size minus one the file is refused and
    // the old document stays; with exactly its size the file is read.
    EXPECT_FALSE(doc.Open((dir / "small.xml").string(), text.size() - 1));
    EXPECT_EQ(doc.GetRoot()->GetChild("a", true)->GetValueInt(0), 1);
    ASSERT_TRUE(doc.Open((dir / "small.xml").string(), text.size()));
    EXPECT_EQ(doc.GetRoot()->GetChild("a", true)->GetValueInt(0), 2);

    // A parse failure, unlike a missing file, closes the current document but still records the
    // new path.
    dir.WriteFile("broken.opx", "<root><record>");
    EXPECT_FALSE(doc.Open((dir / "broken.opx").string()));
    EXPECT_FALSE(doc.IsOpen());
    EXPECT_EQ(doc.GetPath(), (dir / "broken.opx").string());
}

// After a failed LoadXml, every call on the empty document returns a neutral result instead of
// failing: lists count -1, elements are empty, getters return their default, GetText leaves its
// argument untouched and returns false, and SetText returns false.
TEST_F(XmlLayerTest, MalformedAnswerFailsQuietlyEverywhere) {
    const char* answers[] = {"<auth><update>2010</update>", "not xml at all", "", "<a></b>", "\xff\xfe<a/>"};
    for (const char* answer : answers) {
        SCOPED_TRACE(answer);
        CXmlDocument doc;
        EXPECT_FALSE(doc.LoadXml(answer));
        auto root = doc.GetRoot();
        EXPECT_TRUE(root->IsEmpty());
        // A count of -1 means there is no document. It is distinct from 0, which is a query that
        // matches nothing.
        EXPECT_EQ(doc.SelectNodes("//daily")->GetCount(), -1);
        auto child = root->GetChild("update", true);
        EXPECT_TRUE(child->IsEmpty());
        EXPECT_EQ(child->GetValueInt(7), 7);
        EXPECT_FLOAT_EQ(child->GetValueFloat(1.5f), 1.5f);
        EXPECT_EQ(child->GetValue("x"), "x");
        EXPECT_EQ(child->GetValue(), "");
        std::string text = "unchanged";
        EXPECT_FALSE(child->GetText(text));
        EXPECT_EQ(text, "unchanged");
        EXPECT_FALSE(child->SetText("y"));
        EXPECT_EQ(root->GetChildren()->GetCount(), -1);
        EXPECT_TRUE(doc.SelectNodes("//x")->GetItem(0)->IsEmpty());
    }
}

// Typed getters on an empty element write their default back as text. For example, 7 becomes "7",
// 1.5 becomes "1.500000", and a text default is stored as given.
TEST_F(XmlLayerTest, GettersWriteTheirDefaultIntoEmptyElements) {
    CXmlDocument doc;
    ASSERT_TRUE(doc.LoadXml("<r><i/><f></f><t/><n>12abc</n><z>abc</z><w> 3.25 </w></r>"));
    auto root = doc.GetRoot();
    std::string text;

    EXPECT_EQ(root->GetChild("i", true)->GetValueInt(7), 7);
    ASSERT_TRUE(root->GetChild("i", false)->GetText(text));
    EXPECT_EQ(text, "7");

    EXPECT_FLOAT_EQ(root->GetChild("f", true)->GetValueFloat(1.5f), 1.5f);
    root->GetChild("f", false)->GetText(text);
    EXPECT_EQ(text, "1.500000");

    EXPECT_EQ(root->GetChild("t", true)->GetValue("默认"), "默认");
    root->GetChild("t", false)->GetText(text);
    EXPECT_EQ(text, "默认");

    // Non-empty texts convert like atoi / atof and are left alone.
    EXPECT_EQ(root->GetChild("n", true)->GetValueInt(5), 12);
    // "abc" reads 0, not the default 5, because only empty elements take the default.
    EXPECT_EQ(root->GetChild("z", true)->GetValueInt(5), 0);
    // Whitespace around 3.25 does not stop the conversion.
    EXPECT_FLOAT_EQ(root->GetChild("w", true)->GetValueFloat(0), 3.25f);
    root->GetChild("z", false)->GetText(text);
    EXPECT_EQ(text, "abc");

    // A missing field is added as an empty element, as the callers rely on.
    EXPECT_EQ(root->GetChild("volume", true)->GetValueInt(0), 0);
    // GetChild with true creates the missing element; with false it only looks it up, so "other"
    // stays absent.
    EXPECT_FALSE(root->GetChild("volume", false)->IsEmpty());
    EXPECT_TRUE(root->GetChild("other", false)->IsEmpty());
}

// Lookups match the local name. The prefixed s:code is found as code, the first match wins over
// the later unprefixed code, and asking for the qualified name s:code finds nothing.
TEST_F(XmlLayerTest, ChildLookupComparesLocalNames) {
    CXmlDocument doc;
    ASSERT_TRUE(
        doc.LoadXml("<r xmlns:s=\"urn:stock\"><s:code>600000</s:code><x:abbr>P</x:abbr><code>second</code></r>"));
    auto root = doc.GetRoot();
    EXPECT_EQ(root->GetChild("code", true)->GetValue(), "600000");
    EXPECT_EQ(root->GetChild("abbr", true)->GetValue(), "P");  // undeclared prefix
    EXPECT_TRUE(root->GetChild("s:code", false)->IsEmpty());
}

// Matches come back in document order at any depth. An index outside 0..count-1 gives an empty
// element rather than an error.
TEST_F(XmlLayerTest, ListsKeepDocumentOrderAndBounds) {
    CXmlDocument doc;
    ASSERT_TRUE(doc.LoadXml("<r><a><divid>1</divid></a>text<divid>2</divid><!-- c --><b/><divid>3</divid></r>"));
    auto all = doc.SelectNodes("//divid");
    ASSERT_EQ(all->GetCount(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(all->GetItem(i)->GetValueInt(0), i + 1);
    EXPECT_TRUE(all->GetItem(3)->IsEmpty());
    EXPECT_TRUE(all->GetItem(-1)->IsEmpty());

    // Only element children are counted (a, divid, b, divid); the text and the comment are left
    // out.
    EXPECT_EQ(doc.GetRoot()->GetChildren()->GetCount(), 4);  // elements only
    EXPECT_EQ(doc.SelectNodes("//none")->GetCount(), 0);
    // An invalid expression and one that yields a number rather than nodes both give -1.
    EXPECT_EQ(doc.SelectNodes("//[bad")->GetCount(), -1);
    EXPECT_EQ(doc.SelectNodes("count(//divid)")->GetCount(), -1);
    // GetValue joins all descendant text in order and skips the comment: "1" + "text" + "2" + "3".
    EXPECT_EQ(doc.GetRoot()->GetValue(), "1text23");
}

// Lists and elements taken from a document stay usable after Close, and after the document itself
// is destroyed.
TEST_F(XmlLayerTest, ElementsOutliveTheirDocument) {
    std::unique_ptr<CXmlElement> name;
    std::unique_ptr<CXmlElementList> items;
    {
        CXmlDocument doc;
        ASSERT_TRUE(doc.LoadXml("<r><item><name>A</name></item><item><name>B</name></item></r>"));
        items = doc.SelectNodes("item");
        name = items->GetItem(0)->GetChild("name", true);
        doc.Close();
        EXPECT_TRUE(doc.GetRoot()->IsEmpty());
    }
    EXPECT_EQ(name->GetValue(), "A");
    EXPECT_EQ(items->GetItem(1)->GetChild("name", true)->GetValue(), "B");

    // Replacing a parent's text leaves elements taken from inside it valid.
    CXmlElement holder(items->GetItem(1));
    auto inner = holder.GetChild("name", true);
    // SetText replaces the item's whole content, including its name child, with plain text. The
    // element taken from inside it beforehand still reads B.
    EXPECT_TRUE(holder.SetText("flat"));
    EXPECT_EQ(holder.GetValue(), "flat");
    EXPECT_EQ(inner->GetValue(), "B");

    CXmlElement moved(std::move(name));
    EXPECT_EQ(moved.GetValue(), "A");
    // Assigning a new default element replaces the moved-in one, leaving the holder empty.
    moved = std::make_unique<CXmlElement>();
    EXPECT_TRUE(moved.IsEmpty());
}

// Four ways of pulling in the file are tried: an external entity, a parameter entity from a DTD
// file, an external DTD subset, and XInclude. Through both LoadXml and Open, none may bring the
// file's contents into the text. The load results themselves are not checked; only leaked text
// fails the test.
TEST_F(XmlLayerTest, ExternalEntitiesAndDtdsAreNeverLoaded) {
    testsupport::TempDir dir;
    dir.WriteFile("secret.txt", "TOPSECRET");
    dir.WriteFile("evil.dtd", "<!ENTITY leak SYSTEM \"file://" + (dir / "secret.txt").string() + "\">");
    const std::string secretUri = "file://" + (dir / "secret.txt").string();
    const std::string documents[] = {
        "<!DOCTYPE r [<!ENTITY x SYSTEM \"" + secretUri + "\">]><r><v>&x;</v></r>",
        "<!DOCTYPE r [<!ENTITY % p SYSTEM \"file://" + (dir / "evil.dtd").string() + "\"> %p;]><r><v>&leak;</v></r>",
        "<!DOCTYPE r SYSTEM \"file://" + (dir / "evil.dtd").string() + "\"><r><v>&leak;</v></r>",
        "<r xmlns:xi=\"http://www.w3.org/2001/XInclude\"><v><xi:include href=\"" + secretUri +
            "\" parse=\"text\"/></v></r>",
    };
    for (const auto& text : documents) {
        SCOPED_TRACE(text);
        CXmlDocument doc;
        doc.LoadXml(text);
        EXPECT_EQ(doc.GetRoot()->GetValue().find("TOPSECRET"), std::string::npos);
        dir.WriteFile("doc.xml", text);
        doc.Open((dir / "doc.xml").string());
        EXPECT_EQ(doc.GetRoot()->GetValue().find("TOPSECRET"), std::string::npos);
    }
}

// A flat entity used many times costs its size at every use when read; no
// answer or strategy file carries a DTD, so any DTD refuses the document.
TEST_F(XmlLayerTest, DocumentsWithADtdAreRefused) {
    // 2000 uses of a 1000-byte entity would expand to about two million bytes. The test expects
    // the document to be refused instead.
    std::string uses;
    for (int i = 0; i < 2000; ++i) uses += "&e;";
    // Every DOCTYPE form is refused, whether it has an internal subset, a bare name, a SYSTEM id
    // or a PUBLIC id.
    const std::string documents[] = {
        "<!DOCTYPE r [<!ENTITY e \"" + std::string(1000, 'x') + "\">]><r><v>" + uses + "</v></r>",
        "<!DOCTYPE r [<!ELEMENT r ANY>]><r/>",
        "<!DOCTYPE r><r/>",
        "<?xml version=\"1.0\"?><!DOCTYPE r SYSTEM \"r.dtd\"><r/>",
        "<!DOCTYPE r PUBLIC \"-//x//y\" \"r.dtd\"><r/>",
    };
    testsupport::TempDir dir;
    for (const auto& text : documents) {
        SCOPED_TRACE(text.substr(0, 40));
        CXmlDocument doc;
        EXPECT_FALSE(doc.LoadXml(text));
        EXPECT_TRUE(doc.GetRoot()->IsEmpty());
        dir.WriteFile("doc.xml", text);
        EXPECT_FALSE(doc.Open((dir / "doc.xml").string()));
        EXPECT_TRUE(doc.GetRoot()->IsEmpty());
    }
    // Predefined and character references still work without a DTD: &amp; and &#x41; give "&A".
    CXmlDocument plain;
    EXPECT_TRUE(plain.LoadXml("<?xml version=\"1.0\" encoding=\"gb2312\"?><r>&amp;&#x41;</r>"));
    EXPECT_EQ(plain.GetRoot()->GetValue(), "&A");
}

// Parse and XPath errors on a worker thread must write nothing to stderr. stderr is sent to a file
// while the thread runs and restored afterwards, and the file must be empty.
TEST_F(XmlLayerTest, PrintsNothingOnAWorkerThread) {
    testsupport::TempDir dir;
    // Flushing before the redirect keeps earlier buffered output out of the file; flushing after
    // it keeps the thread's output inside.
    fflush(stderr);
    int saved = dup(STDERR_FILENO);
    int sink = open((dir / "stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(sink, STDERR_FILENO);
    std::thread worker([] {
        CXmlDocument doc;
        doc.LoadXml("<a><b></a>");
        // Combines a DTD, an external entity and an undefined entity, all of which could produce
        // diagnostics.
        doc.LoadXml("<!DOCTYPE a [<!ENTITY x SYSTEM \"/nonexistent\">]><a>&x;&undefined;</a>");
        doc.LoadXml("<a/>");
        doc.SelectNodes("//[[bad");
        // An unknown function name is an XPath error of a different kind than bad syntax.
        doc.SelectNodes("unknownfn(1)");
    });
    worker.join();
    fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);
    close(sink);
    EXPECT_EQ(dir.ReadFile("stderr.txt"), "");
}

}  // namespace
