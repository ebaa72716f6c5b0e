// XML documents for the engine's readers (texture atlases, layouts): parse a
// text into a tree of elements, walk child elements in document order, read
// and test attributes, read the text inside an element, and print a tree
// back to text; the layout loader also edits trees (attributes, names,
// inserted copies, removed children). Elements are light handles that keep
// their document alive. Comments and whitespace-only text are kept as nodes
// (walks over elements skip them). A text that is not well-formed XML throws
// KitError.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace windowkit {

class XmlDocument;

class XmlElement {
public:
    // A null element: every read answers empty.
    XmlElement() = default;

    bool isNull() const { return node_ == nullptr; }
    explicit operator bool() const { return node_ != nullptr; }
    bool operator==(const XmlElement& other) const { return node_ == other.node_; }

    // The node's kind: an element, or the document node itself (see
    // XmlDocument::root). Reading an attribute of a document node throws KitError.
    bool isElement() const;
    bool isDocument() const;

    std::string name() const;
    bool hasAttribute(const std::string& name) const;
    // The attribute's value, or none when the element has no such attribute.
    std::optional<std::string> attribute(const std::string& name) const;
    // Every attribute as (name, value), in document order.
    std::vector<std::pair<std::string, std::string>> attributes() const;

    // Child elements in document order (text, comments and the like skipped);
    // with a name, only the children of that name.
    std::vector<XmlElement> elements() const;
    std::vector<XmlElement> elements(const std::string& name) const;
    // The first child element (of that name); null when there is none.
    XmlElement firstElement() const;
    XmlElement firstElement(const std::string& name) const;
    // The parent element; null for the top element.
    XmlElement parent() const;
    // The parent node, the document node included; null for a detached node.
    XmlElement parentNode() const;
    // Takes the node out of its parent: afterwards this handle names a copy
    // that is the top element of a document of its own, and the node is gone
    // from its former parent. Other handles to the former node must no longer
    // be used. Nothing happens to a null node or one without a parent.
    void detach();

    // Sets (or adds) the attribute.
    void setAttribute(const std::string& name, const std::string& value);
    void setName(const std::string& name);
    // Whether the element holds any child node at all: elements, text
    // (whitespace included), comments.
    bool hasChildNodes() const;
    // The node's position among all the child nodes of its parent; -1 without one.
    int childIndex() const;
    // Inserts a deep copy of the source as the child node at that position
    // among all child nodes (at the end when past it); returns the copy.
    XmlElement insertCopy(const XmlElement& source, int position);
    // Inserts a deep copy of the source in front of every child node.
    XmlElement prependCopy(const XmlElement& source);
    // Takes the node out of its parent and drops it; the handle becomes null.
    void remove();
    // A deep copy that is the top element of a document of its own.
    XmlElement clone() const;
    // The name of the file the document was read from ("" when unknown).
    std::string sourceName() const;

    // The text and CDATA directly inside the element, joined.
    std::string innerData() const;
    // The element and everything inside it as XML text, without indentation.
    std::string toString() const;

private:
    friend class XmlDocument;
    XmlElement(std::shared_ptr<void> document, void* node) : document_(std::move(document)), node_(node) {}
    std::shared_ptr<void> document_;
    void* node_ = nullptr;
};

class XmlDocument {
public:
    // An empty document.
    XmlDocument();

    // Parses the text; throws KitError naming the source (when given), the
    // problem and the byte offset at which it was found.
    static XmlDocument parse(const std::string& text, const std::string& sourceName = "");

    // The document's first element; null when it holds no element.
    XmlElement firstElement() const;
    // The document node, as a handle that keeps the document alive.
    XmlElement root() const;
    // Every top-level element in document order.
    std::vector<XmlElement> elements() const;
    std::string toString() const;

private:
    std::shared_ptr<void> document_;
};

}  // namespace windowkit
