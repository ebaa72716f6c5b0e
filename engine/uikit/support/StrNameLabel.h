// A name-label pair: the id a drop-down item reports and the text it shows.
#pragma once
#include <memory>
#include <optional>
#include <string>

class StrNameLabel {
public:
    using Ptr = std::shared_ptr<StrNameLabel>;

    std::string name;
    std::string label;

    // None is stored as "".
    explicit StrNameLabel(const std::optional<std::string>& Name = std::string(),
                          const std::optional<std::string>& Label = std::string())
        : name(Name.value_or("")), label(Label.value_or("")) {}

    Ptr copy() const { return std::make_shared<StrNameLabel>(name, label); }
    // "(name: <name> | label: <label>)"
    std::string toString() const;

    // -1, 0 or 1 by character codes; a text that begins another sorts first.
    static int sortByName(const StrNameLabel& a, const StrNameLabel& b);
    static int sortByLabel(const StrNameLabel& a, const StrNameLabel& b);
};
