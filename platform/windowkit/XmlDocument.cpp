#include "windowkit/XmlDocument.h"

#include <pugixml.hpp>
#include <sstream>

#include "displaykit/KitError.h"

namespace windowkit {

namespace {

pugi::xml_node nodeOf(void* node) { return pugi::xml_node(static_cast<pugi::xml_node_struct*>(node)); }

std::string print(const pugi::xml_node& node) {
    std::ostringstream out;
    node.print(out, "", pugi::format_raw);
    return out.str();
}

}  // namespace

bool XmlElement::isElement() const { return node_ && nodeOf(node_).type() == pugi::node_element; }

bool XmlElement::isDocument() const { return node_ && nodeOf(node_).type() == pugi::node_document; }

namespace {
void requireElement(const XmlElement& node) {
    if (node.isDocument()) throw displaykit::KitError("Bad node type, expected Element but found Document");
}
}  // namespace

std::string XmlElement::name() const { return node_ ? nodeOf(node_).name() : ""; }

bool XmlElement::hasAttribute(const std::string& name) const {
    requireElement(*this);
    return node_ && nodeOf(node_).attribute(name.c_str());
}

std::optional<std::string> XmlElement::attribute(const std::string& name) const {
    requireElement(*this);
    if (!node_) return std::nullopt;
    auto a = nodeOf(node_).attribute(name.c_str());
    if (!a) return std::nullopt;
    return std::string(a.value());
}

std::vector<std::pair<std::string, std::string>> XmlElement::attributes() const {
    requireElement(*this);
    std::vector<std::pair<std::string, std::string>> out;
    if (!node_) return out;
    for (auto a : nodeOf(node_).attributes()) out.emplace_back(a.name(), a.value());
    return out;
}

std::vector<XmlElement> XmlElement::elements() const {
    std::vector<XmlElement> out;
    if (!node_) return out;
    for (auto child : nodeOf(node_).children())
        if (child.type() == pugi::node_element) out.push_back(XmlElement(document_, child.internal_object()));
    return out;
}

std::vector<XmlElement> XmlElement::elements(const std::string& name) const {
    std::vector<XmlElement> out;
    if (!node_) return out;
    for (auto child : nodeOf(node_).children(name.c_str()))
        if (child.type() == pugi::node_element) out.push_back(XmlElement(document_, child.internal_object()));
    return out;
}

XmlElement XmlElement::firstElement() const {
    if (!node_) return {};
    for (auto child : nodeOf(node_).children())
        if (child.type() == pugi::node_element) return XmlElement(document_, child.internal_object());
    return {};
}

XmlElement XmlElement::firstElement(const std::string& name) const {
    if (!node_) return {};
    auto child = nodeOf(node_).child(name.c_str());
    return child ? XmlElement(document_, child.internal_object()) : XmlElement();
}

XmlElement XmlElement::parent() const {
    if (!node_) return {};
    auto p = nodeOf(node_).parent();
    return p && p.type() == pugi::node_element ? XmlElement(document_, p.internal_object()) : XmlElement();
}

XmlElement XmlElement::parentNode() const {
    if (!node_) return {};
    auto p = nodeOf(node_).parent();
    return p ? XmlElement(document_, p.internal_object()) : XmlElement();
}

void XmlElement::detach() {
    if (!node_) return;
    auto node = nodeOf(node_);
    auto p = node.parent();
    if (!p) return;
    auto document = std::make_shared<pugi::xml_document>();
    auto copy = document->append_copy(node);
    p.remove_child(node);
    document_ = document;
    node_ = copy.internal_object();
}

std::string XmlElement::innerData() const {
    std::string out;
    if (!node_) return out;
    for (auto child : nodeOf(node_).children())
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) out += child.value();
    return out;
}

std::string XmlElement::toString() const { return node_ ? print(nodeOf(node_)) : ""; }

XmlDocument::XmlDocument() : document_(std::make_shared<pugi::xml_document>()) {}

XmlDocument XmlDocument::parse(const std::string& text, const std::string& sourceName) {
    auto document = std::make_shared<pugi::xml_document>();
    auto result = document->load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
    // A text without any element is not refused here: the reader decides what
    // an empty document means (firstElement is null).
    if (!result && result.status != pugi::status_no_document_element) {
        std::string message = "XML parse error";
        if (!sourceName.empty()) message += " in \"" + sourceName + "\"";
        message += ": " + std::string(result.description()) + " at offset " + std::to_string(result.offset);
        throw displaykit::KitError(message);
    }
    XmlDocument doc;
    doc.document_ = document;
    return doc;
}

XmlElement XmlDocument::firstElement() const {
    auto* document = static_cast<pugi::xml_document*>(document_.get());
    for (auto child : document->children())
        if (child.type() == pugi::node_element) return XmlElement(document_, child.internal_object());
    return {};
}

XmlElement XmlDocument::root() const {
    auto* document = static_cast<pugi::xml_document*>(document_.get());
    return XmlElement(document_, document->internal_object());
}

std::vector<XmlElement> XmlDocument::elements() const {
    std::vector<XmlElement> out;
    auto* document = static_cast<pugi::xml_document*>(document_.get());
    for (auto child : document->children())
        if (child.type() == pugi::node_element) out.push_back(XmlElement(document_, child.internal_object()));
    return out;
}

std::string XmlDocument::toString() const {
    return print(*static_cast<pugi::xml_document*>(document_.get()));
}

}  // namespace windowkit
