/*
 * Checks FileReference's saving from the call to the last event, with real files in a temporary
 * folder and fake dialog programs. Environment variables steer each case: whether there is a
 * display, which programs can be found and where exports go. A save does its work off the main
 * thread and reports through MainThreadQueue, so the tests must run that queue before any event
 * shows up in a Recorder. Each variable and folder is put back or removed by a scope object, which
 * keeps cases from affecting one another.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <thread>

#include "displaykit/storage/FileReference.h"
#include "displaykit/events/IOErrorEvent.h"
#include "displaykit/MainThreadQueue.h"
#include "displaykit/storage/SharedObject.h"

namespace fs = std::filesystem;
using displaykit::FileReference;
using displaykit::MainThreadQueue;

namespace {

// Sets (or, with nullopt, removes) an environment variable for one scope.
class EnvSet {
public:
    EnvSet(const char* name, std::optional<std::string> value) : name_(name) {
        // The old value is copied before the change, since the pointer from getenv may not stay
        // valid once the variable is set again.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    // Objects in one scope are destroyed in reverse order, so nested changes of the same variable
    // unwind to the first value.
    ~EnvSet() {
        if (old_)
            setenv(name_.c_str(), old_->c_str(), 1);
        else
            unsetenv(name_.c_str());
    }

private:
    std::string name_;
    // Empty when the variable was not set at all, which is restored by unsetting it and not by
    // setting an empty string.
    std::optional<std::string> old_;
};

// A new folder of its own for one test, deleted with everything in it at the end of the scope.
class TempDir {
public:
    TempDir() {
        // mkdtemp overwrites the X characters in place, so the pattern has to be a writable
        // string.
        std::string pattern = (fs::temp_directory_path() / "filereference-XXXXXX").string();
        path = mkdtemp(pattern.data());
    }
    ~TempDir() {
        // The overload that takes an error code reports a failure there instead of throwing, which
        // a destructor must not do.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    std::string operator/(const std::string& rest) const { return path + "/" + rest; }
    std::string path;
};

// Reads the bytes unchanged. A file that cannot be opened gives an empty string, so a comparison
// with expected content fails instead of throwing.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Makes the folders above the file and replaces any old content. The stream is a temporary, so it
// is flushed and closed at the end of its statement, before the mode changes or anyone runs the
// script.
void writeFile(const std::string& path, const std::string& text, bool executable = false) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
    if (executable) chmod(path.c_str(), 0755);
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    // A final newline does not add an empty last line: "a\nb\n" gives two entries.
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

// Every file below a folder, relative to it.
std::vector<std::string> filesBelow(const std::string& folder) {
    std::vector<std::string> out;
    // Folders carry a trailing slash, so a folder named chart.json cannot pass for a file of that
    // name.
    for (auto& e : fs::recursive_directory_iterator(folder))
        out.push_back(fs::relative(e.path(), folder).string() + (e.is_directory() ? "/" : ""));
    // The iterator gives entries in no fixed order; sorting makes two listings comparable.
    std::sort(out.begin(), out.end());
    return out;
}

// Records a FileReference's events as "select:<name>", "complete", "cancel", "ioError:<text>".
struct Recorder {
    std::vector<std::string> events;
    // The listeners hold the addresses of this recorder and of f, so both must stay in place while
    // events can still arrive.
    void listen(FileReference& f) {
        f.addEventListener("select", [this, &f](displaykit::Event&) { events.push_back("select:" + f.name); });
        f.addEventListener("complete", [this](displaykit::Event&) { events.push_back("complete"); });
        f.addEventListener("cancel", [this](displaykit::Event&) { events.push_back("cancel"); });
        f.addEventListenerAs<displaykit::IOErrorEvent>(
            "ioError", [this](displaykit::IOErrorEvent& e) { events.push_back("ioError:" + e.text); });
    }
    // A "select" only says that a place was settled, and a "complete" or "ioError" follows it; any
    // other last event ends the save. Calling rfind from position 0 tests for a prefix.
    bool finished() const {
        return !events.empty() && events.back().rfind("select:", 0) != 0;
    }
};

// Runs the main thread's queue, as the frame loop does, until the save has ended.
void pumpUntilFinished(const Recorder& r) {
    // A limit, so that a save which never reports fails the test instead of hanging it.
    auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!r.finished() && std::chrono::steady_clock::now() < giveUp) {
        MainThreadQueue::runPending();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(r.finished()) << "the save never ended";
}

// Runs one save to its end and returns the events. Nothing may be recorded before the queue is
// pumped, however fast the worker is.
std::vector<std::string> saveAndWait(const std::string& data, const std::string& name) {
    FileReference f;
    Recorder r;
    r.listen(f);
    f.save(data, name);
    EXPECT_TRUE(r.events.empty()) << "events arrive only between frames";
    pumpUntilFinished(r);
    return r.events;
}

// No display: the data goes into the export folder, from the variable, else the
// game's setting, else "exports" in the data folder.
TEST(FileReference, WritesIntoTheExportFolderWithoutADisplay) {
    TempDir tmp;
    // Both variables have to be unset, since either one could lead to a save dialog.
    EnvSet display("DISPLAY", std::nullopt), wayland("WAYLAND_DISPLAY", std::nullopt);
    EnvSet data("XDG_DATA_HOME", tmp / "data");
    fs::create_directories(tmp / "env");
    fs::create_directories(tmp / "setting");
    // Read after XDG_DATA_HOME is set, so that the default folder lies inside the temporary one.
    const std::string defaultFolder = displaykit::SharedObject::storageFolder() + "/exports";
    struct Case {
        // Unset in one case and an empty string in another; both fall through to the setting and
        // then to the default folder.
        std::optional<std::string> variable;
        std::string setting;
        std::string folder;
    } cases[] = {
        {tmp / "env", "", tmp / "env"},
        {std::nullopt, tmp / "setting", tmp / "setting"},
        {tmp / "env", tmp / "setting", tmp / "env"},
        {std::nullopt, "", defaultFolder},  // made when missing
        {"", "", defaultFolder},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        EnvSet dir("CHART_EXPORT_DIR", c.variable);
        FileReference::setExportFolder(c.setting);
        EXPECT_EQ(FileReference::exportFolder(), c.folder);
        // The longer old content would leave a tail behind if the save did not replace the whole
        // file. The default folder is skipped because writing there would create it, and the save
        // has to do that itself.
        if (c.folder != defaultFolder) writeFile(c.folder + "/chart.json", "old content, longer than the new");
        const std::string json = R"({"song":{"song":"Test","notes":[]}})";
        EXPECT_EQ(saveAndWait(json, "chart.json"), (std::vector<std::string>{"select:chart.json", "complete"}));
        EXPECT_EQ(readFile(c.folder + "/chart.json"), json);
        // The listing also shows that no working file is left beside the result.
        EXPECT_EQ(filesBelow(c.folder), std::vector<std::string>{"chart.json"});
        fs::remove(c.folder + "/chart.json");
        // Removed so that the next case with the default folder again starts without it.
        if (c.folder == defaultFolder) fs::remove_all(c.folder);
    }
    // The setting is static and would otherwise carry over into later tests.
    FileReference::setExportFolder("");
}

TEST(FileReference, RefusesNamesAndFoldersItCannotWriteTo) {
    TempDir tmp;
    EnvSet display("DISPLAY", std::nullopt), wayland("WAYLAND_DISPLAY", std::nullopt);
    // The folder accepts files but this name is taken by a folder, so the save settles on a place
    // and fails afterwards.
    fs::create_directories(tmp / "out/chart.json");  // a folder where the file would go
    struct Case {
        std::string folder;
        std::string name;
        bool selected;  // a place was settled before the write failed
        // Part of the error message, enough to tell which name or path was refused.
        std::string inText;
    } cases[] = {
        {"out", "", false, "one plain file name"},
        {"out", ".", false, "\".\""},
        {"out", "..", false, "\"..\""},
        {"out", "../up.json", false, "../up.json"},
        {"out", "sub/x.json", false, "sub/x.json"},
        {"out", "/abs.json", false, "/abs.json"},
        {"out", "a\\b.json", false, "a\\b.json"},
        {"out", "c:x.json", false, "c:x.json"},
        {"out", "tab\tx.json", false, "plain file name"},
        {"missing", "chart.json", false, tmp / "missing"},
        {"out", "chart.json", true, tmp / "out/chart.json"},
    };
    // A refused save must leave the tree exactly as it was: no partial file, nothing above the
    // folder, and no "missing" folder created, unlike the default one.
    const auto before = filesBelow(tmp.path);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EnvSet dir("CHART_EXPORT_DIR", tmp / c.folder);
        auto events = saveAndWait("data", c.name);
        // A bad name or folder is refused before "select" is sent, which leaves the error as the
        // single event.
        ASSERT_EQ(events.size(), c.selected ? 2u : 1u);
        if (c.selected) {
            EXPECT_EQ(events[0], "select:" + c.name);
        }
        EXPECT_EQ(events.back().rfind("ioError:", 0), 0u) << events.back();
        EXPECT_NE(events.back().find(c.inText), std::string::npos) << events.back();
        EXPECT_EQ(filesBelow(tmp.path), before);
    }
}

// With a display, the desktop's save dialog (fake ones here, on PATH) chooses the place.
TEST(FileReference, AsksTheSaveDialogWhenThereIsADisplay) {
    TempDir tmp;
    const std::string args = tmp / "args", picked = tmp / "picked/my chart.json";
    fs::create_directories(tmp / "picked");
    fs::create_directories(tmp / "exports");
    // Builds a fake dialog script that writes its arguments to a file, one a line, prints the
    // answer if there is one and ends with the given exit code. It names no outside program,
    // because PATH will hold nothing but the fakes.
    auto dialog = [&](const std::string& answer, int exitCode) {
        return "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + args + "'\n" +
               (answer.empty() ? "" : "printf '%s\\n' '" + answer + "'\n") + "exit " +
               std::to_string(exitCode) + "\n";
    };
    // Shell words reach the dialog as they are: nothing runs them.
    const std::string name = "chart $(touch pwned); 'q'.json";
    // In the first case both programs are installed and zenity must win, as kdialog would answer
    // "/nowhere". Exit code 1 or an empty answer means cancelled, while code 5 is an error. With
    // no program, or with the offscreen driver despite a display, the save goes to the export
    // folder.
    struct Case {
        std::string what;
        std::string zenity, kdialog;  // script bodies, empty: not installed
        std::optional<std::string> display, wayland, driver;
        std::vector<std::string> events;
        std::vector<std::string> args;  // empty: no dialog ran
        std::string written;            // the file that must now hold the data
    } cases[] = {
        {"zenity answers", dialog(picked, 0), dialog("/nowhere", 0), ":77", std::nullopt, "x11",
         {"select:my chart.json", "complete"}, {"--file-selection", "--save", "--filename=" + name}, picked},
        {"kdialog alone, on wayland", "", dialog(picked, 0), std::nullopt, "wayland-0", std::nullopt,
         {"select:my chart.json", "complete"}, {"--getsavefilename", name}, picked},
        {"closed", dialog("", 1), "", ":77", std::nullopt, std::nullopt, {"cancel"},
         {"--file-selection", "--save", "--filename=" + name}, ""},
        {"no answer", dialog("", 0), "", ":77", std::nullopt, std::nullopt, {"cancel"},
         {"--file-selection", "--save", "--filename=" + name}, ""},
        {"dialog fails", dialog("", 5), "", ":77", std::nullopt, std::nullopt,
         {"ioError:Cannot save " + name + ": the save dialog zenity failed with exit status 5"},
         {"--file-selection", "--save", "--filename=" + name}, ""},
        {"no dialog program", "", "", ":77", std::nullopt, std::nullopt, {"select:" + name, "complete"}, {},
         tmp / ("exports/" + name)},
        {"offscreen driver", dialog(picked, 0), "", ":77", std::nullopt, "offscreen",
         {"select:" + name, "complete"}, {}, tmp / ("exports/" + name)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The case's index in the array gives each one its own program folder, so a fake from an
        // earlier case cannot be found.
        const std::string bin = tmp / ("bin-" + std::to_string(&c - cases));
        fs::create_directories(bin);
        if (!c.zenity.empty()) writeFile(bin + "/zenity", c.zenity, true);
        if (!c.kdialog.empty()) writeFile(bin + "/kdialog", c.kdialog, true);
        // PATH is replaced and not extended, which hides any real dialog installed on the machine.
        EnvSet path("PATH", bin), display("DISPLAY", c.display), wayland("WAYLAND_DISPLAY", c.wayland),
            driver("SDL_VIDEODRIVER", c.driver), dir("CHART_EXPORT_DIR", tmp / "exports");
        EXPECT_EQ(saveAndWait("the data", name), c.events);
        // No argument file means that no dialog ran, which matches the empty list.
        EXPECT_EQ(fs::exists(args) ? lines(readFile(args)) : std::vector<std::string>{}, c.args);
        if (!c.written.empty()) {
            EXPECT_EQ(readFile(c.written), "the data");
        }
        // Had a shell interpreted the name, its touch command would have left this file in the
        // working directory.
        EXPECT_FALSE(fs::exists("pwned"));
        // Clears the case's traces, as a leftover argument file would look like a dialog that ran.
        for (const auto& f : {args, picked, tmp / ("exports/" + name)}) fs::remove(f);
    }
}

// Dropping the object while its dialog is open closes the dialog at once and
// delivers nothing; so does dropping it in the middle of a write. A second save
// while one runs is refused.
TEST(FileReference, CanBeDestroyedWhileItsWorkerRuns) {
    TempDir tmp;
    const std::string started = tmp / "started";
    // The marker file tells the test that the dialog is running. With exec the sleep takes over
    // the shell's process, so ending that one process leaves no sleep behind.
    writeFile(tmp / "bin/zenity", "#!/bin/sh\n: > '" + started + "'\nexec /bin/sleep 600\n", true);
    {
        EnvSet path("PATH", tmp / "bin"), display("DISPLAY", ":77"), driver("SDL_VIDEODRIVER", "x11");
        Recorder r;
        // Held by pointer so that the test can destroy it at a chosen moment, while the recorder
        // lives on.
        auto f = std::make_unique<FileReference>();
        r.listen(*f);
        f->save("data", "chart.json");
        while (!fs::exists(started)) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // The refusal is the event that ends the pumping; the first save is still waiting for its
        // dialog.
        f->save("other", "other.json");
        pumpUntilFinished(r);
        EXPECT_EQ(r.events, std::vector<std::string>{
                                "ioError:Cannot save other.json: a save is already in progress"});
        f.reset();  // returns once the dialog is gone, not when it would time out
        // Anything still queued for the destroyed object would run here, so the count must stay at
        // 1.
        MainThreadQueue::runPending();
        EXPECT_EQ(r.events.size(), 1u);
    }

    EnvSet display("DISPLAY", std::nullopt), wayland("WAYLAND_DISPLAY", std::nullopt);
    EnvSet dir("CHART_EXPORT_DIR", tmp / "out");
    fs::create_directories(tmp / "out");
    // One mebibyte, and twenty rounds, give the destructor a chance to meet the write at different
    // stages.
    const std::string data(1 << 20, 'x');
    for (int i = 0; i < 20; ++i) {
        // Declared outside the inner block so that it outlives the FileReference and can be read
        // after the queue has run.
        Recorder r;
        {
            FileReference f;
            r.listen(f);
            f.save(data, "chart.json");
        }
        MainThreadQueue::runPending();
        EXPECT_TRUE(r.events.empty());
        auto files = filesBelow(tmp / "out");
        // Either nothing is there or the finished file alone, perhaps from an earlier round; a
        // half-written file or a working file would fail here or in the content check.
        EXPECT_TRUE(files.empty() || files == std::vector<std::string>{"chart.json"});
        if (!files.empty()) {
            EXPECT_EQ(readFile(tmp / "out/chart.json"), data);
        }
    }
}

}  // namespace
