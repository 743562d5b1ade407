#include "app/FlightArea.h"

#include "app/FocusArea.h"
#include "app/MainDlg.h"
#include "engine/CanopySet.h"
#include "engine/CanopyView.h"

#include <QApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QToolTip>
#include <QWheelEvent>

#include <cmath>
#include <cstring>
#include <numbers>

namespace {

// A drag of the whole widget's width turns the eye half way round.
constexpr float kTurnPerPixel = std::numbers::pi_v<float> / 800;
// An arrow key turns it by 5 degrees; a notch of the wheel comes a tenth closer.
constexpr float kArrowTurn = std::numbers::pi_v<float> / 36;
constexpr float kWheelStep = 0.9f;

// The panels of the picture as the keyboard reaches them: by where the view shows them.
class FlightPanelFocus : public FocusRules
{
public:
    explicit FlightPanelFocus(FlightArea &area) : area(area) {}

    int Count() const override { return area.PanelCount(); }
    int Move(int item, Arrow arrow) const override { return area.MoveFrom(item, arrow); }
    FocusPoint Point(int item) const override
    {
        const QPoint p = area.PanelPoint(item).value_or(area.rect().center());
        return {p.x(), p.y()};
    }
    Rect MarkBounds(int item) const override { return area.MarkBounds(item); }
    bool OnMark(int item, int x, int y) const override { return area.OnMark(item, x, y); }
    int ItemAt(int x, int y) const override { return area.PanelAt(QPoint(x, y)); }

private:
    FlightArea &area;
};

} // namespace

int FlightArea::PanelCount() const
{
    const CCanopyView *shown = owner.Design().Canopies().View(owner.Design().ShownKind());
    return shown ? shown->PanelCount() : 0;
}

Rect FlightArea::MarkBounds(int row)
{
    const std::vector<PanelPixels> &all = Pixels();
    return row >= 0 && row < static_cast<int>(all.size()) ? all[static_cast<std::size_t>(row)].bounds
                                                          : Rect{};
}

FlightArea::FlightArea(CMainDlg &owner, QWidget *parent) : QWidget(parent), owner(owner)
{
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(160, 90);
    // The frame covers every pixel, so nothing under it is drawn first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);

    panels = new FocusArea(
        {0, 0, width(), height()}, std::make_unique<FlightPanelFocus>(*this),
        [this](int row) { return TextOf(row); }, this);
    panels->setObjectName(QStringLiteral("flightPanels"));
    panels->setAccessibleName(tr("Панели купола в полёте"));
    // Space or Enter colours the focused panel, seen or not, by its row.
    connect(panels, &FocusArea::picked, this, [this] { Click(panels->FocusedItem()); });
    setAccessibleName(tr("Купол в полёте"));
}

const Wing &FlightArea::ShownWing()
{
    const CanopyKind kind = owner.Design().ShownKind();
    std::optional<Wing> &wing = wings[static_cast<std::size_t>(kind)];
    if (!wing)
        wing = BuildWing(kind);
    return *wing;
}

void FlightArea::SetView(FlightView named)
{
    view = named;
    turn = {};
    stale = true;
    update();
    emit viewChanged();
}

void FlightArea::SetVision(Vision seenBy)
{
    vision = seenBy;
    stale = true;
    update();
    emit viewChanged();
}

void FlightArea::Turn(float azimuth, float elevation)
{
    // The elevation is kept as the camera keeps it, stopped at the poles, so an export of the turned
    // view is what the window shows; the azimuth goes round, and the camera takes it modulo a turn.
    const Camera named = FlightCamera(ShownWing(), view, size());
    Camera next = FlightCamera(ShownWing(), view, size(), turn);
    next.Orbit(0, elevation);
    turn.azimuth = std::remainder(turn.azimuth + azimuth, 2 * std::numbers::pi_v<float>);
    turn.elevation = next.elevation - named.elevation;
    stale = true;
    update();
    emit viewChanged();
}

void FlightArea::Zoom(float factor)
{
    const Camera named = FlightCamera(ShownWing(), view, size());
    Camera next = FlightCamera(ShownWing(), view, size(), turn);
    next.Zoom(factor);
    turn.zoom = next.distance / named.distance;
    stale = true;
    update();
    emit viewChanged();
}

void FlightArea::ResetTurn()
{
    SetView(view);
}

void FlightArea::DesignChanged()
{
    stale = true;
    update();
}

