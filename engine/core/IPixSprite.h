// The sprite interface: a basic object with position, alpha, angle, facing,
// motion points and scroll factor. Registered so that widgets answer the test
// for it; PixSprite itself provides the members.
#pragma once
#include "IPixBasic.h"

class IPixSprite : public IPixBasic {
    PIX_INTERFACE(IPixSprite)
public:
    ~IPixSprite() override = default;
};
