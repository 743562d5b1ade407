#pragma once

#include <QDialog>
#include <QSize>

class QSpinBox;

// The size in pixels of a view's export, 1600 x 900 at first; each side from 1 to the most the
// command line takes.
class ViewSizeDlg : public QDialog
{
    Q_OBJECT
public:
    explicit ViewSizeDlg(QWidget *parent = nullptr);

    QSize ChosenSize() const;
    void SetChosenSize(QSize size);

private:
    QSpinBox *widthBox = nullptr;
    QSpinBox *heightBox = nullptr;
};
