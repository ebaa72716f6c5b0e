/*
 * Answers whether a given key, some key or no key has one input state. No key state is kept here:
 * check, get_ANY and get_NONE lock the weak manager pointer and ask its checkStatus with the
 * stored status. Until a manager is set, and once it is gone, check and get_ANY give false and
 * get_NONE gives true.
 */
#include "PixBaseKeyList.h"

#include "PixClass.h"
#include "PixKeyManager.h"

const PixClass& PixBaseKeyList::staticClass() {
    static const PixClass& cls = PixClass::define<PixBaseKeyList>("pix.input.keyboard.PixBaseKeyList")
                                     .field("status", &PixBaseKeyList::status)
                                     .property("ANY", &PixBaseKeyList::get_ANY)
                                     .property("NONE", &PixBaseKeyList::get_NONE)
                                     .build();
    return cls;
}
PIX_REGISTER_CLASS(PixBaseKeyList)

PixBaseKeyList::PixBaseKeyList(PixInputStatus status, std::weak_ptr<PixKeyManager> keyManager)
    : status(status), keyManager(std::move(keyManager)) {}

void PixBaseKeyList::init(PixInputStatus status_, std::weak_ptr<PixKeyManager> keyManager_) {
    status = status_;
    keyManager = std::move(keyManager_);
}

bool PixBaseKeyList::check(int keyCode) const {
    auto manager = keyManager.lock();
    return manager && manager->checkStatus(keyCode, status);
}

bool PixBaseKeyList::get_ANY() const {
    auto manager = keyManager.lock();
    if (!manager || !manager->_keyListArray) return false;
    const auto& keys = *manager->_keyListArray;
    for (size_t i = 0; i < keys.size(); ++i) {
        // Array slots can be null and are skipped.
        if (keys[i] && manager->checkStatus(keys[i]->ID, status)) return true;
    }
    return false;
}

bool PixBaseKeyList::get_NONE() const {
    auto manager = keyManager.lock();
    // With no manager or no key array nothing can have the state, so the answer is true, as for an
    // empty array.
    if (!manager || !manager->_keyListArray) return true;
    const auto& keys = *manager->_keyListArray;
    for (size_t i = 0; i < keys.size(); ++i) {
        if (keys[i] && manager->checkStatus(keys[i]->ID, status)) return false;
    }
    return true;
}
