// The anchor of the start-up measure: a bare Qt window of the main window's size that draws one line of
// text in the program's font on a red ground, so scripts/first-frame.sh sees its first frame the way it
// sees the program's.
#include <QApplication>
#include <QPainter>
#include <QWidget>

namespace {

class BareWindow : public QWidget
{
protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(215, 0, 24));
        painter.setPen(Qt::black);
        painter.drawText(10, 20, QStringLiteral("Реальные оттенки ткани"));
    }
};

} // namespace

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    // The font the program draws its texts in.
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(11);
    QApplication::setFont(font);
    BareWindow window;
    window.setWindowTitle(QStringLiteral("Tovrila bare window"));
    window.setFixedSize(677, 366);
    window.show();
    return application.exec();
}
