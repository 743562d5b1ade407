// The window's Save and Open with the desktop's list of recent files empty (0) and of 5 MB (1), as a
// long-lived desktop has it: the list is written from a thread of its own, so both should cost the same.
#include "LongRecentList.h"
#include "Ratios.h"
#include "app/MainDlg.h"
#include "app/NoDialogs.h"
#include "app/RecentDesigns.h"
#include "disk/DesignDisk.h"
#include "shell/ProgramSettings.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <memory>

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

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    return RunWithRatios(argc, argv, {{"Save/1", "Save/0"}, {"Open/1", "Open/0"}});
}
