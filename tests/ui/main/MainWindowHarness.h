#pragma once

#include "ScriptedDialogs.h"
#include "app/MainDlg.h"
#include "canopy/Colour.h"
#include "canopy/FabricPalette.h"
#include "designfile/DesignFile.h"
#include "engine/CanopyView.h"
#include "support/PaletteSnapshot.h"
#include "support/PanelRows.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTest>
#include <QUrl>

#include <cstring>
#include <memory>

// A main window driven the way a user drives it: clicks on its client area and its controls, with every
// blocking question answered from a script.
namespace harness {

// What the supplied palette picture shows at each row's sample point.
struct Swatch {
    const char *code;
    int x;
    int y;
    COLORREF picture;
};
inline constexpr Swatch kSwatches[] = {
    {"BBY", 26, 271, MakeColour(49, 0, 99)},     {"MAG", 53, 271, MakeColour(247, 0, 190)},
    {"NEP", 81, 271, MakeColour(255, 73, 246)},  {"WAT", 109, 271, MakeColour(247, 48, 74)},
    {"TGR", 138, 271, MakeColour(247, 81, 16)},  {"LEM", 169, 271, MakeColour(214, 255, 1)},
    {"YEL", 196, 271, MakeColour(247, 231, 0)},  {"GOL", 222, 271, MakeColour(255, 190, 0)},
    {"LGR", 250, 271, MakeColour(148, 223, 0)},  {"KGR", 279, 271, MakeColour(0, 154, 49)},
    {"JAD", 26, 300, MakeColour(0, 134, 139)},   {"WHT", 53, 300, MakeColour(255, 255, 255)},
    {"LBL", 81, 300, MakeColour(115, 207, 255)}, {"TUR", 109, 300, MakeColour(1, 141, 215)},
    {"RBL", 138, 300, MakeColour(0, 55, 239)},   {"NBL", 169, 300, MakeColour(0, 8, 108)},
    {"RED", 196, 300, MakeColour(215, 0, 24)},   {"SIL", 222, 300, MakeColour(141, 143, 141)},
    {"BLK", 250, 300, MakeColour(69, 49, 49)},   {"ORN", 279, 300, MakeColour(239, 48, 0)},
};

inline const Swatch &SwatchOf(const char *code)
{
    for (const Swatch &s : kSwatches)
        if (std::strcmp(s.code, code) == 0)
            return s;
    return kSwatches[0];
}
inline QPoint SwatchPoint(const char *code)
{
    const Swatch &s = SwatchOf(code);
    return {s.x, s.y};
}
inline COLORREF PictureColour(const char *code)
{
    return SwatchOf(code).picture;
}

// FabricPalette is process-wide and every window samples it; each test starts from the default colours,
// as a fresh run does. The first call must come before any window samples the palette.
inline void RestorePaletteDefaults()
{
    static const PaletteSnapshot defaults;
    defaults.Restore();
}

inline QPoint SeedPoint(const CCanopyView &view, int row)
{
    return {kOriginX + view.Panel(row).seedX, kOriginY + view.Panel(row).seedY};
}
inline QPoint SeedPoint(CMainDlg &dlg, CanopyKind kind, const char *name)
{
    const CCanopyView &view = *dlg.Design().Canopies().View(kind);
    return SeedPoint(view, FindRowNamed(view, name));
}
inline COLORREF PanelColour(CMainDlg &dlg, CanopyKind kind, const char *name)
{
    const CCanopyView &view = *dlg.Design().Canopies().View(kind);
    return view.Panel(FindRowNamed(view, name)).colour;
}
inline COLORREF ShownAt(CMainDlg &dlg, QPoint p)
{
    return dlg.Design().Surface().GetPixel(p.x(), p.y());
}

// Lets the window take every paint and activation it has been asked for.
inline void Settle()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// Shows the window and waits until it has been painted once.
inline bool Show(CMainDlg &dlg)
{
    dlg.show();
    if (!QTest::qWaitForWindowExposed(&dlg))
        return false;
    Settle();
    dlg.Client()->repaint();
    return true;
}

inline void Click(CMainDlg &dlg, QPoint p)
{
    QTest::mouseClick(dlg.Client(), Qt::LeftButton, Qt::NoModifier, p);
}
inline void Click(CMainDlg &dlg, int x, int y)
{
    Click(dlg, QPoint(x, y));
}

inline QPushButton *Button(const CMainDlg &dlg, int id)
{
    return dlg.Client()->findChild<QPushButton *>(QString::number(id));
}
inline QCheckBox *MatchRibsBox(const CMainDlg &dlg)
{
    return dlg.Client()->findChild<QCheckBox *>(QStringLiteral("1033"));
}

inline void ClickButton(CMainDlg &dlg, int id)
{
    QTest::mouseClick(Button(dlg, id), Qt::LeftButton);
}
// Clicks the box's indicator, where a click toggles it whatever the length of its text.
inline void ClickMatchRibs(CMainDlg &dlg)
{
    QCheckBox *box = MatchRibsBox(dlg);
    QStyleOptionButton option;
    option.initFrom(box);
    const QRect indicator = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, indicator.center());
}
// Selects a tab by a click on it, then lets the window repaint the drawing area for that kind.
inline void ClickTab(CMainDlg &dlg, int index)
{
    QTest::mouseClick(dlg.TabCtrl(), Qt::LeftButton, Qt::NoModifier, dlg.TabCtrl()->tabRect(index).center());
    Settle();
}