void FlightArea::Render()
{
    if (!stale && surface.Width() == width() && surface.Height() == height())
        return;
    if (surface.Width() != width() || surface.Height() != height())
        surface = RasterSurface(std::max(width(), 1), std::max(height(), 1));
    const CCanopyView *shown = owner.Design().Canopies().View(owner.Design().ShownKind());
    if (!shown)
        return;
    const Wing &wing = ShownWing();
    RenderFlight(wing, FlightColours(*shown), FlightCamera(wing, view, size(), turn), surface, frame);
    if (vision != Vision::Normal)
        SimulateVision(surface, vision);
    stale = false;
    pixelsStale = true;
}

QImage FlightArea::Frame()
{
    Render();
    return QImage(reinterpret_cast<const uchar *>(surface.Bits()), surface.Width(), surface.Height(),
                  surface.Width() * 4, QImage::Format_RGB32)
        .copy();
}

QImage FlightArea::Picture(QSize pictureSize)
{
    const CCanopyView *shown = owner.Design().Canopies().View(owner.Design().ShownKind());
    return shown ? FlightViewImage(ShownWing(), *shown, view, vision, pictureSize, turn) : QImage();
}

int FlightArea::PanelAt(QPoint p)
{
    Render();
    return frame.PanelAt(p.x(), p.y());
}

const std::vector<FlightArea::PanelPixels> &FlightArea::Pixels()
{
    Render();
    if (!pixelsStale)
        return pixels;
    const CCanopyView *shown = owner.Design().Canopies().View(owner.Design().ShownKind());
    const int rows = shown ? shown->PanelCount() : 0;
    struct Sum {
        long long x = 0, y = 0, n = 0;
    };
    std::vector<Sum> sums(static_cast<std::size_t>(rows));
    pixels.assign(static_cast<std::size_t>(rows), {});
    for (int y = 0; y < frame.Height(); ++y)
        for (int x = 0; x < frame.Width(); ++x) {
            const int row = frame.PanelAt(x, y);
            if (row < 0 || row >= rows)
                continue;
            PanelPixels &p = pixels[static_cast<std::size_t>(row)];
            Sum &s = sums[static_cast<std::size_t>(row)];
            p.bounds = UnionRect(p.bounds, {x, y, x + 1, y + 1});
            s.x += x;
            s.y += y;
            ++s.n;
        }
    // The pixel of the panel nearest the middle of its pixels: a curved panel's middle may lie off it.
    for (int row = 0; row < rows; ++row) {
        PanelPixels &p = pixels[static_cast<std::size_t>(row)];
        const Sum &s = sums[static_cast<std::size_t>(row)];
        if (s.n == 0)
            continue;
        const double mx = static_cast<double>(s.x) / static_cast<double>(s.n);
        const double my = static_cast<double>(s.y) / static_cast<double>(s.n);
        double best = -1;
        for (int y = p.bounds.top; y < p.bounds.bottom; ++y)
            for (int x = p.bounds.left; x < p.bounds.right; ++x)
                if (frame.PanelAt(x, y) == row && !frame.IsMixed(x, y)) {
                    const double d = (x - mx) * (x - mx) + (y - my) * (y - my);
                    if (best < 0 || d < best) {
                        best = d;
                        p.point = QPoint(x, y);
                    }
                }
        p.shown = best >= 0;
        // The mark runs around the panel's edge, a pixel out.
        p.bounds = {p.bounds.left - 1, p.bounds.top - 1, p.bounds.right + 1, p.bounds.bottom + 1};
    }
    pixelsStale = false;
    return pixels;
}

std::optional<QPoint> FlightArea::PanelPoint(int row)
{
    const std::vector<PanelPixels> &all = Pixels();
    if (row < 0 || row >= static_cast<int>(all.size()) || !all[static_cast<std::size_t>(row)].shown)
        return std::nullopt;
    return all[static_cast<std::size_t>(row)].point;
}

bool FlightArea::OnMark(int row, int x, int y)
{
    // Two pixels wide just outside the panel, where it meets what lies around it.
    if (frame.PanelAt(x, y) == row)
        return false;
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx)
            if (frame.PanelAt(x + dx, y + dy) == row)
                return true;
    return false;
}

