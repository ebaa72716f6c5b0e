// A post-processing pass over the game's picture. The game object runs no
// passes in this build; the facade accepts and ignores them.
#pragma once
#include "PixReflectable.h"

class PostProcess : public PixReflectable {
    PIX_CLASS(PostProcess)
public:
    PostProcess() = default;
};
