/*
 * Deletes the current selection, either on the Delete key during update or at once on activation.
 * Both ways meet in doDeletion, which kills the selected objects, unlinks them from the state's
 * group tree if asked, and then empties the selection.
 */
#include "Eraser.h"

#include "Interaction.h"
#include "PixG.h"
#include "PixObject.h"
#include "PixState.h"

namespace {
constexpr int KEY_SHIFT = 16;
constexpr int KEY_DELETE = 46;
}  // namespace

Tool* Eraser::init(Interaction* brain) {
    Tool::init(brain);
    _name = "Eraser";
    return this;
}

void Eraser::update() {
    if (_brain->keyJustPressed(KEY_DELETE)) doDeletion(_brain->keyPressed(KEY_SHIFT));
}

void Eraser::activate() {
    doDeletion(_brain->keyPressed(KEY_SHIFT));
    // Deletion is a one-shot action, so the tool gives up its active place immediately.
    _brain->setActiveTool(nullptr);
}

void Eraser::doDeletion(bool remove) {
    if (!_brain->selectedItems) return;
    findAndDelete(_brain->selectedItems, remove);
    _brain->selectedItems->clear();
}

void Eraser::findAndDelete(const std::shared_ptr<PixGroup>& items, bool removeFromMemory) {
    // A copy, so the loop is undisturbed if the group's list changes meanwhile.
    auto members = items->members;
    for (auto& member : members) {
        if (!member || std::dynamic_pointer_cast<PixGroup>(member)) continue;
        member->kill();
        if (removeFromMemory) this->removeFromMemory(member, PixG::get_state());
    }
}

// Searches depth first and goes on after a match, so an item held by several nested groups is
// removed from each.
void Eraser::removeFromMemory(const std::shared_ptr<PixBasic>& item,
                              const std::shared_ptr<PixGroup>& parentGroup) {
    if (!parentGroup) return;
    for (size_t i = 0; i < parentGroup->members.size(); i++) {
        auto entry = parentGroup->members[i];
        if (!entry) continue;
        if (auto group = std::dynamic_pointer_cast<PixGroup>(entry))
            removeFromMemory(item, group);
        else if (entry == item)
            parentGroup->remove(entry, false);
    }
}
