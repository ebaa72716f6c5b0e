#include "displaykit/sound/SoundThreadPriority.h"

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>

namespace displaykit {

namespace {
// Below a sound server's own threads (PipeWire's run at 88, PulseAudio's at 5 or more).
constexpr int REALTIME_PRIORITY = 4;
}  // namespace

void raiseSoundThreadPriority() {
    int policy = SCHED_OTHER;
    sched_param param{};
    if (pthread_getschedparam(pthread_self(), &policy, &param) == 0 && (policy == SCHED_FIFO || policy == SCHED_RR))
        return;
    param.sched_priority = std::min(REALTIME_PRIORITY, sched_get_priority_max(SCHED_RR));
    if (pthread_setschedparam(pthread_self(), SCHED_RR, &param) == 0) return;
    setpriority(PRIO_PROCESS, id_t(gettid()), -10);
}

}  // namespace displaykit
