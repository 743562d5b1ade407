#include "app/MainDlg.h"

#include "app/AboutDlg.h"
#include "app/ClientArea.h"
#include "app/ColorsFrame.h"
#include "app/DesignFiles.h"
#include "app/DialogGeometry.h"
#include "app/FormPrinter.h"
#include "app/OptionsDlg.h"
#include "app/ProgramIcon.h"
#include "app/SurfaceDrawing.h"
#include "app/UserDialogs.h"
#include "app/WindowColours.h"
#include "canopy/FabricPalette.h"
#include "design/DesignFile.h"
#include "design/DesignPicture.h"
#include "design/FileErrorReason.h"
#include "window/ClickRules.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEventLoop>
#include <QFileInfo>
#include <QMenuBar>
#include <QMimeData>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSaveFile>
#include <QTabBar>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include <cerrno>

namespace {

// Each line begins with the spaces shown; lines are separated by a line feed.
const char *const asteriskLegend = " *   - не применяется для запасок\n"
                                   " **  - нет такой ткани нулевой проницаемости.";
const char *const shadeDisclaimer = " Реальные оттенки ткани, из которой будет\n"
                                    " изготовлен ваш купол, могут отличаться\n"
                                    " от данных образцов";

// The one local file a drag carries, or nothing.
QString DraggedFile(const QMimeData *data)
{
    const QList<QUrl> urls = data ? data->urls() : QList<QUrl>();
    return urls.size() == 1 && urls.constFirst().isLocalFile() ? urls.constFirst().toLocalFile() : QString();
}

} // namespace

