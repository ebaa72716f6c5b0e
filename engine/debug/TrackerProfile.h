// What a tracker window shows for a class: the class, its variables and the
// profiles it extends.
#pragma once
#include <string>
#include <vector>

#include "PixReflectable.h"

class PixClass;

class TrackerProfile : public PixReflectable {
    PIX_CLASS(TrackerProfile)
public:
    const PixClass* objectClass = nullptr;
    std::vector<std::string> variables;
    std::vector<const PixClass*> extensions;

    TrackerProfile() = default;
    void init(const PixClass* ObjectClass = nullptr, std::vector<std::string> Variables = {},
              std::vector<const PixClass*> Extensions = {}) {
        objectClass = ObjectClass;
        variables = std::move(Variables);
        extensions = std::move(Extensions);
    }
};
