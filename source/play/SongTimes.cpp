/*
 * Collects rows of four numbers in memory during play and puts them in the file only in write, so
 * recording a frame does no file output. positionTaken leaves a time stamp, and record uses it up
 * for the row it adds. All three methods share one object, built on first use, and return at once
 * when its path is empty.
 */
#include "SongTimes.h"

#include <array>
#include <chrono>
#include <fstream>
#include <vector>

#include "windowkit/Application.h"
#include "windowkit/System.h"

namespace {

struct Kept {
    std::string path = windowkit::System::environment("PIX_SONG_TIMES");
    std::vector<std::array<double, 4>> lines;
    // When the position of the frame `takenIn` was taken.
    double takenAt = -1;
    double takenIn = -1;
};

double frameNow() {
    const windowkit::Application* app = windowkit::Application::current();
    return app ? double(app->frameCount() + 1) : 0;
}

double monotonicMs() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

Kept& kept() {
    static Kept k;
    return k;
}

}  // namespace

void SongTimes::positionTaken() {
    Kept& k = kept();
    if (k.path.empty()) return;
    k.takenAt = monotonicMs();
    k.takenIn = frameNow();
}

void SongTimes::record(double songPosition, double instrumentalTime) {
    Kept& k = kept();
    if (k.path.empty()) return;
    const double frame = frameNow();
    // The stamp counts only within the frame it was taken in. With none, or one left from an
    // earlier frame, the time is read here instead.
    const double at = k.takenAt >= 0 && k.takenIn == frame ? k.takenAt : monotonicMs();
    k.takenAt = -1;
    k.lines.push_back({frame, at, songPosition, instrumentalTime});
}

void SongTimes::write() {
    const Kept& k = kept();
    if (k.path.empty()) return;
    std::ofstream out(k.path, std::ios::trunc);
    // To the last bit: a position read back is the very one the notes were at.
    out.precision(17);
    for (const auto& line : k.lines)
        out << line[0] << ' ' << line[1] << ' ' << line[2] << ' ' << line[3] << '\n';
}
