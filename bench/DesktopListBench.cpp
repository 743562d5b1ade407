// The window's Save and Open with the desktop's list of recent files empty (0) and of 5 MB (1), as a
// long-lived desktop has it: the list is written by tovrila-recent, started and waited for from a thread
// of the window's own, so both should cost the same. The program finds the helper beside itself; the
// benchmark, built elsewhere, runs as a copy of itself beside a link to the helper built with the
// program (--in-process: without it, the window's thread writing the list itself, as without a helper).
#include "LongRecentList.h"
#include "Ratios.h"
#include "app/MainDlg.h"
#include "app/NoDialogs.h"
#include "app/RecentDesigns.h"
#include "desktopfiles/RecentHelper.h"
#include "disk/DesignDisk.h"
#include "shell/ProgramSettings.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

// Save and Open always answered with the same design.
class SameFile : public NoDialogs
{
public:
    explicit SameFile(QString path) : path(std::move(path)) {}
    QString ChooseSaveFile(QWidget *) override { return path; }
    QString ChooseOpenFile(QWidget *) override { return path; }

private:
    QString path;
};

// A window as the program runs it, with its recent designs, settings and desktop list in folders of
// their own; the list of 5 MB when `longList`.
struct Run {
    explicit Run(bool longList) : dialogs(files.filePath(QStringLiteral("wing.txt")))
    {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, config.path());
        qputenv("XDG_DATA_HOME", QFile::encodeName(data.path()));
        if (longList) {
            QFile list(data.filePath(QStringLiteral("recently-used.xbel")));
            const std::string bytes = LongRecentList(5 << 20);
            list.open(QIODevice::WriteOnly);
            list.write(bytes.data(), qint64(bytes.size()));
        }
        settings = std::make_unique<ProgramSettings>();
        window = std::make_unique<CMainDlg>(dialogs);
        window->SetDisk(disk);
        recent = std::make_unique<RecentDesigns>(*settings, disk);
        window->AddRecentDesigns(*recent);
        recent->NoteOnDesktopAfterFirstFrame(*window);
        window->show();
        // The first frames, after which the list's thread runs.
        QElapsedTimer shown;
        shown.start();
        while (shown.elapsed() < 300)
            QCoreApplication::processEvents();
        window->OnFileSave();
    }
    ~Run()
    {
        recent.reset();
        window.reset();
    }

    QTemporaryDir config, data, files;
    SameFile dialogs;
    DesignDisk disk;
    std::unique_ptr<ProgramSettings> settings;
    std::unique_ptr<CMainDlg> window;
    std::unique_ptr<RecentDesigns> recent;
};

// «Сохранить...» once its dialog has given the path: the design written, the recent designs and the
// settings updated, the design handed to the desktop's list.
void Save(benchmark::State &state)
{
    Run run(state.range(0) != 0);
    for (auto _ : state)
        run.window->OnFileSave();
}
BENCHMARK(Save)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// «Открыть...» of the design just saved, likewise.
void Open(benchmark::State &state)
{
    Run run(state.range(0) != 0);
    for (auto _ : state)
        run.window->OnFileOpen();
}
BENCHMARK(Open)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Runs this benchmark again as a copy of itself in a folder of its own beside a link to the helper in
// the program's build folder, and gives its status; -1 when it was not run so.
int RunBesideTheHelper(char **argv)
{
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    const fs::path helper = fs::weakly_canonical(self.parent_path() / "../app" / kRecentHelperName, error);
    if (self.empty() || !fs::is_regular_file(helper, error))
        return -1;
    const char *base = std::getenv("TMPDIR");
    std::string folder = std::string(base && *base ? base : "/tmp") + "/tovrila-bench-XXXXXX";
    if (!mkdtemp(folder.data()))
        return -1;
    const fs::path copy = fs::path(folder) / self.filename();
    int status = -1;
    pid_t pid = 0;
    if (fs::copy_file(self, copy, error) && fs::exists(copy, error) &&
        symlink(helper.c_str(), (fs::path(folder) / kRecentHelperName).c_str()) == 0 &&
        posix_spawn(&pid, copy.c_str(), nullptr, nullptr, argv, environ) == 0 &&
        waitpid(pid, &status, 0) == pid)
        status = WIFEXITED(status) ? WEXITSTATUS(status) : 1;
    fs::remove_all(folder, error);
    return status;
}

} // namespace

int main(int argc, char **argv)
{
    std::vector<char *> arguments(argv, argv + argc);
    const auto inProcess = std::find_if(arguments.begin(), arguments.end(),
                                        [](const char *a) { return std::strcmp(a, "--in-process") == 0; });
    if (inProcess != arguments.end()) {
        arguments.erase(inProcess);
        argc = int(arguments.size());
    } else if (RecentHelperOfThisProgram().empty()) {
        arguments.push_back(nullptr);
        if (const int status = RunBesideTheHelper(arguments.data()); status >= 0)
            return status;
        std::fprintf(stderr, "no %s beside the program: the list is written in-process\n", kRecentHelperName);
        arguments.pop_back();
    }
    std::fprintf(stderr, "the list is written %s\n",
                 RecentHelperOfThisProgram().empty() ? "in-process" : "by the helper");
    arguments.push_back(nullptr);
    argv = arguments.data();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    return RunWithRatios(argc, argv, {{"Save/1", "Save/0"}, {"Open/1", "Open/0"}});
}