int FlightArea::MoveFrom(int row, Arrow arrow)
{
    const std::vector<PanelPixels> &all = Pixels();
    // Among the panels this view shows, by where they show.
    std::vector<FocusPoint> points;
    std::vector<int> rows;
    int from = -1;
    for (int r = 0; r < static_cast<int>(all.size()); ++r) {
        if (!all[static_cast<std::size_t>(r)].shown)
            continue;
        if (r == row)
            from = static_cast<int>(rows.size());
        rows.push_back(r);
        points.push_back(
            {all[static_cast<std::size_t>(r)].point.x(), all[static_cast<std::size_t>(r)].point.y()});
    }
    if (rows.empty())
        return row;
    if (from < 0)
        return rows.front();
    return rows[static_cast<std::size_t>(NearestInDirection(points, from, arrow))];
}

QString FlightArea::TextOf(int row)
{
    const CCanopyView *shown = owner.Design().Canopies().View(owner.Design().ShownKind());
    if (!shown || row < 0 || row >= shown->PanelCount())
        return {};
    const FocusPoint seed = SeedPoint(*shown, row);
    return owner.ToolTipAt(QPoint(seed.x, seed.y));
}

void FlightArea::Click(int row)
{
    const CCanopyView *shown = owner.Design().Canopies().View(owner.Design().ShownKind());
    if (!shown || row < 0 || row >= shown->PanelCount())
        return;
    // The drawing's own click at the panel's seed: the colour in hand, ribs, mirror and one step.
    const FocusPoint seed = SeedPoint(*shown, row);
    owner.OnLButtonUp(seed.x, seed.y);
}

void FlightArea::paintEvent(QPaintEvent *)
{
    Render();
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    const QImage image(reinterpret_cast<const uchar *>(surface.Bits()), surface.Width(), surface.Height(),
                       surface.Width() * 4, QImage::Format_RGB32);
    painter.drawImage(QRect(0, 0, surface.Width(), surface.Height()), image);
    if (hasFocus()) {
        QStyleOptionFocusRect option;
        option.initFrom(this);
        option.rect = rect().adjusted(2, 2, -2, -2);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
    }
}

void FlightArea::resizeEvent(QResizeEvent *event)
{
    panels->setGeometry(rect());
    stale = true;
    QWidget::resizeEvent(event);
}

void FlightArea::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    pressed = true;
    dragging = false;
    pressedAt = lastDrag = event->position().toPoint();
    setFocus(Qt::MouseFocusReason);
}

void FlightArea::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    if (pressed && (event->buttons() & Qt::LeftButton)) {
        if (!dragging && (at - pressedAt).manhattanLength() >= QApplication::startDragDistance())
            dragging = true;
        if (dragging) {
            const QPoint step = at - lastDrag;
            lastDrag = at;
            // The wing follows the pointer: a drag to the right shows its left side.
            Turn(-static_cast<float>(step.x()) * kTurnPerPixel, static_cast<float>(step.y()) * kTurnPerPixel);
        }
        return;
    }
    if (QToolTip::isVisible()) {
        const QString text = TextOf(PanelAt(at));
        if (text.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(event->globalPosition().toPoint(), text, this);
    }
}

void FlightArea::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !pressed) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    pressed = false;
    if (dragging) {
        dragging = false;
        return;
    }
    Click(PanelAt(event->position().toPoint()));
}

void FlightArea::wheelEvent(QWheelEvent *event)
{
    const int notches = event->angleDelta().y() / 120;
    if (notches != 0)
        Zoom(std::pow(kWheelStep, static_cast<float>(notches)));
    event->accept();
}

void FlightArea::keyPressEvent(QKeyEvent *event)
{
    // The arrows turn the wing here, and with Ctrl from the panels' stop, where alone they move the focus.
    switch (event->key()) {
    case Qt::Key_Left:
        Turn(kArrowTurn, 0);
        break;
    case Qt::Key_Right:
        Turn(-kArrowTurn, 0);
        break;
    case Qt::Key_Up:
        Turn(0, kArrowTurn);
        break;
    case Qt::Key_Down:
        Turn(0, -kArrowTurn);
        break;
    case Qt::Key_Home:
        ResetTurn();
        break;
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        Zoom(kWheelStep);
        break;
    case Qt::Key_Minus:
        Zoom(1 / kWheelStep);
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

bool FlightArea::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto *help = static_cast<QHelpEvent *>(event);
        const QString text = TextOf(PanelAt(help->pos()));
        if (text.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), text, this);
        return true;
    }
    return QWidget::event(event);
}
