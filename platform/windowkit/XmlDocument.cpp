/*
 * Parses XML with pugixml and hands out handles that walk, edit and print the tree. A parsed text
 * lives in one shared holder, and each handle pairs a share of that holder with a raw node
 * pointer, passing the share on to the handles it yields. Edits change the tree in place, so other
 * handles on it see them; detaching and cloning copy a node into a new holder instead. On a null
 * handle, reads answer empty and edits do nothing, while attribute calls and renaming throw on a
 * document node. Removing a node frees it, whatever handles still point at it.
 */
#include "windowkit/XmlDocument.h"

#include <pugixml.hpp>
#include <sstream>

#include "displaykit/KitError.h"

namespace windowkit {

namespace {

// A parsed document and the name of the file it came from.
struct Holder {
    // Owns the memory of every node in the tree, so node pointers are valid only while the holder
    // lives.
    pugi::xml_document document;
    std::string source;
};

// The pugixml node is a bare pointer wrapper that owns nothing; the caller's handle must keep the
// holder alive meanwhile. A null pointer gives an empty node.
pugi::xml_node nodeOf(void* node) { return pugi::xml_node(static_cast<pugi::xml_node_struct*>(node)); }

// Dereferences without a check, so callers that may hold no document test the pointer first.
Holder& holderOf(const std::shared_ptr<void>& document) { return *static_cast<Holder*>(document.get()); }

// Whitespace-only text and comments become nodes, so they count in childIndex and in insertCopy
// positions.
constexpr unsigned PARSE_FLAGS = pugi::parse_default | pugi::parse_comments | pugi::parse_ws_pcdata;

// Raw format adds no line breaks or indentation of its own; the whitespace nodes kept by the parse
// already carry the layout.
std::string print(const pugi::xml_node& node) {
    std::ostringstream out;
    node.print(out, "", pugi::format_raw);
    return out.str();
}

}  // namespace

bool XmlElement::isElement() const { return node_ && nodeOf(node_).type() == pugi::node_element; }

bool XmlElement::isDocument() const { return node_ && nodeOf(node_).type() == pugi::node_document; }

namespace {
// Lets a null handle through, which is why the callers still test the node themselves.
void requireElement(const XmlElement& node) {
    if (node.isDocument()) throw displaykit::KitError("Bad node type, expected Element but found Document");
}
}  // namespace

std::string XmlElement::name() const { return node_ ? nodeOf(node_).name() : ""; }

bool XmlElement::hasAttribute(const std::string& name) const {
    requireElement(*this);
    return node_ && nodeOf(node_).attribute(name.c_str());
}

// An attribute that is present but empty gives "", not nullopt.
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

// Needs no type check: text and comments have no name, and the parse flags keep no processing
// instructions.
XmlElement XmlElement::firstElement(const std::string& name) const {
    if (!node_) return {};
    auto child = nodeOf(node_).child(name.c_str());
    return child ? XmlElement(document_, child.internal_object()) : XmlElement();
}

// The top element's parent is the document node, which the type test turns into null; parentNode
// returns it.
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
    auto document = std::make_shared<Holder>();
    document->source = document_ ? holderOf(document_).source : "";
    // The copy must come before the removal, which frees the node. The handle switches holders
    // last, since that may release the former document.
    auto copy = document->document.append_copy(node);
    p.remove_child(node);
    document_ = document;
    node_ = copy.internal_object();
}

// An existing attribute keeps its place and takes the new value; a new one goes after the others.
void XmlElement::setAttribute(const std::string& name, const std::string& value) {
    requireElement(*this);
    if (!node_) return;
    auto node = nodeOf(node_);
    auto a = node.attribute(name.c_str());
    if (!a) a = node.append_attribute(name.c_str());
    a.set_value(value.c_str());
}

void XmlElement::setName(const std::string& name) {
    requireElement(*this);
    if (node_) nodeOf(node_).set_name(name.c_str());
}

