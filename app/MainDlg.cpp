#include "app/MainDlg.h"

#include "app/AboutDlg.h"
#include "app/ClientArea.h"
#include "app/ColorsFrame.h"
#include "app/DesignForm.h"
#include "app/DialogGeometry.h"
#include "app/FormPrinter.h"
#include "app/MenuKeys.h"
#include "app/OptionsDlg.h"
#include "app/ProgramIcon.h"
#include "app/UserDialogs.h"
#include "disk/FileErrorReason.h"
#include "model/WindowColours.h"
#include "shell/DesignPictureFile.h"
#include "shell/SurfaceDrawing.h"
#include "shell/UserTexts.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QMenuBar>
#include <QMimeData>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTabBar>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Each line begins with the spaces shown; lines are separated by a line feed.
const char *const asteriskLegend =
    QT_TRANSLATE_NOOP("CMainDlg", " *   - не применяется для запасок\n"
                                  " **  - нет такой ткани нулевой проницаемости.");
const char *const shadeDisclaimer =
    QT_TRANSLATE_NOOP("CMainDlg", " Реальные оттенки ткани, из которой будет\n"
                                  " изготовлен ваш купол, могут отличаться\n"
                                  " от данных образцов");

struct ButtonText {
    ControlId id;
    const char *text;
};
constexpr ButtonText kButtonTexts[] = {
    {kIdColors, QT_TRANSLATE_NOOP("CMainDlg", "Цвета")},
    {kIdClear, QT_TRANSLATE_NOOP("CMainDlg", "Очистить")},
    {kIdOptions, QT_TRANSLATE_NOOP("CMainDlg", "Опции")},
    {kIdPrint, QT_TRANSLATE_NOOP("CMainDlg", "Печать")},
    {kIdExit, QT_TRANSLATE_NOOP("CMainDlg", "Выход")},
};

// The text of the print preview's Print button, before Qt's translation gives it the language of the
// interface; Qt's texts are translated by Qt's own file, not the program's.
const char *const kPreviewPrintText = "Print";

// The one local file a drag carries, or nothing.
QString DraggedFile(const QMimeData *data)
{
    const QList<QUrl> urls = data ? data->urls() : QList<QUrl>();
    return urls.size() == 1 && urls.constFirst().isLocalFile() ? urls.constFirst().toLocalFile() : QString();
}

} // namespace

CMainDlg::CMainDlg(UserDialogs &dialogs, QWidget *parent)
    : QDialog(parent), dialogs(dialogs), hIcon(ProgramIcon(QStringLiteral("tovrila"))),
      now([] { return std::time(nullptr); })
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
    clientArea = new ClientArea(design.Surface(), this);
    connect(clientArea, &ClientArea::paintRequested, this, &CMainDlg::OnPaint);
    connect(clientArea, &ClientArea::leftReleased, this, &CMainDlg::OnLButtonUp);
    layout->addWidget(clientArea);
    BuildControls();
    OnInitDialog();
    NameControls();
    BuildFocusAreas();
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
    const auto item = [this](QMenu *menu, const QString &text, int id, auto handler) {
        QAction *action = menu->addAction(text);
        action->setData(id);
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    // Each title and item has a mnemonic of its own within its menu; the texts read as specified once
    // the underline is taken away.
    fileMenu = menuBar->addMenu(tr("&Файл"));
    BuildFileMenu();
    BuildEditMenu();
    BuildViewMenu();
    QMenu *help = menuBar->addMenu(tr("По&мощь"));
    item(help, tr("&Цвета"), kCmdColors, &CMainDlg::OnColors);
    help->addSeparator();
    item(help, tr("&О программе"), kCmdAbout, &CMainDlg::OnAbout);
}

