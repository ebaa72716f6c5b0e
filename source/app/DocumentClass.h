// The root sprite as the display kit makes it by class name: it joins the
// given container first, then starts like Main. The program's own start-up
// builds a Main instead.
#pragma once
#include <memory>

#include "Main.h"

namespace displaykit {
class DisplayObjectContainer;
}

class DocumentClass : public Main {
public:
    DocumentClass() = default;
    using Main::init;
    // Adds itself to the container, then dispatches "addedToStage" (not
    // bubbling, not cancelable) on itself.
    void init(const std::shared_ptr<displaykit::DisplayObjectContainer>& container);
};
