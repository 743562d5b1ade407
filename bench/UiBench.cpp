#include "app/ClientArea.h"
#include "app/MainDlg.h"
#include "app/UserDialogs.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace {

// Nothing in these benchmarks asks the user anything.
class NoDialogs : public UserDialogs
{
public:
    bool AskYesNo(QWidget *, const QString &, const QString &) override { return false; }
    void ShowMessage(QWidget *, const QString &, const QString &, const QString &) override {}
    QString ChooseSaveFile(QWidget *) override { return {}; }
    QString ChooseOpenFile(QWidget *) override { return {}; }
    bool ChoosePrinter(QWidget *, QPrinter &) override { return false; }
    int Run(QDialog &) override { return 0; }
};

// The paint the window runs when its whole client area was invalidated: frames, swatch, legend,
// palette picture and the canopy restored from its picture.
void PaintClientArea(benchmark::State &state)
{
    NoDialogs dialogs;
    CMainDlg window(dialogs);
    auto &client = static_cast<ClientArea &>(*window.Client());
    client.PaintPending();
    const Rect all{0, 0, 677, 345};
    for (auto _ : state) {
        client.Invalidate(all, false);
        client.PaintPending();
    }
}
BENCHMARK(PaintClientArea);

// A release on the top panel of the centre cell, with ribs following their cell, as the window
// handles it: sampling is done, the fill, the read-back and the spread.
void ClickPanel(benchmark::State &state)
{
    NoDialogs dialogs;
    CMainDlg window(dialogs);
    static_cast<ClientArea &>(*window.Client()).PaintPending();
    window.OnMatchRibs();
    const int picks[2][2] = {{196, 300}, {109, 300}}; // red and turquoise swatches
    int i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ++i;
        window.OnLButtonUp(picks[i & 1][0], picks[i & 1][1]);
        state.ResumeTiming();
        window.OnLButtonUp(10 + 314, 13 + 51);
    }
}
BENCHMARK(ClickPanel);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