bool CMainDlg::OnInitDialog()
{
    QFile palette(QStringLiteral(":/palette.bmp"));
    const QByteArray bmp = palette.open(QIODevice::ReadOnly) ? palette.readAll() : QByteArray();
    design.SetPalettePicture({bmp.constData(), static_cast<std::size_t>(bmp.size())});

    if (tabCtrl->addTab(tr("7 секций   ")) != 0 || tabCtrl->addTab(tr("9 секций   ")) != 1)
        return false;

    BuildMenu();

    for (const ButtonText &b : kButtonTexts)
        clientArea->findChild<QPushButton *>(QString::number(b.id))->setText(tr(b.text));
    matchRibsBox->setText(tr("Соответствие цвета нервюр цвету секций"));

    tabCtrl->setFocus();
    return true;
}

void CMainDlg::Invalidate(bool erase)
{
    InvalidateRect({0, 0, kClientWidth, kClientHeight}, erase);
}

void CMainDlg::InvalidateRect(const Rect &rect, bool erase)
{
    clientArea->Invalidate(rect, erase);
}

void CMainDlg::OnPaint()
{
    // Where the client area was erased it shows the window colour; the design draws every area on it
    // again, and the texts go over them.
    design.Repaint(false);
    design.TakeDirty();
    DrawTexts({0, 0, kClientWidth, kClientHeight});

    // The platform reads every size of the icon when it is set, so it is set once the first frame is
    // on screen rather than before it.
    if (!iconShown) {
        iconShown = true;
        QTimer::singleShot(0, this, [this] { setWindowIcon(hIcon); });
    }
}

void CMainDlg::DrawTexts(const Rect &part)
{
    const auto touches = [&part](const Rect &r) {
        return part.left < r.right && r.left < part.right && part.top < r.bottom && r.top < part.bottom;
    };
    RasterSurface &s = design.Surface();
    const Rect legend = kLegendRect;
    const COLORREF inHand = design.ColourInHand();
    // The swatch and the legend look the same on every paint while the colour in hand and the window
    // colour are the same: their texts are laid out once and the block copied back after that. Every
    // letter lies inside its frame, which the design has drawn anew, so the copy is what a new drawing
    // would be.
    const auto paintText = [&](const auto &draw) {
        QImage image = SurfaceImage(s);
        QPainter painter(&image);
        painter.setFont(ShellFont());
        draw(painter);
    };
    if (touches(swatchRect))
        swatchPatch.Paint(s, swatchRect, (std::uint64_t{kWindowColour} << 32) | inHand, [&] {
            paintText([&](QPainter &painter) {
                DrawSurfaceText(painter, swatchRect, FabricName(FabricRowOf(inHand)), inHand ^ kWhite, true);
            });
        });
    if (touches(legend))
        legendPatch.Paint(s, legend, kWindowColour, [&] {
            paintText([&](QPainter &painter) {
                DrawSurfaceText(painter, legend, tr(asteriskLegend), kBlack, false);
                DrawSurfaceText(painter,
                                {legend.left, legend.top + kLegendLineStep, legend.right, legend.bottom},
                                tr(shadeDisclaimer), kBlack, false);
            });
        });
}

void CMainDlg::ShowDesign()
{
    if (tabCtrl->currentIndex() != design.ShownKind())
        tabCtrl->setCurrentIndex(design.ShownKind());
    UpdateCaption();
    UpdateEditActions();
    const Rect part = design.TakeDirty();
    if (!part.IsEmpty()) {
        DrawTexts(part);
        clientArea->update(part.left, part.top, part.right - part.left, part.bottom - part.top);
    }
    emit designChanged();
}

void CMainDlg::SamplePalette()
{
    design.SamplePalette();
}

void CMainDlg::OnLButtonUp(int x, int y)
{
    design.Click(x, y);
    ShowDesign();
}

void CMainDlg::OnClear()
{
    design.Clear();
    Invalidate(true);
    ShowDesign();
}

void CMainDlg::OnMatchRibs()
{
    design.SetMatchRibs(!design.MatchRibs());
}