CMainDlg::CMainDlg(UserDialogs &dialogs, QWidget *parent)
    : QDialog(parent), dialogs(dialogs), hIcon(ProgramIcon(QStringLiteral("tovrila"))),
      now([] { return std::time(nullptr); }),
      makeSaveFile([](const QString &path) { return std::make_unique<QSaveFile>(path); })
{
    setWindowTitle(QStringLiteral("Tovrila"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFont(ShellFont());
    setPalette(ShellPalette());
    setAcceptDrops(true);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    menuBar = new QMenuBar(this);
    layout->setMenuBar(menuBar);
    clientArea = new ClientArea(windowSurface, this);
    connect(clientArea, &ClientArea::paintRequested, this, &CMainDlg::OnPaint);
    connect(clientArea, &ClientArea::leftReleased, this, &CMainDlg::OnLButtonUp);
    layout->addWidget(clientArea);
    BuildControls();
    OnInitDialog();
    NameControls();
}

CMainDlg::~CMainDlg() = default;

void CMainDlg::Run()
{
    QEventLoop loop;
    connect(this, &QDialog::finished, &loop, &QEventLoop::quit);
    show();
    loop.exec(QEventLoop::DialogExec);
}

QWidget *CMainDlg::Client() const
{
    return clientArea;
}

CanopyKind CMainDlg::CurrentKind() const
{
    return tabCtrl ? tabCtrl->currentIndex() : -1;
}

void CMainDlg::BuildControls()
{
    tabCtrl = new QTabBar(clientArea);
    tabCtrl->setObjectName(QString::number(kIdTabCtrl));
    tabCtrl->setGeometry(ToQRect(kTabCtrlRect));
    tabCtrl->setDrawBase(false);
    tabCtrl->setExpanding(false);
    tabCtrl->setFocusPolicy(Qt::StrongFocus);
    // The tabs change by a click or the keyboard only, never by the mouse wheel.
    tabCtrl->installEventFilter(this);

    QWidget *previous = tabCtrl;
    const auto chain = [&](QWidget *w) {
        setTabOrder(previous, w);
        previous = w;
    };
    for (const ButtonPlace &b : kButtons) {
        auto *button = new QPushButton(clientArea);
        button->setObjectName(QString::number(b.id));
        button->setGeometry(ToQRect(b.rect));
        // No button is the default: Enter presses only the button that has the focus.
        button->setAutoDefault(false);
        chain(button);
    }
    matchRibsBox = new QCheckBox(clientArea);
    matchRibsBox->setObjectName(QString::number(kIdMatchRibs));
    matchRibsBox->setGeometry(ToQRect(kMatchRibsRect));
    chain(matchRibsBox);

    const auto button = [this](int id) { return clientArea->findChild<QPushButton *>(QString::number(id)); };
    connect(button(kIdColors), &QPushButton::clicked, this, &CMainDlg::OnColors);
    connect(button(kIdClear), &QPushButton::clicked, this, &CMainDlg::OnClear);
    connect(button(kIdOptions), &QPushButton::clicked, this, &CMainDlg::OnOptions);
    connect(button(kIdPrint), &QPushButton::clicked, this, &CMainDlg::OnFilePrint);
    connect(button(kIdExit), &QPushButton::clicked, this, &CMainDlg::OnExit);
    connect(matchRibsBox, &QCheckBox::clicked, this, &CMainDlg::OnMatchRibs);
    connect(tabCtrl, &QTabBar::currentChanged, this, &CMainDlg::OnSelchangeTab);
}

void CMainDlg::BuildMenu()
{
    const auto item = [this](QMenu *menu, const char *text, int id, auto handler) {
        QAction *action = menu->addAction(QString::fromUtf8(text));
        action->setData(id);
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    QMenu *file = menuBar->addMenu(QStringLiteral("Файл"));
    item(file, "Открыть...", kCmdOpen, &CMainDlg::OnFileOpen)->setShortcut(QKeySequence::Open);
    item(file, "Сохранить...", kCmdSave, &CMainDlg::OnFileSave)->setShortcut(QKeySequence::Save);
    item(file, "Очистить", kCmdClear, &CMainDlg::OnClear);
    file->addSeparator();
    item(file, "Опции", kCmdOptions, &CMainDlg::OnOptions);
    file->addSeparator();
    item(file, "Печать...", kCmdPrint, &CMainDlg::OnFilePrint)->setShortcut(QKeySequence::Print);
    file->addSeparator();
    item(file, "Выход", kCmdExit, &CMainDlg::OnExit)->setShortcut(QKeySequence::Quit);
    BuildEditMenu();
    QMenu *help = menuBar->addMenu(QStringLiteral("Помощь"));
    item(help, "Цвета", kCmdColors, &CMainDlg::OnColors);
    help->addSeparator();
    item(help, "&О программе", kCmdAbout, &CMainDlg::OnAbout);
}

bool CMainDlg::OnInitDialog()
{
    paletteSampled = false;
    matchRibs = false;
    modified = false;

    paletteBitmap = ReadShippedBitmap(QStringLiteral(":/palette.bmp"));
    paletteDC.FillRect({0, 0, paletteDC.Width(), paletteDC.Height()}, kWhite);
    for (int y = 0; y < std::min(paletteBitmap.height(), paletteDC.Height()); ++y) {
        const auto *row = reinterpret_cast<const std::uint32_t *>(paletteBitmap.constScanLine(y));
        for (int x = 0; x < std::min(paletteBitmap.width(), paletteDC.Width()); ++x)
            paletteDC.SetPixel(x, y, ColourFromPixel(row[x]));
    }

    if (tabCtrl->addTab(QStringLiteral("7 секций   ")) != 0 ||
        tabCtrl->addTab(QStringLiteral("9 секций   ")) != 1)
        return false;

    currentColour = kWhite;

    BuildMenu();

    for (const ButtonPlace &b : kButtons)
        clientArea->findChild<QPushButton *>(QString::number(b.id))->setText(QString::fromUtf8(b.text));
    matchRibsBox->setText(QStringLiteral("Соответствие цвета нервюр цвету секций"));

    details.linesIndex = -1;
    details.linksIndex = -1;
    tabCtrl->setFocus();
    return true;
}

void CMainDlg::Invalidate(bool erase)
{
    InvalidateRect({0, 0, windowSurface.Width(), windowSurface.Height()}, erase);
}

void CMainDlg::InvalidateRect(const Rect &rect, bool erase)
{
    clientArea->Invalidate(rect, erase);
}

void CMainDlg::OnPaint()
{
    RasterSurface &s = windowSurface;
    const Rect legend = kLegendRect;
    // The swatch and the legend look the same on every paint while the colour in hand and the window
    // colour are the same: they are drawn once and copied back after that. Every letter lies inside
    // its frame, which is filled before the texts are drawn, so the copy is what a new drawing would be.
    const auto paintText = [&](const auto &draw) {
        QImage image = SurfaceImage(s);
        QPainter painter(&image);
        painter.setFont(ShellFont());
        draw(painter);
    };
    swatchPatch.Paint(s, swatchRect, (std::uint64_t{kWindowColour} << 32) | currentColour, [&] {
        s.FillRect(swatchRect, currentColour);
        DrawEdge(s, swatchRect, EdgeStyle::Etched);
        paintText([&](QPainter &painter) {
            const int row = std::max(FindPaletteIndex(currentColour), 0);
            DrawSurfaceText(painter, swatchRect, QString::fromUtf8(FabricPalette[row].russianName),
                            currentColour ^ kWhite, true);
        });
    });
    DrawEdge(s, drawRect, EdgeStyle::Raised);
    legendPatch.Paint(s, legend, kWindowColour, [&] {
        // The legend is filled before its texts are drawn, so they never thicken the smoothed edges of
        // the letters drawn before.
        s.FillRect({legend.left + 2, legend.top + 2, legend.right - 2, legend.bottom - 2}, kWindowColour);
        DrawEdge(s, legend, EdgeStyle::Etched);
        paintText([&](QPainter &painter) {
            DrawSurfaceText(painter, legend, QString::fromUtf8(asteriskLegend), kBlack, false);
            DrawSurfaceText(painter, {legend.left, legend.top + kLegendLineStep, legend.right, legend.bottom},
                            QString::fromUtf8(shadeDisclaimer), kBlack, false);
        });
    });
    s.BitBlt(kPaletteRect.left, kPaletteRect.top, kPaletteRect.right - kPaletteRect.left,
             kPaletteRect.bottom - kPaletteRect.top, paletteDC, 0, 0);
    canopySet.DrawCanopy(s, CurrentKind(), originX, originY);

    // The platform reads every size of the icon when it is set, so it is set once the first frame is
    // on screen rather than before it.
    if (!iconShown) {
        iconShown = true;
        QTimer::singleShot(0, this, [this] { setWindowIcon(hIcon); });
    }
}

void CMainDlg::SamplePalette()
{
    if (paletteSampled)
        return;
    // The palette is read off the window as it is shown, so a paint still due is made first.
    clientArea->PaintPending();
    SamplePaletteColours([this](int x, int y) { return windowSurface.GetPixel(x, y); });
    paletteSampled = true;
}

void CMainDlg::OnLButtonUp(int x, int y)
{
    if (!paletteSampled)
        SamplePalette();
    const CanopyKind kind = CurrentKind();
    // The fill is recorded from the kind's picture, so a view still to be drawn is drawn first.
    PaintIfDirty(kind);
    const ClickExtras extras{mirror ? &PanelMap(kind) : nullptr, &history, &details};
    const ClickOutcome outcome =
        ClickClientArea(canopySet, kind, windowSurface, x, y, currentColour, matchRibs, extras);
    currentColour = outcome.colour;
    if (outcome.filled) {
        modified = true;
        clientArea->Present();
    }
    if (outcome.recorded)
        UpdateEditActions();
    if (outcome.onPalette)
        InvalidateRect(swatchRect, true);
}

void CMainDlg::OnClear()
{
    const CanopyKind kind = CurrentKind();
    BeginStep(kind);
    canopySet.ResetColors(kind);
    // A cleared canopy can be brought back and the order details may be unsaved: a change like any other.
    modified = true;
    Invalidate(true);
    CommitStep(kind);
}

void CMainDlg::OnMatchRibs()
{
    matchRibs = !matchRibs;
}

void CMainDlg::OnSelchangeTab()
{
    Invalidate(true);
    UpdateEditActions();
}

void CMainDlg::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::ActivationChange && clientArea) {
        menuBar->update();
        Invalidate(true);
    }
    QDialog::changeEvent(event);
}

bool CMainDlg::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == tabCtrl && event->type() == QEvent::Wheel)
        return true;
    if (watched == clientArea && OnClientPointer(event))
        return true;
    return QDialog::eventFilter(watched, event);
}