// Picks a colour from the palette picture and fills a panel of the shown kind with it.
inline void Colour(CMainDlg &dlg, const char *code, const char *panel)
{
    Click(dlg, SwatchPoint(code));
    Click(dlg, SeedPoint(dlg, dlg.CurrentKind(), panel));
}

// A menu title or item as the user reads it: its mnemonic's mark taken away, "&&" read as "&".
inline QString VisibleText(const QAction *action)
{
    QString shown;
    const QString text = action->text();
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'&' && ++i == text.size())
            break;
        shown += text[i];
    }
    return shown;
}

// The menu item with a command id, in either menu.
inline QAction *MenuItem(CMainDlg &dlg, int id)
{
    for (QAction *top : dlg.Menu()->actions())
        for (QAction *item : top->menu()->actions())
            if (!item->isSeparator() && item->data().toInt() == id)
                return item;
    return nullptr;
}

// A file's bytes, empty when it cannot be read.
inline QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

inline bool WriteAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Order details set as the order-details dialog sets them when it ends with OK.
template <typename Edit> inline void EditDetails(CMainDlg &dlg, Edit edit)
{
    OrderDetails details = dlg.Design().Details();
    edit(details);
    dlg.Design().SetDetails(details);
}

// The bytes a save of the shown design writes.
inline QByteArray Encoded(CMainDlg &dlg)
{
    return QByteArray::fromStdString(
        EncodeDesignFile(dlg.CurrentKind(), dlg.Design().Details(), dlg.Design().Canopies()));
}

// The drawing area of the window surface, pixel by pixel.
inline QImage DrawingArea(CMainDlg &dlg)
{
    RasterSurface &s = dlg.Design().Surface();
    const QImage image(reinterpret_cast<const uchar *>(s.Bits()), s.Width(), s.Height(), s.BytesPerLine(),
                       QImage::Format_RGB32);
    return image.copy(10, 33, 542, 185);
}

inline std::unique_ptr<QMimeData> Files(const QList<QUrl> &urls)
{
    auto data = std::make_unique<QMimeData>();
    data->setUrls(urls);
    return data;
}

inline bool DragEnters(CMainDlg &dlg, const QMimeData &data)
{
    QDragEnterEvent enter(QPoint(300, 200), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    enter.ignore();
    QCoreApplication::sendEvent(&dlg, &enter);
    return enter.isAccepted();
}

// A drag of the file that enters the window and is dropped on it, as a file manager makes it.
inline void Drop(CMainDlg &dlg, const QString &path)
{
    const auto data = Files({QUrl::fromLocalFile(path)});
    QVERIFY(DragEnters(dlg, *data));
    QDropEvent drop(QPointF(300, 200), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&dlg, &drop);
    QVERIFY(drop.isAccepted());
    Settle();
}

} // namespace harness
