#pragma once

#include "app/FormPrinter.h"
#include "disk/DesignDisk.h"
#include "model/CanopyDesign.h"
#include "model/ClientLayout.h"
#include "shell/SurfaceDrawing.h"

#include <QDBusConnection>
#include <QDialog>
#include <QIcon>
#include <QPoint>

#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class ClientArea;
class CColorsFrame;
class FlightWindow;
class FocusArea;
class ProgramSettings;
class QAction;
class QCheckBox;
class QMenu;
class QMenuBar;
class QPrinter;
class QPushButton;
class QTabBar;
class RecentDesigns;
class UserDialogs;

// The one window the user works in: the view of the open design. It holds the widgets, asks the user
// through UserDialogs, hands every click and command to the design and shows what the design holds,
// with the texts it draws itself over the design's surface.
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

    // The tab bar's selection, which follows the design's shown kind.
    CanopyKind CurrentKind() const;

    CCanopyDesign &Design() { return design; }
    QWidget *Client() const;
    QTabBar *TabCtrl() const { return tabCtrl; }
    QMenuBar *Menu() const { return menuBar; }
    // The program's own items of «Файл» beside the specified ones: «Экспорт рисунка...» (32800),
    // «Предварительный просмотр...» (32801) and «Отправить изготовителю...» (32820) just after
    // «Печать...», so no item before them moves.
    void AddProgramFileItems();
    // «Последние файлы» (32803) just after «Открыть...», a submenu of the designs of `recent` (see
    // RecentDesignsMenu); every design the window saves or opens is added to the list.
    void AddRecentDesigns(RecentDesigns &recent);
    // Made the first time it is asked for, so the window starts without it.
    CColorsFrame &ColorsFrame();
    // The clock the order form's date line reads; tests set their own.
    void SetClock(std::function<std::time_t()> clock) { now = std::move(clock); }
    // What every file the window writes or reads goes through: its own, or one that the caller keeps
    // for longer than the window (a test's whose calls fail).
    void SetDisk(DesignDisk &shared) { disk = &shared; }
    // The session bus the mail to the maker looks for the desktop's e-mail portal on; the user's own
    // until a test gives another.
    void SetMailBus(const QDBusConnection &bus) { mailBus = bus; }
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
    // Prints the order form of the shown kind on the printer, as Print does once its dialog has closed:
    // with the picture page when the print dialog's box is on.
    bool PrintForm(QPrinter &printer, const std::tm &localTime);
    // Writes the drawing area as the window shows it to a PNG file, each pixel scale x scale, through the
    // same replace-when-written path and error box as Save. Empty when written, else the reason.
    QString ExportPicture(const QString &path, int scale);
    // Replaces the file at `path` with `bytes` as Save does, without a box; empty when written, else the
    // reason.
    QString WriteReplacing(const QString &path, const std::string &bytes);

    // Shows the prompt about a changed drawing and saves the shown kind on Yes. False when the user asked
    // to keep the design and it was not saved: the caller must not go on and lose it.
    bool AskSave();
    // The prompt for every kind that holds unsaved work, that kind's tab shown first. False when one
    // was to be kept and was not saved.
    bool AskSaveEachKind();

    // The error box about the file at `path`: the box's text and caption, and below them the file's
    // name, without its folder, and the reason.
    void ShowFileError(const QString &path, const QString &reason);
    // Takes the design of a recovery copy and shows it.
    void RecoverDesign(const RecoveryCopy &copy);

    // Where the flight window keeps its place and size; none keeps nothing.
    void SetSettings(ProgramSettings *kept) { settings = kept; }
    // The flight window once «Купол в полёте» first opened it, else none.
    FlightWindow *Flight() const { return flightWindow; }
    // Writes a picture of the canopy in flight to a PNG file through the same replace-when-written path
    // and error box as Export; empty when written, else the reason.
    QString ExportView(const QString &path, const QImage &picture);

signals:
    // The design or what the window shows of it may have changed: after every command and click.
    void designChanged();
    // A design was saved to the file, or read from it.
    void designFileUsed(const QString &path);

public slots:
    void OnFileOpen();
    void OnFileSave();
    void OnClear();
    void OnOptions();
    void OnFilePrint();
    void OnExportPicture();
    void OnFilePrintPreview();
    // «Отправить изготовителю...»: the saved design and its form with the picture page, attached to a
    // new mail in the user's mail program (app/MainDlg_Mail.cpp).
    void OnSendToMaker();
    void OnExit();
    void OnColors();
    void OnAbout();
    void OnMatchRibs();
    void OnSelchangeTab();
    void OnEditUndo();
    void OnEditRedo();
    void OnMirror();
    // «Купол в полёте»: shows the flight window, made and its wing built the first time.
    void OnViewFlight();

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
    // The «Файл» menu: its items in their order, those the program added included (MainDlg_File.cpp).
    void BuildFileMenu();
    void BuildControls();
    void Invalidate(bool erase);
    void InvalidateRect(const Rect &rect, bool erase);
    bool SaveDesign();
    // The caption and the window's file path name the shown kind's file; the caption ends in `*` while
    // that kind holds unsaved work.
    void UpdateCaption();
    // Prints the form from the preview's own Print button as the window's Print does.
    void PrintFromPreview(QPrinter &printer, QDialog &preview);
    std::tm LocalNow() const;
    // The pages the print dialog's box asks for.
    FormPages ChosenPages();
    // Ends the run after the save prompt, if the design may be left.
    void EndRun();
    // Undo, redo and mirror colouring: the «Правка» menu and the steps it undoes.
    void BuildEditMenu();
    void NameControls();
    void UpdateEditActions();
    // After the design changed: the tab shows its kind, the caption its file, the edit items what can be
    // undone, and the part of the surface it drew is shown with its texts.
    void ShowDesign();
    // The swatch's name and the legend, over the parts of the design's surface inside `part`.
    void DrawTexts(const Rect &part);
    // Tooltips over the client area; true when the event was taken.
    bool OnClientPointer(QEvent *event);
    // The canopy and the palette as stops of the tab chain after the controls, and F10.
    void BuildFocusAreas();
    // The «Вид» menu: the canopy in flight.
    void BuildViewMenu();

    UserDialogs &dialogs;
    CCanopyDesign design;
    QTabBar *tabCtrl = nullptr;
    static constexpr Rect swatchRect = kSwatchRect;
    std::unique_ptr<CColorsFrame> colorsFrame;
    QIcon hIcon;
    bool iconShown = false;

    SurfacePatch swatchPatch;
    SurfacePatch legendPatch;
    ClientArea *clientArea = nullptr;
    QMenuBar *menuBar = nullptr;
    QCheckBox *matchRibsBox = nullptr;
    std::function<std::time_t()> now;
    std::optional<QDBusConnection> mailBus;
    DesignDisk ownDisk;
    DesignDisk *disk = &ownDisk;

    QMenu *fileMenu = nullptr;
    bool programFileItems = false;
    QMenu *recentMenu = nullptr;

    QAction *undoAction = nullptr;
    QAction *redoAction = nullptr;
    QAction *mirrorAction = nullptr;
    // The steps the Undo and Redo items name.
    std::optional<StepWhat> undoNamed;
    std::optional<StepWhat> redoNamed;
    bool editItemsNamed = false;
    // What the caption was made from: a click mostly leaves it as it was.
    std::string captionFile;
    bool captionUnsaved = false;
    QString captionText;
    QString captionFilePath;

    FocusArea *canopyFocus = nullptr;
    FocusArea *paletteFocus = nullptr;

    ProgramSettings *settings = nullptr;
    FlightWindow *flightWindow = nullptr;
};
