// The UI layout reader: a layout document found as a UI state finds it
// (PixUIState::findLayout over the asset libraries), loaded into a root layout
// whose owner answers every widget request with a small sprite, then every
// mode it defines set in turn and one update run.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Dynamic.h"
#include "FuzzSupport.h"
#include "IEventGetter.h"
#include "PixG.h"
#include "PixMake.h"
#include "PixUI.h"
#include "PixUISprite.h"
#include "PixUIState.h"
#include "U.h"
#include "BitmapFrontEnd.h"

namespace {

// Builds every element kind the layout asks its owner for as an 8 x 8 sprite.
class SpriteOwner : public IEventGetter {
public:
    void getEvent(const std::string&, const Dynamic&, const Dynamic&, const Dynamic&) override {}
    Dynamic getRequest(const std::string& name, const Dynamic&, const Dynamic&, const Dynamic&) override {
        if (name.rfind("ui_get:", 0) != 0) return Dynamic();
        auto sprite = make<PixUISprite>();
        sprite->makeGraphic(8, 8, 0xFFFFFFFF);
        return Dynamic(sprite);
    }
};

constexpr size_t kMaxModes = 8;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::setUp();
    // A second document for includes and injects to name.
    static const fuzzsupport::AssetFolder assets = [] {
        fuzzsupport::AssetFolder folder({"assets/xml/fuzz.xml", "assets/xml/inc.xml"});
        folder.put("assets/xml/inc.xml",
                   "<data><definition name='d' width='20' height='10'/><default name='button' width='30'/>"
                   "<variable name='v' value='1'/><sprite name='from_inc' x='4' y='4'/></data>");
        return folder;
    }();
    PixG::width = 1280;
    PixG::height = 720;
    assets.put("assets/xml/fuzz.xml", fuzzsupport::text(data, size));
    auto owner = std::make_shared<SpriteOwner>();
    PixUI::Ptr ui;
    fuzzsupport::readerErrorsOnly([&] {
        PixUI::XmlNode layout = PixUIState::findLayout("fuzz");
        // The names are read first: the load takes the modes it applies out
        // of the document.
        std::vector<std::string> modes;
        for (const auto& mode : layout.elements("mode")) {
            if (modes.size() == kMaxModes) break;
            modes.push_back(U::xml_name(mode));
        }
        ui = make<PixUI>(PixUI::XmlNode(), owner);
        ui->load(layout);
        for (const auto& mode : modes) ui->setMode(mode);
        ui->update(0.02);
    });
    if (ui) ui->destroy();
    PixG::bitmap->reset();
    return 0;
}
