// A view of the key manager for one input state: which keys have that state.
#pragma once

#include <memory>

#include "PixInputStatus.h"
#include "PixReflectable.h"

class PixKeyManager;

class PixBaseKeyList : public PixReflectable {
    PIX_CLASS(PixBaseKeyList)
public:
    PixInputStatus status = PixInputStatus::RELEASED;
    // The manager whose keys the list reads; the manager owns the list.
    std::weak_ptr<PixKeyManager> keyManager;

    PixBaseKeyList() = default;
    PixBaseKeyList(PixInputStatus status, std::weak_ptr<PixKeyManager> keyManager);
    void init(PixInputStatus status, std::weak_ptr<PixKeyManager> keyManager);

    // Whether the key of this code has the list's state.
    bool check(int keyCode) const;
    // Some key has the list's state.
    bool get_ANY() const;
    // No key has the list's state.
    bool get_NONE() const;
};
