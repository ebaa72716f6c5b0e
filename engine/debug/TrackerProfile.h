// What a tracker window shows for objects of one class: the class, the names of
// the fields to show and the classes the profile names as its extensions.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "Dynamic.h"
#include "PixReflectable.h"

class PixClass;

class TrackerProfile : public PixReflectable {
    PIX_CLASS(TrackerProfile)
public:
    const PixClass* objectClass = nullptr;
    std::optional<std::vector<std::string>> variables;
    std::optional<std::vector<const PixClass*>> extensions;

    TrackerProfile() = default;
    void init(const PixClass* ObjectClass = nullptr,
              std::optional<std::vector<std::string>> Variables = std::nullopt,
              std::optional<std::vector<const PixClass*>> Extensions = std::nullopt);
    // The class given as a run-time value: anything but a class reference gives null.
    void init(const Dynamic& ObjectClass, std::optional<std::vector<std::string>> Variables = std::nullopt,
              std::optional<std::vector<const PixClass*>> Extensions = std::nullopt);

    // "(variables: ... | extensions: ...)".
    std::string toString() const override;

    // A class reference as a run-time value, and back (null for any other value).
    static Dynamic classValue(const PixClass* cls);
    static const PixClass* classFrom(const Dynamic& value);
};