bool CMainDlg::AskSave()
{
    if (!dialogs.AskYesNo(this, QStringLiteral("Рисунок был изменен! Сохранить?"),
                          QStringLiteral("Предупреждение")))
        return true;
    return SaveDesign();
}

void CMainDlg::EndRun()
{
    if (modified && !AskSave())
        return;
    done(QDialog::Rejected);
}

void CMainDlg::OnExit()
{
    EndRun();
}

void CMainDlg::closeEvent(QCloseEvent *event)
{
    event->ignore();
    EndRun();
}

void CMainDlg::keyPressEvent(QKeyEvent *event)
{
    // Esc, and Enter away from a push button, end the run as a close request does: never silently
    // with unsaved changes.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (event->modifiers() == Qt::NoModifier || (event->modifiers() == Qt::KeypadModifier && enter)) {
        auto *button = qobject_cast<QPushButton *>(focusWidget());
        if (enter && button) {
            button->click();
            return;
        }
        if (enter || event->key() == Qt::Key_Escape) {
            EndRun();
            return;
        }
    }
    QDialog::keyPressEvent(event);
}

void CMainDlg::ShowFileError(const QString &reason)
{
    dialogs.ShowMessage(this, QStringLiteral("Ошибка"), QStringLiteral("Не удается открыть файл!"), reason);
}

void CMainDlg::SetFileCaption(const QString &path)
{
    setWindowTitle(QStringLiteral("Tovrila - ") + QFileInfo(path).completeBaseName());
}

bool CMainDlg::SaveDesign()
{
    const QString path = dialogs.ChooseSaveFile(this);
    bool saved = false;
    if (!path.isEmpty()) {
        const QString reason = WriteReplacing(path, EncodeDesignFile(CurrentKind(), details, canopySet));
        saved = reason.isEmpty();
        if (saved) {
            SetFileCaption(path);
            modified = false;
        } else {
            ShowFileError(reason);
        }
    }
    Invalidate(false);
    return saved;
}