bool XmlElement::hasChildNodes() const { return node_ && nodeOf(node_).first_child(); }

int XmlElement::childIndex() const {
    if (!node_) return -1;
    auto node = nodeOf(node_);
    auto p = node.parent();
    if (!p) return -1;
    int i = 0;
    for (auto child : p.children()) {
        if (child == node) return i;
        i++;
    }
    return -1;
}

// Positions count as in childIndex: among three children, 1 inserts before the second, while 3 or
// more, or a negative number, matches none and appends. The source may belong to another document,
// as the copy is made in this one. Where pugixml refuses the copy, as for a document node, the
// result is null.
XmlElement XmlElement::insertCopy(const XmlElement& source, int position) {
    if (!node_ || !source.node_) return {};
    auto node = nodeOf(node_);
    auto src = nodeOf(source.node_);
    pugi::xml_node at;
    int i = 0;
    for (auto child : node.children()) {
        if (i++ == position) {
            at = child;
            break;
        }
    }
    auto copy = at ? node.insert_copy_before(src, at) : node.append_copy(src);
    return copy ? XmlElement(document_, copy.internal_object()) : XmlElement();
}

XmlElement XmlElement::prependCopy(const XmlElement& source) {
    if (!node_ || !source.node_) return {};
    auto copy = nodeOf(node_).prepend_copy(nodeOf(source.node_));
    return copy ? XmlElement(document_, copy.internal_object()) : XmlElement();
}

// A document node has no parent, so its tree is left alone and only this handle is cleared.
// Otherwise, other handles to the node or its descendants must not be used afterwards.
void XmlElement::remove() {
    if (!node_) return;
    auto node = nodeOf(node_);
    if (auto p = node.parent()) p.remove_child(node);
    node_ = nullptr;
    document_ = nullptr;
}

XmlElement XmlElement::clone() const {
    if (!node_) return {};
    auto document = std::make_shared<Holder>();
    document->source = document_ ? holderOf(document_).source : "";
    auto copy = document->document.append_copy(nodeOf(node_));
    return XmlElement(document, copy.internal_object());
}

std::string XmlElement::sourceName() const { return document_ ? holderOf(document_).source : ""; }

// Skips text of nested elements: <a>x<b>y</b>z</a> gives "xz".
std::string XmlElement::innerData() const {
    std::string out;
    if (!node_) return out;
    for (auto child : nodeOf(node_).children())
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) out += child.value();
    return out;
}

std::string XmlElement::toString() const { return node_ ? print(nodeOf(node_)) : ""; }

// Copies of an XmlDocument share this holder, so an edit through one shows in the other.
XmlDocument::XmlDocument() : document_(std::make_shared<Holder>()) {}

XmlDocument XmlDocument::parse(const std::string& text, const std::string& sourceName) {
    auto document = std::make_shared<Holder>();
    document->source = sourceName;
    // Copies the text into the document, so the caller's string need not outlive the call. The
    // encoding is fixed rather than detected, so the text must already be UTF-8.
    auto result = document->document.load_buffer(text.data(), text.size(), PARSE_FLAGS, pugi::encoding_utf8);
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
    auto* document = &holderOf(document_).document;
    for (auto child : document->children())
        if (child.type() == pugi::node_element) return XmlElement(document_, child.internal_object());
    return {};
}

// Gives access to the top level for edits: insertCopy on this handle adds beside the top element.
XmlElement XmlDocument::root() const {
    auto* document = &holderOf(document_).document;
    return XmlElement(document_, document->internal_object());
}

std::vector<XmlElement> XmlDocument::elements() const {
    std::vector<XmlElement> out;
    auto* document = &holderOf(document_).document;
    for (auto child : document->children())
        if (child.type() == pugi::node_element) out.push_back(XmlElement(document_, child.internal_object()));
    return out;
}

std::string XmlDocument::toString() const { return print(holderOf(document_).document); }

}  // namespace windowkit