void CMainDlg::OnSelchangeTab()
{
    design.ShowKind(tabCtrl->currentIndex());
    Invalidate(true);
    ShowDesign();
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
    if (!dialogs.AskYesNo(this, tr("Рисунок был изменен! Сохранить?"), tr("Предупреждение")))
        return true;
    return SaveDesign();
}

bool CMainDlg::AskSaveEachKind()
{
    for (const CanopyKind kind : design.UnsavedKinds()) {
        // A Save of the kind asked about first may have saved this one's details with it.
        if (!design.HoldsUnsavedWork(kind))
            continue;
        // The prompt is about the kind the user sees.
        design.ShowKind(kind);
        ShowDesign();
        clientArea->repaint();
        if (!AskSave())
            return false;
    }
    return true;
}

void CMainDlg::EndRun()
{
    if (!AskSaveEachKind())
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

void CMainDlg::ShowFileError(const QString &path, const QString &reason)
{
    // A user who opened or saved several files sees which one failed.
    const QString name = QFileInfo(path).fileName();
    dialogs.ShowMessage(this, tr("Ошибка"), tr("Не удается открыть файл!"),
                        name.isEmpty() ? reason : name + QStringLiteral(": ") + reason);
}

void CMainDlg::UpdateCaption()
{
    const CanopyKind kind = design.ShownKind();
    const std::string &file = design.FilePath(kind);
    const bool unsaved = design.HoldsUnsavedWork(kind);
    // The caption is made again only when its file or its mark changed, or the title was set elsewhere:
    // making it costs a sixth of a click.
    if (!captionText.isEmpty() && file == captionFile && unsaved == captionUnsaved &&
        windowTitle() == captionText && windowFilePath() == captionFilePath)
        return;
    const QString path = QString::fromStdString(file);
    QString caption = path.isEmpty() ? QStringLiteral("Tovrila")
                                     : QStringLiteral("Tovrila - ") + QFileInfo(path).completeBaseName();
    if (unsaved)
        caption += QLatin1Char('*');
    setWindowTitle(caption);
    setWindowFilePath(path.isEmpty() ? QString() : QFileInfo(path).absoluteFilePath());
    captionFile = file;
    captionUnsaved = unsaved;
    captionText = windowTitle();
    captionFilePath = windowFilePath();
}

void CMainDlg::RecoverDesign(const RecoveryCopy &copy)
{
    design.Recover(copy);
    Invalidate(true);
    ShowDesign();
}

bool CMainDlg::SaveDesign()
{
    const QString path = dialogs.ChooseSaveFile(this);
    bool saved = false;
    if (!path.isEmpty()) {
        const QString reason = WriteReplacing(path, design.SaveBytes());
        saved = reason.isEmpty();
        if (saved) {
            design.Saved(design.ShownKind(), path.toStdString());
            dialogs.FileUsed(path);
        } else {
            ShowFileError(path, reason);
        }
    }
    Invalidate(false);
    ShowDesign();
    if (saved)
        emit designFileUsed(path);
    return saved;
}

QString CMainDlg::WriteReplacing(const QString &path, const std::string &bytes)
{
    // The old file is replaced only once the whole of the new one is on the disk.
    return FileErrorText(disk->Replace(QFile::encodeName(path).toStdString(), bytes));
}

void CMainDlg::OnFileSave()
{
    SaveDesign();
}

void CMainDlg::OnFileOpen()
{
    design.SamplePalette();
    // The file would replace the work shown, so the work may be saved first; work that is to be kept and
    // was not saved is not replaced, and no file is asked for.
    if (AskSaveEachKind()) {
        const QString path = dialogs.ChooseOpenFile(this);
        if (!path.isEmpty())
            OpenDesign(path);
    }
    Invalidate(true);
}

QString CMainDlg::OpenDesign(const QString &path)
{
    const QString reason = FileErrorText(design.OpenFile(*disk, QFile::encodeName(path).toStdString()));
    if (!reason.isEmpty()) {
        ShowFileError(path, reason);
        return reason;
    }
    dialogs.FileUsed(path);
    ShowDesign();
    emit designFileUsed(path);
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
    if (!AskSaveEachKind())
        return tr("Изменённый рисунок оставлен, файл не открыт.");
    const QString error = OpenDesign(path);
    Invalidate(true);
    return error;
}

void CMainDlg::OnOptions()
{
    OrderDetails edited = design.Details();
    COptionsDlg dialog(edited, this);
    if (dialogs.Run(dialog) == QDialog::Accepted) {
        design.SetDetails(edited);
        ShowDesign();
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
    const std::tm time = LocalNow();
    // A form printed to a file replaces the file as Save replaces a design, or leaves it as it was.
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()) {
        const QString reason =
            WriteDesignForm(*disk, printer, QFile::encodeName(printer.outputFileName()).toStdString(), design,
                            time, ChosenPages());
        if (!reason.isEmpty())
            ShowFileError(printer.outputFileName(), reason);
        return;
    }
    PrintForm(printer, time);
}

std::tm CMainDlg::LocalNow() const
{
    const std::time_t time = now();
    std::tm local{};
    localtime_r(&time, &local);
    return local;
}

FormPages CMainDlg::ChosenPages()
{
    return dialogs.PicturePage() ? FormPages::WithPicture : FormPages::FormOnly;
}

bool CMainDlg::PrintForm(QPrinter &printer, const std::tm &localTime)
{
    return PrintFormOn(printer, design, localTime, ChosenPages());
}

void CMainDlg::OnFilePrintPreview()
{
    QPrinter printer(QPrinter::HighResolution);
    PrepareFormPrinter(printer);
    QPrintPreviewDialog preview(&printer, this);
    // Each rendering, the preview's own and the one its Print button makes, is dated when it is made.
    connect(&preview, &QPrintPreviewDialog::paintRequested, this,
            [this](QPrinter *target) { PrintForm(*target, LocalNow()); });
    // The preview's Print button would run a print dialog of Qt's own and print straight into the chosen
    // file; it runs the window's print dialog and replaces a file as Print does instead.
    const QString print = QCoreApplication::translate("QPrintPreviewDialog", kPreviewPrintText);
    for (QAction *action : preview.findChildren<QAction *>()) {
        if (action->text() != print)
            continue;
        disconnect(action, &QAction::triggered, &preview, nullptr);
        connect(action, &QAction::triggered, this,
                [this, &printer, &preview] { PrintFromPreview(printer, preview); });
    }
    dialogs.Run(preview);
    Invalidate(true);
}

void CMainDlg::PrintFromPreview(QPrinter &printer, QDialog &preview)
{
    if (!dialogs.ChoosePrinter(&preview, printer))
        return;
    const std::tm time = LocalNow();
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()) {
        const QString reason =
            WriteDesignForm(*disk, printer, QFile::encodeName(printer.outputFileName()).toStdString(), design,
                            time, ChosenPages());
        // The preview stays open after a failure, so the user can print again from it.
        if (!reason.isEmpty()) {
            ShowFileError(printer.outputFileName(), reason);
            return;
        }
    } else {
        PrintForm(printer, time);
    }
    preview.accept();
}

QString CMainDlg::ExportPicture(const QString &path, int scale)
{
    const QString reason =
        FileErrorText(WriteDesignPicture(*disk, QFile::encodeName(path).toStdString(), design, scale));
    if (!reason.isEmpty())
        ShowFileError(path, reason);
    return reason;
}

void CMainDlg::OnExportPicture()
{
    const QString path = dialogs.ChoosePictureFile(this, tr("Экспорт рисунка"));
    if (!path.isEmpty() && ExportPicture(path, 4).isEmpty())
        dialogs.FileUsed(path);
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