QString CMainDlg::WriteReplacing(const QString &path, const std::string &bytes)
{
    // The old file is replaced only once the whole of the new one is on the disk.
    const std::unique_ptr<QSaveFile> file = makeSaveFile(path);
    const QString reason = SaveDesignFile(*file, bytes);
    if (reason.isEmpty())
        RemoveLeftSaves(path);
    return reason;
}

void CMainDlg::OnFileSave()
{
    SaveDesign();
}

void CMainDlg::OnFileOpen()
{
    if (!paletteSampled)
        SamplePalette();
    const QString path = dialogs.ChooseOpenFile(this);
    if (!path.isEmpty())
        OpenDesign(path);
    // The loaded view is drawn over what the drawing area holds, so the area is erased first.
    Invalidate(true);
    CommitStep(CurrentKind());
}

QString CMainDlg::OpenDesign(const QString &path)
{
    if (!paletteSampled)
        SamplePalette();
    CanopyKind kind = -1;
    BeginStepOfAnyKind();
    const QString reason = OpenDesignFile(path, details, canopySet, kind);
    if (!reason.isEmpty()) {
        ShowFileError(reason);
        return reason;
    }
    SetFileCaption(path);
    tabCtrl->setCurrentIndex(kind);
    modified = false;
    return {};
}

void CMainDlg::dragEnterEvent(QDragEnterEvent *event)
{
    if (!DraggedFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void CMainDlg::dropEvent(QDropEvent *event)
{
    const QString path = DraggedFile(event->mimeData());
    if (path.isEmpty())
        return;
    event->acceptProposedAction();
    // The drop ends before the save prompt or the error box runs, so the program it came from is not
    // kept waiting on them.
    QTimer::singleShot(0, this, [this, path] { OpenFromOutside(path); });
}

QString CMainDlg::OpenFromOutside(const QString &path)
{
    if (modified && !AskSave())
        return QStringLiteral("Изменённый рисунок оставлен, файл не открыт.");
    const QString error = OpenDesign(path);
    Invalidate(true);
    CommitStep(CurrentKind());
    return error;
}

void CMainDlg::OnOptions()
{
    COptionsDlg dialog(details, this);
    BeginStep(CurrentKind());
    if (dialogs.Run(dialog) == QDialog::Accepted) {
        modified = true;
        CommitStep(CurrentKind());
    }
}

void CMainDlg::OnFilePrint()
{
    QPrinter printer(QPrinter::HighResolution);
    PrepareFormPrinter(printer);
    const bool confirmed = dialogs.ChoosePrinter(this, printer);
    Invalidate(true);
    if (!confirmed)
        return;
    PrintForm(printer, LocalNow());
}

std::tm CMainDlg::LocalNow() const
{
    const std::time_t time = now();
    std::tm local{};
    localtime_r(&time, &local);
    return local;
}

bool CMainDlg::PrintForm(QPrinter &printer, const std::tm &localTime)
{
    return PrintFormOn(printer, details, canopySet, CurrentKind(), localTime);
}

void CMainDlg::OnFilePrintPreview()
{
    QPrinter printer(QPrinter::HighResolution);
    PrepareFormPrinter(printer);
    QPrintPreviewDialog preview(&printer, this);
    // Each rendering, the preview's own and the one its Print button makes, is dated when it is made.
    connect(&preview, &QPrintPreviewDialog::paintRequested, this,
            [this](QPrinter *target) { PrintForm(*target, LocalNow()); });
    dialogs.Run(preview);
    Invalidate(true);
}

QString CMainDlg::ExportPicture(const QString &path, int scale)
{
    // The picture is what the window shows, so a paint still due is made first.
    clientArea->PaintPending();
    const std::string png = DesignPicturePng(windowSurface, CurrentKind(), canopySet, scale);
    const QString reason = png.empty() ? QString::fromUtf8(FileErrorReason(EIO)) : WriteReplacing(path, png);
    if (!reason.isEmpty())
        ShowFileError(reason);
    return reason;
}

void CMainDlg::OnExportPicture()
{
    const QString path = dialogs.ChoosePictureFile(this);
    if (!path.isEmpty())
        ExportPicture(path, 4);
    Invalidate(false);
}

CColorsFrame &CMainDlg::ColorsFrame()
{
    if (!colorsFrame)
        colorsFrame = std::make_unique<CColorsFrame>();
    return *colorsFrame;
}

void CMainDlg::OnColors()
{
    ColorsFrame().ShowAtHome();
}

void CMainDlg::OnAbout()
{
    CAboutDlg about(this);
    dialogs.Run(about);
}
