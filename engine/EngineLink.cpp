// Anchors the engine library: its object files come from the subsystem folders.
namespace pix_engine_link {
int anchor = 0;
}
