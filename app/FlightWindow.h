#pragma once

#include <QWidget>

class CMainDlg;
class FlightArea;
class ProgramSettings;
class QComboBox;
class QLabel;
class QPushButton;
class QTimer;
class UserDialogs;

// «Купол в полёте»: a second view of the main window's design, the shown kind in flight. It is no
// dialog: it stays open beside the main window, its place and size kept in the settings, and it follows
// every change of the design as the drawing does. The views, the vision and the export choose what it
// shows; the line under the picture says how well the bottom of the canopy reads against the sky.
class FlightWindow : public QWidget
{
    Q_OBJECT
public:
    // settings may be none (then the place is not kept).
    FlightWindow(CMainDlg &owner, UserDialogs &dialogs, ProgramSettings *settings);
    ~FlightWindow() override;

    FlightArea *Area() const { return area; }
    QComboBox *ViewChoice() const { return viewChoice; }
    QComboBox *VisionChoice() const { return visionChoice; }
    QLabel *ContrastLine() const { return contrastLine; }
    // «Экспорт вида...»: the size, then the file, then the picture written as Save writes a file.
    void OnExportView();

protected:
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void DesignChanged();
    void UpdateContrast();
    void RetranslateUi();
    void KeepPlace();

    CMainDlg &owner;
    UserDialogs &dialogs;
    ProgramSettings *settings;
    FlightArea *area = nullptr;
    QLabel *viewLabel = nullptr;
    QComboBox *viewChoice = nullptr;
    QLabel *visionLabel = nullptr;
    QComboBox *visionChoice = nullptr;
    QPushButton *exportButton = nullptr;
    QLabel *contrastLine = nullptr;
    QTimer *placeTimer = nullptr;
};
