// The action-set JSON reader: an exported list of action sets read by the
// action manager (initFromJsonText), then written out again.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "PixActionManager.h"
#include "PixMake.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::setUp();
    const std::string text = fuzzsupport::text(data, size);
    auto manager = make<PixActionManager>();
    fuzzsupport::readerErrorsOnly([&] {
        manager->initFromJsonText(text);
        (void)manager->exportToJson();
        manager->update();
    });
    manager->destroy();
    return 0;
}
