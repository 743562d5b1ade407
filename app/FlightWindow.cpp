#include "app/FlightWindow.h"

#include "app/FlightArea.h"
#include "app/FocusArea.h"
#include "app/MainDlg.h"
#include "app/UserDialogs.h"
#include "app/ViewSizeDlg.h"
#include "canopy/FabricPalette.h"
#include "engine/CanopySet.h"
#include "engine/CanopyView.h"
#include "flight/SkyContrast.h"
#include "model/ClientLayout.h"
#include "model/PanelDescription.h"
#include "shell/FlightPicture.h"
#include "shell/ProgramSettings.h"
#include "shell/SurfaceDrawing.h"
#include "shell/UserTexts.h"

#include <QAction>
#include <QBoxLayout>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

namespace {

const char *const kGeometryKey = "flightWindow/geometry";

// The views in the order the window offers them.
constexpr FlightView kViews[] = {FlightView::Below, FlightView::Front, FlightView::Side, FlightView::Above,
                                 FlightView::Behind};
constexpr Vision kVisions[] = {Vision::Normal, Vision::Protanopia, Vision::Deuteranopia, Vision::Tritanopia};

} // namespace

FlightWindow::FlightWindow(CMainDlg &owner, UserDialogs &dialogs, ProgramSettings *settings)
    : QWidget(&owner, Qt::Window), owner(owner), dialogs(dialogs), settings(settings)
{
    setObjectName(QStringLiteral("flightWindow"));
    // The main window's own faces and text under any desktop theme, as its dialogs have them.
    setPalette(ShellPalette());
    setFont(ShellFont());
    area = new FlightArea(owner, this);
    area->setObjectName(QStringLiteral("flightArea"));
    viewLabel = new QLabel(this);
    viewChoice = new QComboBox(this);
    viewChoice->setObjectName(QStringLiteral("flightView"));
    viewLabel->setBuddy(viewChoice);
    visionLabel = new QLabel(this);
    visionChoice = new QComboBox(this);
    visionChoice->setObjectName(QStringLiteral("flightVision"));
    visionLabel->setBuddy(visionChoice);
    exportButton = new QPushButton(this);
    exportButton->setObjectName(QStringLiteral("flightExport"));
    contrastLine = new QLabel(this);
    contrastLine->setObjectName(QStringLiteral("flightContrast"));
    contrastLine->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    for (int i = 0; i < static_cast<int>(std::size(kViews)); ++i)
        viewChoice->addItem({});
    for (int i = 0; i < static_cast<int>(std::size(kVisions)); ++i)
        visionChoice->addItem({});

    auto *controls = new QHBoxLayout;
    controls->addWidget(viewLabel);
    controls->addWidget(viewChoice);
    controls->addSpacing(12);
    controls->addWidget(visionLabel);
    controls->addWidget(visionChoice);
    controls->addStretch(1);
    controls->addWidget(exportButton);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(controls);
    layout->addWidget(area, 1);
    layout->addWidget(contrastLine);

    // The picture after the controls, then its panels.
    setTabOrder(viewChoice, visionChoice);
    setTabOrder(visionChoice, exportButton);
    setTabOrder(exportButton, area);
    setTabOrder(area, area->Panels());

    connect(viewChoice, &QComboBox::activated, this, [this](int index) {
        if (index >= 0 && index < static_cast<int>(std::size(kViews)))
            area->SetView(kViews[index]);
    });
    connect(visionChoice, &QComboBox::activated, this, [this](int index) {
        if (index >= 0 && index < static_cast<int>(std::size(kVisions)))
            area->SetVision(kVisions[index]);
    });
    connect(exportButton, &QPushButton::clicked, this, &FlightWindow::OnExportView);
    connect(&owner, &CMainDlg::designChanged, this, &FlightWindow::DesignChanged);
    // Undo and redo are one history: their keys work here as in the main window, and F3 comes back.
    for (QAction *action : owner.Menu()->findChildren<QAction *>()) {
        const int id = action->data().toInt();
        if (id == kCmdUndo || id == kCmdRedo || id == kCmdFlightView)
            addAction(action);
    }

    placeTimer = new QTimer(this);
    placeTimer->setSingleShot(true);
    placeTimer->setInterval(500);
    connect(placeTimer, &QTimer::timeout, this, &FlightWindow::KeepPlace);

    RetranslateUi();
    // 820 x 560 at first, or less on a small (or scaled) screen.
    QSize first(820, 560);
    if (const QScreen *screen = owner.screen())
        first = first.boundedTo(screen->availableGeometry().size() * 9 / 10);
    resize(first);
    if (!settings || !restoreGeometry(settings->Value(kGeometryKey).toByteArray())) {
        // Beside the main window at first, where both show whole; elsewhere the window manager places it.
        const QRect main = owner.frameGeometry();
        const QRect beside(main.topRight() + QPoint(8, 0), frameSize());
        if (const QScreen *screen = owner.screen(); screen && screen->availableGeometry().contains(beside))
            move(beside.topLeft());
    }
    UpdateContrast();
}

