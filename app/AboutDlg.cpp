#include "app/AboutDlg.h"

#include "about/AboutTexts.h"
#include "app/DialogGeometry.h"
#include "app/ProgramIcon.h"
#include "order/Cp1251.h"
#include "shell/SurfaceDrawing.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>

#include <cstring>

namespace {

QByteArray ReadResource(const char *path)
{
    // A resource that can't be opened gives an empty array, which MakeAboutCipherData later
    // refuses for its size.
    QFile file(QString::fromLatin1(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

std::string_view View(const QByteArray &bytes)
{
    return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

QString BufferText(const unsigned char (&buffer)[64])
{
    const char *text = reinterpret_cast<const char *>(buffer);
    // strnlen stops at 64, so a buffer without a zero is still read within its bounds.
    return QString::fromStdString(Cp1251ToUtf8(std::string_view(text, strnlen(text, sizeof buffer))));
}

QLabel *Static(QWidget *parent, int id, int x, int y, int w, int h)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QString::number(id));
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setGeometry(DialogRect(x, y, w, h));
    return label;
}

} // namespace

CAboutDlg::CAboutDlg(QWidget *parent) : QDialog(parent)
{
    setFont(ShellFont());
    setPalette(ShellPalette());
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(DialogRect(0, 0, 256, 58).size());

    auto *picture = new QLabel(this);
    picture->setPixmap(QPixmap::fromImage(ReadShippedImage(QStringLiteral(":/about.png"), "png")));
    const QRect pictureRect = DialogRect(7, 18, 59, 19);
    // Only the corner comes from DialogRect; the size is the pixmap's own, so the picture is
    // neither cropped nor scaled.
    picture->setGeometry(QRect(pictureRect.topLeft(), picture->pixmap().size()));

    text1 = Static(this, 1037, 77, 14, 106, 8);
    text2 = Static(this, 1038, 77, 27, 161, 8);
    auto *ok = new QPushButton(tr("OK"), this);
    ok->setObjectName(QStringLiteral("1"));
    ok->setGeometry(DialogRect(199, 7, 50, 14));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    text3 = Static(this, 1039, 77, 40, 100, 11);

    OnInitDialog();
    ok->setFocus();
}

bool CAboutDlg::OnInitDialog()
{
    const QByteArray key = ReadResource(":/about/about.key");
    const QByteArray t1 = ReadResource(":/about/text1.des");
    const QByteArray t2 = ReadResource(":/about/text2.des");
    const QByteArray t3 = ReadResource(":/about/text3.des");
    // If one file has the wrong size nothing is deciphered and the labels show what the buffers
    // already hold, zeros at start and thus empty text.
    if (const auto data = MakeAboutCipherData(View(key), View(t1), View(t2), View(t3)))
        DecipherAboutTexts(*data);
    setWindowTitle(tr("О программе"));
    text1->setText(BufferText(aboutText1));
    text2->setText(BufferText(aboutText2));
    text3->setText(BufferText(aboutText3));
    return true;
}

QString CAboutDlg::Text(int id) const
{
    // An unknown id gives an empty string, and so does 1, since that object is a button and not a
    // label.
    const auto *label = findChild<QLabel *>(QString::number(id));
    return label ? label->text() : QString();
}
