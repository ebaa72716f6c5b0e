// The kinds of frame collection, by which a graphic files the collections cut
// from it: IMAGE (single-image), TILES (tile sheets), ATLAS (texture atlases),
// FONT, USER (carrying one string value) and FILTER. Values compare by case
// and, for USER, by the carried string.
#pragma once
#include <string>

class PixFrameCollectionType {
public:
    enum Case : int { IMAGE_, TILES_, ATLAS_, FONT_, USER_, FILTER_ };

    static const PixFrameCollectionType IMAGE;
    static const PixFrameCollectionType TILES;
    static const PixFrameCollectionType ATLAS;
    static const PixFrameCollectionType FONT;
    static const PixFrameCollectionType FILTER;
    static PixFrameCollectionType USER(std::string value) {
        return PixFrameCollectionType(USER_, std::move(value));
    }

    explicit PixFrameCollectionType(Case c) : case_(c) {}

    // The case's index in declaration order.
    int index() const { return case_; }
    Case getCase() const { return case_; }
    // The string a USER value carries ("" for the other cases).
    const std::string& value() const { return value_; }

    bool operator==(const PixFrameCollectionType& o) const { return case_ == o.case_ && value_ == o.value_; }
    bool operator!=(const PixFrameCollectionType& o) const { return !(*this == o); }
    bool operator<(const PixFrameCollectionType& o) const {
        return case_ != o.case_ ? case_ < o.case_ : value_ < o.value_;
    }

    // "TILES", "USER(value)".
    std::string toString() const {
        static const char* const names[] = {"IMAGE", "TILES", "ATLAS", "FONT", "USER", "FILTER"};
        std::string s = names[case_];
        return case_ == USER_ ? s + "(" + value_ + ")" : s;
    }

private:
    PixFrameCollectionType(Case c, std::string value) : case_(c), value_(std::move(value)) {}
    Case case_;
    std::string value_;
};

inline const PixFrameCollectionType PixFrameCollectionType::IMAGE{PixFrameCollectionType::IMAGE_};
inline const PixFrameCollectionType PixFrameCollectionType::TILES{PixFrameCollectionType::TILES_};
inline const PixFrameCollectionType PixFrameCollectionType::ATLAS{PixFrameCollectionType::ATLAS_};
inline const PixFrameCollectionType PixFrameCollectionType::FONT{PixFrameCollectionType::FONT_};
inline const PixFrameCollectionType PixFrameCollectionType::FILTER{PixFrameCollectionType::FILTER_};
