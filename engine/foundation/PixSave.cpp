#include "PixSave.h"

#include <unordered_map>

#include "PixClass.h"
#include "PixStartup.h"
#include "PixTrace.h"
#include "displaykit/KitError.h"
#include "displaykit/storage/SharedObject.h"
#include "windowkit/TextFile.h"

const PixClass& PixSave::staticClass() {
    static const PixClass& cls = PixClass::define<PixSave>("pix.util.PixSave")
                                     .implements<IPixDestroyable>()
                                     .field("data", &PixSave::data)
                                     .field("name", &PixSave::name)
                                     .field("path", &PixSave::path)
                                     .build();
    return cls;
}
PIX_REGISTER_CLASS(PixSave)

namespace {

using displaykit::SharedObject;

// Keys of a record that read as one are written once (windowkit::TextFile);
// each left out is traced, with the file it was not written to.
void traceLeftOutKey(const std::string& message) { PIX_TRACE(message); }
void installKeyTrace() { windowkit::TextFile::setKeyNotice(traceLeftOutKey); }
void removeKeyTrace() { windowkit::TextFile::setKeyNotice(nullptr); }

// The record of each shared object a slot has bound, shared by every slot bound to
// it. The kit stores what the record holds at every write, its write at exit
// included, so the map lives as long as the kit's objects (it is never freed).
// Each entry remembers its object: an object the kit has forgotten (and whose
// address a new one may take) never hands its record to another.
struct RecordEntry {
    std::weak_ptr<SharedObject> owner;
    std::shared_ptr<Dynamic> cell;
};
std::unordered_map<const SharedObject*, RecordEntry>& records() {
    static auto* map = new std::unordered_map<const SharedObject*, RecordEntry>();
    return *map;
}

// Makes every write of the shared object store the record in the cell, and
// a write that took in another copy's values put them into the record, in
// place, so every slot's data sees them.
void serializeFrom(SharedObject& so, const std::shared_ptr<Dynamic>& cell) {
    std::weak_ptr<Dynamic> weak = cell;
    so.setSerializer([weak, file = so.filePath()] {
        auto record = weak.lock();
        return record ? record->toJson("", file) : std::string("{}");
    });
    so.setAfterMerge([weak, &so] {
        auto record = weak.lock();
        if (!record) return;
        Dynamic written = Dynamic::parseJson(so.dataText());
        if (record->isRecord() && written.isRecord())
            *record->recordPtr() = std::move(*written.recordPtr());
        else
            *record = written;
    });
}

std::shared_ptr<Dynamic> recordOf(const std::shared_ptr<SharedObject>& so) {
    auto& map = records();
    auto found = map.find(so.get());
    if (found != map.end() && found->second.owner.lock() == so) return found->second.cell;
    // Forgotten objects' entries go, so the map holds only live objects.
    std::erase_if(map, [](const auto& entry) { return entry.second.owner.expired(); });
    auto cell = std::make_shared<Dynamic>(Dynamic::parseJson(so->dataText()));
    if (!cell->isRecord()) *cell = Dynamic::record();
    map[so.get()] = RecordEntry{so, cell};
    serializeFrom(*so, cell);
    return cell;
}

}  // namespace
PIX_STARTUP(PixStartup::FOUNDATION, 80, "PixSave", installKeyTrace, removeKeyTrace)

bool PixSave::bind(const std::string& name, const std::optional<std::string>& path) {
    destroy();
    this->name = name;
    this->path = path;
    try {
        _sharedObject = SharedObject::getLocal(name, path);
    } catch (const displaykit::KitError&) {
        destroy();
        return false;
    }
    data = *recordOf(_sharedObject);
    return true;
}

bool PixSave::flush(int, const Callback& onComplete) {
    if (!checkBinding()) return false;
    _onComplete = onComplete;
    // A record put in place of data meanwhile is the one written.
    *recordOf(_sharedObject) = data;
    PixSaveStatus result;
    try {
        result = _sharedObject->flush() == displaykit::SharedObjectFlushStatus::FLUSHED
                     ? PixSaveStatus::SUCCESS
                     : PixSaveStatus::PENDING;
    } catch (const displaykit::KitError&) {
        result = PixSaveStatus::ERROR;
    }
    return onDone(result);
}

void PixSave::keepHigherNumbers(const std::string& key) {
    if (checkBinding()) _sharedObject->keepHigherNumbers(key);
}

void PixSave::keepTrueFlags(const std::string& key) {
    if (checkBinding()) _sharedObject->keepTrueFlags(key);
}

bool PixSave::close(int minFileSize, const Callback& onComplete) {
    _closeRequested = true;
    return flush(minFileSize, onComplete);
}

bool PixSave::erase() {
    if (!checkBinding()) return false;
    _sharedObject->clear();
    // The kit's clear gives the object a new record: data stays the record it stores.
    auto cell = recordOf(_sharedObject);
    *cell = Dynamic::record();
    serializeFrom(*_sharedObject, cell);
    data = *cell;
    return true;
}

void PixSave::destroy() {
    unbind();
    name.clear();
    path.reset();
    _onComplete = nullptr;
    _closeRequested = false;
}

void PixSave::unbind() {
    // Not written now; the record keeps what data holds for a later write.
    if (_sharedObject) *recordOf(_sharedObject) = data;
    _sharedObject = nullptr;
    data = nullptr;
}

bool PixSave::onDone(PixSaveStatus result) {
    if (_onComplete) _onComplete(result == PixSaveStatus::SUCCESS);
    if (_closeRequested) destroy();
    return result == PixSaveStatus::SUCCESS;
}
