#include "app/ViewSizeDlg.h"

#include "shell/FlightPicture.h"
#include "shell/SurfaceDrawing.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QSpinBox>

ViewSizeDlg::ViewSizeDlg(QWidget *parent) : QDialog(parent)
{
    setPalette(ShellPalette());
    setWindowTitle(tr("Экспорт вида"));
    widthBox = new QSpinBox(this);
    heightBox = new QSpinBox(this);
    for (QSpinBox *box : {widthBox, heightBox}) {
        box->setRange(1, kMaxFlightViewSide);
        box->setSuffix(tr(" пикс."));
    }
    widthBox->setObjectName(QStringLiteral("viewWidth"));
    heightBox->setObjectName(QStringLiteral("viewHeight"));
    SetChosenSize({1600, 900});
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QFormLayout(this);
    layout->addRow(tr("&Ширина:"), widthBox);
    layout->addRow(tr("&Высота:"), heightBox);
    layout->addRow(buttons);
}

QSize ViewSizeDlg::ChosenSize() const
{
    return {widthBox->value(), heightBox->value()};
}

void ViewSizeDlg::SetChosenSize(QSize size)
{
    widthBox->setValue(size.width());
    heightBox->setValue(size.height());
}
