#pragma once

#include "app/SurfaceDrawing.h"
#include "design/DesignDisk.h"
#include "engine/CanopySet.h"
#include "engine/PanelMap.h"
#include "order/OrderDetails.h"
#include "window/ClientLayout.h"
#include "window/DesignHistory.h"

#include <QDialog>
#include <QIcon>
#include <QImage>
#include <QPoint>

#include <array>
#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class ClientArea;
class CColorsFrame;
class QAction;
class QCheckBox;
class QMenuBar;
class QPrinter;
class QPushButton;
class QTabBar;
class UserDialogs;

// The one window the user works in. It owns the open design: both canopy kinds, the order details, the
// colour in hand and the flags, and routes every click and command.
class CMainDlg : public QDialog
{
    Q_OBJECT
public:
    explicit CMainDlg(UserDialogs &dialogs, QWidget *parent = nullptr);
    ~CMainDlg() override;

    // The main window's run: shows the window and returns when the run ends. The run is not
    // application-modal, so the colour map, which has no owner, stays usable; the window's own dialogs
    // are window-modal over it.
    void Run();

    // The current kind is never stored: it is the tab bar's selection.
    CanopyKind CurrentKind() const;

    bool IsModified() const { return modified; }
    bool MatchRibs() const { return matchRibs; }
    bool PaletteSampled() const { return paletteSampled; }
    COLORREF CurrentColour() const { return currentColour; }
    CCanopySet &Canopies() { return canopySet; }
    OrderDetails &Details() { return details; }
    RasterSurface &Surface() { return windowSurface; }
    QWidget *Client() const;
    QTabBar *TabCtrl() const { return tabCtrl; }
    QMenuBar *Menu() const { return menuBar; }
    // Made the first time it is asked for, so the window starts without it.
    CColorsFrame &ColorsFrame();
    // The clock the order form's date line reads; tests set their own.
    void SetClock(std::function<std::time_t()> clock) { now = std::move(clock); }
    // What every file the window writes or reads goes through: its own, or one that the caller keeps
    // for longer than the window (the command line's for the whole run; a test's whose calls fail).
    void SetDisk(DesignDisk &shared) { disk = &shared; }
    const CDesignHistory &History() const { return history; }
    bool Mirror() const { return mirror; }
    // What the pointer at client pixel p is over: a panel of the shown kind or a palette swatch.
    QString ToolTipAt(QPoint p);

    void OnPaint();
    void OnLButtonUp(int x, int y);
    void SamplePalette();
    // Reads a design file as Open does once its dialog has given the path: the same reader, error box,
    // caption and tab. Empty when the design was read, else the reason the error box gave.
    QString OpenDesign(const QString &path);
    // A design handed to the window from outside, by the command line or a drop: the save prompt first
    // when the shown design has changed, then the same reading and repaint as Open. Empty when read.
    QString OpenFromOutside(const QString &path);
    // Prints the order form of the shown kind on the printer, as Print does once its dialog has closed.
    bool PrintForm(QPrinter &printer, const std::tm &localTime);
    // Writes the drawing area as the window shows it to a PNG file, each pixel scale x scale, through the
    // same replace-when-written path and error box as Save. Empty when written, else the reason.
    QString ExportPicture(const QString &path, int scale);
    // Replaces the file at `path` with `bytes` as Save does, without a box; empty when written, else the
    // reason.
    QString WriteReplacing(const QString &path, const std::string &bytes);

    // Shows the prompt about a changed drawing and saves on Yes. False when the user asked to keep the
    // design and it was not saved: the caller must not go on and lose it.
    bool AskSave();

public slots:
    void OnFileOpen();
    void OnFileSave();
    void OnClear();
    void OnOptions();
    void OnFilePrint();
    void OnExportPicture();
    void OnFilePrintPreview();
    void OnExit();
    void OnColors();
    void OnAbout();
    void OnMatchRibs();
    void OnSelchangeTab();
    void OnEditUndo();
    void OnEditRedo();
    void OnMirror();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool OnInitDialog();
    void BuildMenu();
    void BuildControls();
    void Invalidate(bool erase);
    void InvalidateRect(const Rect &rect, bool erase);
    bool SaveDesign();
    // The error box, with the reason below its text.
    void ShowFileError(const QString &reason);
    void SetFileCaption(const QString &path);
    std::tm LocalNow() const;
    // Ends the run after the save prompt, if the design may be left.
    void EndRun();
    // Undo, redo and mirror colouring: the «Правка» menu and the steps it undoes.
    void BuildEditMenu();
    void NameControls();
    void UpdateEditActions();
    void PaintIfDirty(CanopyKind kind);
    void BeginStep(CanopyKind kind);
    void BeginStepOfAnyKind();
    void CommitStep(CanopyKind kind);
    void ShowStep(CanopyKind kind);
    const CPanelMap &PanelMap(CanopyKind kind);
    // Tooltips over the client area; true when the event was taken.
    bool OnClientPointer(QEvent *event);

    UserDialogs &dialogs;
    OrderDetails details;
    bool matchRibs = false;
    bool modified = false;
    QImage paletteBitmap;
    QTabBar *tabCtrl = nullptr;
    CCanopySet canopySet;
    // The palette picture as it is copied to the window, one white row below the picture included.
    RasterSurface paletteDC{kPaletteBitmapWidth, kPaletteBitmapHeight};
    COLORREF currentColour = kWhite;
    static constexpr Rect drawRect = kDrawRect;
    static constexpr Rect swatchRect = kSwatchRect;
    static constexpr int originX = kOriginX;
    static constexpr int originY = kOriginY;
    std::unique_ptr<CColorsFrame> colorsFrame;
    bool paletteSampled = false;
    QIcon hIcon;
    bool iconShown = false;

    RasterSurface windowSurface{kClientWidth, kClientHeight};
    SurfacePatch swatchPatch;
    SurfacePatch legendPatch;
    ClientArea *clientArea = nullptr;
    QMenuBar *menuBar = nullptr;
    QCheckBox *matchRibsBox = nullptr;
    std::function<std::time_t()> now;
    DesignDisk ownDisk;
    DesignDisk *disk = &ownDisk;

    CDesignHistory history;
    bool mirror = false;
    std::array<std::optional<CPanelMap>, 2> panelMaps;
    QAction *undoAction = nullptr;
    QAction *redoAction = nullptr;
    QAction *mirrorAction = nullptr;
};
