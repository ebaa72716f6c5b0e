// The asset generator: builds the game's whole asset tree (images, atlases,
// audio, charts, text data, fonts and the library manifests) from the
// descriptions in this folder. Output is the same, byte for byte, on every run.
//
//   assetgen <out-dir> [--stamp <file>] [--jobs N] [--sheets <dir>]
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

#include "Generators.h"
#include "Out.h"
#include "Songs.h"

using namespace gen;

int main(int argc, char** argv) {
    std::string out, stamp;
    int jobsWanted = 0;
    bool verbose = false;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--stamp") && i + 1 < argc)
            stamp = argv[++i];
        else if (!std::strcmp(argv[i], "--sheets") && i + 1 < argc)
            Out::setSheetsDir(argv[++i]);
        else if (!std::strcmp(argv[i], "--verbose"))
            verbose = true;
        else if (!std::strcmp(argv[i], "--jobs") && i + 1 < argc)
            jobsWanted = std::atoi(argv[++i]);
        else
            out = argv[i];
    }
    if (out.empty()) {
        std::fprintf(stderr, "usage: assetgen <out-dir> [--stamp file] [--jobs N]\n");
        return 2;
    }
    auto t0 = std::chrono::steady_clock::now();
    Out::setRoot(out);

    std::vector<Job> jobs;
    jobs.push_back({"charts", writeCharts});
    jobs.push_back({"text", writeTextData});
    jobs.push_back({"fonts", writeFonts});
    addAudioJobs(jobs);
    addCharacterJobs(jobs);
    addStageJobs(jobs);
    addUiJobs(jobs);
    addMenuJobs(jobs);

    int n = jobsWanted > 0 ? jobsWanted : static_cast<int>(std::thread::hardware_concurrency());
    n = std::max(1, std::min(n, 8));
    std::atomic<size_t> next{0};
    std::mutex errMutex;
    std::string firstError;
    auto worker = [&]() {
        for (;;) {
            size_t i = next++;
            if (i >= jobs.size()) return;
            try {
                auto j0 = std::chrono::steady_clock::now();
                jobs[i].run();
                if (verbose)
                    std::printf("  %-28s %6.2f s\n", jobs[i].name.c_str(),
                                std::chrono::duration<double>(std::chrono::steady_clock::now() - j0).count());
            } catch (const std::exception& e) {
                std::lock_guard<std::mutex> lock(errMutex);
                if (firstError.empty()) firstError = jobs[i].name + ": " + e.what();
            }
        }
    };
    std::vector<std::thread> threads;
    for (int i = 0; i < n; ++i) threads.emplace_back(worker);
    for (auto& t : threads) t.join();
    if (!firstError.empty()) {
        std::fprintf(stderr, "assetgen: %s\n", firstError.c_str());
        return 1;
    }
    // The play state looks in the current week's library, then in "shared",
    // then in the default one. A song can be entered with another week's
    // number (a replay of a later week, the free-play list), so "shared" also
    // lists every week's files, pointing at the same bytes. The tutorial
    // library lists the tutorial stage the same way.
    for (const auto& e : Out::entries()) {
        if (e.library.rfind("week", 0) == 0)
            Out::alias("shared", e.library, e.id.substr(Out::libraryFolder(e.library).size()), e.type);
        if (e.library == "shared" && e.id.find("/images/stage") != std::string::npos)
            Out::alias("tutorial", "shared", e.id.substr(Out::libraryFolder("shared").size()), e.type);
    }
    if (!Out::sheetsDir().empty()) writeStagePreviews();
    writeContactSheets();
    Out::writeManifests({"songs", "shared", "tutorial", "week1", "week2", "week3", "week4", "week5", "week6",
                         "week7", "week8", "default"});
    double dt = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::printf("assetgen: %zu files in %.1f s on %d threads\n", Out::entries().size(), dt, n);
    if (!stamp.empty()) {
        std::ofstream s(stamp);
        s << "generated\n";
    }
    return 0;
}