FlightWindow::~FlightWindow()
{
    if (placeTimer->isActive())
        KeepPlace();
}

void FlightWindow::RetranslateUi()
{
    setWindowTitle(tr("Купол в полёте"));
    viewLabel->setText(tr("&Вид:"));
    const QString views[] = {tr("Снизу"), tr("Спереди"), tr("Сбоку"), tr("Сверху"), tr("Сзади")};
    for (int i = 0; i < viewChoice->count(); ++i)
        viewChoice->setItemText(i, views[i]);
    visionLabel->setText(tr("&Как это видят:"));
    const QString visions[] = {tr("Обычное зрение"), tr("Протанопия"), tr("Дейтеранопия"), tr("Тританопия")};
    for (int i = 0; i < visionChoice->count(); ++i)
        visionChoice->setItemText(i, visions[i]);
    exportButton->setText(tr("&Экспорт вида..."));
    UpdateContrast();
}

void FlightWindow::DesignChanged()
{
    area->DesignChanged();
    UpdateContrast();
}

void FlightWindow::UpdateContrast()
{
    const CCanopyView *shown = owner.Design().Canopies().View(owner.Design().ShownKind());
    if (!shown)
        return;
    const SkyContrast contrast = BottomContrast(area->ShownWing(), FlightColours(*shown));
    const QString ratio = QStringLiteral("%1:1");
    contrastLine->setText(tr("Снизу больше всего ткани %1: контраст с ясным небом %2, с пасмурным %3")
                              .arg(FabricText(FabricRowOf(contrast.fabric)),
                                   ratio.arg(contrast.clearSky, 0, 'f', 1),
                                   ratio.arg(contrast.overcastSky, 0, 'f', 1)));
}

void FlightWindow::OnExportView()
{
    ViewSizeDlg sizeDlg(this);
    if (dialogs.Run(sizeDlg) != QDialog::Accepted)
        return;
    const QString path = dialogs.ChoosePictureFile(this, tr("Экспорт вида"));
    if (path.isEmpty())
        return;
    const QImage picture = area->Picture(sizeDlg.ChosenSize());
    owner.ExportView(path, picture);
}

void FlightWindow::KeepPlace()
{
    placeTimer->stop();
    if (settings)
        settings->SetValue(kGeometryKey, saveGeometry());
}

void FlightWindow::moveEvent(QMoveEvent *event)
{
    if (isVisible())
        placeTimer->start();
    QWidget::moveEvent(event);
}

void FlightWindow::resizeEvent(QResizeEvent *event)
{
    if (isVisible())
        placeTimer->start();
    QWidget::resizeEvent(event);
}

void FlightWindow::hideEvent(QHideEvent *event)
{
    KeepPlace();
    QWidget::hideEvent(event);
}

void FlightWindow::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        RetranslateUi();
    QWidget::changeEvent(event);
}
