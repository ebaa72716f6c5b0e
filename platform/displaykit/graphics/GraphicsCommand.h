// One recorded drawing call of a Graphics. Replaying a command updates the
// replay state (fill, pen, path) or sends primitives to the target; new kinds
// of drawing call are new subclasses, added with `Graphics::addCommand`.
#pragma once

namespace displaykit {

class GraphicsReplay;

class GraphicsCommand {
public:
    virtual ~GraphicsCommand() = default;
    virtual void replay(GraphicsReplay& state) const = 0;
};

}  // namespace displaykit
