/*
 * Parses short XML texts and checks what the element handles give back: names, attributes,
 * children in document order, parents and raw inner text. The first test walks well-formed input.
 * The second takes the edges: malformed text throws, while text without any element gives a
 * document whose lookups come back null or empty.
 */
#include <gtest/gtest.h>

#include "displaykit/KitError.h"
#include "windowkit/XmlDocument.h"

using windowkit::XmlDocument;
using windowkit::XmlElement;

namespace {

TEST(XmlDocumentTest, WalksElementsAndAttributesInDocumentOrder) {
    auto doc = XmlDocument::parse(
        "<?xml version=\"1.0\"?>\n<!-- head -->\n<root a=\"1\" b=\"&lt;two&gt;\">\n"
        "  text <one x=\"\"/><two/>more<one y=\"3\"><inner/></one><![CDATA[<raw>]]>\n</root>");
    XmlElement root = doc.firstElement();
    ASSERT_TRUE(root);
    EXPECT_EQ(root.name(), "root");
    EXPECT_EQ(root.attribute("b"), std::optional<std::string>("<two>"));
    EXPECT_EQ(root.attributes(),
              (std::vector<std::pair<std::string, std::string>>{{"a", "1"}, {"b", "<two>"}}));
    EXPECT_FALSE(root.attribute("B").has_value());

    // Only direct child elements count: the text, the CDATA section and the nested inner element
    // are left out, so one, two and one make 3.
    auto children = root.elements();
    ASSERT_EQ(children.size(), 3u);
    EXPECT_EQ(children[1].name(), "two");
    auto ones = root.elements("one");
    ASSERT_EQ(ones.size(), 2u);
    // Present but empty is not absent.
    EXPECT_TRUE(ones[0].hasAttribute("x"));
    EXPECT_EQ(ones[0].attribute("x"), std::optional<std::string>(""));
    EXPECT_FALSE(ones[0].hasAttribute("y"));
    EXPECT_EQ(root.firstElement("one"), ones[0]);
    // Going down and up again gives an equal handle, and above the root there is a null element,
    // not the document.
    EXPECT_EQ(ones[1].firstElement().parent(), ones[1]);
    EXPECT_TRUE(root.parent().isNull());
    EXPECT_NE(root.innerData().find("<raw>"), std::string::npos);

    // Elements keep their document alive.
    XmlElement kept = XmlDocument::parse("<a><b c=\"d\"/></a>").firstElement().firstElement();
    EXPECT_EQ(kept.attribute("c"), std::optional<std::string>("d"));
    EXPECT_EQ(kept.toString(), "<b c=\"d\"/>");
}

TEST(XmlDocumentTest, MalformedTextThrowsNamingTheSource) {
    try {
        XmlDocument::parse("<a><b></a>", "layouts/menu.xml");
        FAIL() << "no error";
    } catch (const displaykit::KitError& e) {
        std::string message = e.what();
        EXPECT_NE(message.find("layouts/menu.xml"), std::string::npos) << message;
        EXPECT_NE(message.find("offset"), std::string::npos) << message;
    }
    // No element at all is not a parse error: the document is simply empty.
    EXPECT_TRUE(XmlDocument::parse("").firstElement().isNull());
    EXPECT_TRUE(XmlDocument::parse("<!-- only -->").elements().empty());
    // A default-made element is null, and reading from it gives empty results instead of failing.
    XmlElement none;
    EXPECT_EQ(none.name(), "");
    EXPECT_TRUE(none.elements().empty());
    EXPECT_FALSE(none.attribute("x").has_value());
}

}  // namespace
