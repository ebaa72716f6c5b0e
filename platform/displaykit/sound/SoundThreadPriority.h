// The priority of a thread that answers a sound server.
#pragma once

namespace displaykit {

// A sound server asks for the next frames when it holds only a few
// milliseconds of them, and must be answered within them however busy the
// machine is: the calling thread runs with a low realtime priority, below
// the server's own threads, where the system allows it, else above every
// normal process. A thread that already runs with a realtime priority keeps
// it. Each answer takes a few microseconds and the thread sleeps between them.
void raiseSoundThreadPriority();

}  // namespace displaykit
