#include "app/FileChooser.h"

#include "app/FileIconsByName.h"

#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLineEdit>
#include <QLocale>
#include <QMimeDatabase>
#include <QRegularExpression>
#include <QTreeView>

namespace {

// The patterns between the filter's parentheses, each "*.*" read as "*"; nothing when no "*.*" is there.
QStringList EveryFilePatterns(const QString &filter)
{
    static const QRegularExpression inParentheses(QStringLiteral("\\(([^()]*)\\)$"));
    const QRegularExpressionMatch match = inParentheses.match(filter);
    QStringList patterns = match.captured(1).split(u' ', Qt::SkipEmptyParts);
    if (!patterns.contains(QStringLiteral("*.*")))
        return {};
    for (QString &pattern : patterns) {
        if (pattern == u"*.*")
            pattern = QStringLiteral("*");
    }
    return patterns;
}

} // namespace

FileChooser::FileChooser(QWidget *owner, AcceptMode mode, const QString &suffix, const QStringList &filters)
    : QFileDialog(owner)
{
    setOption(QFileDialog::DontUseNativeDialog);
    // One for the whole run: the model's thread may still ask it while a dialog goes away.
    static FileIconsByName icons;
    setIconProvider(&icons);
    setAcceptMode(mode);
    setFileMode(mode == AcceptSave ? AnyFile : ExistingFile);
    setDefaultSuffix(suffix);
    setNameFilters(filters);

    FitColumns();
    model = findChild<QFileSystemModel *>(QStringLiteral("qt_filesystem_model"));
    nameBox = findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    if (auto *types = findChild<QComboBox *>(QStringLiteral("fileTypeCombo")))
        types->installEventFilter(this);
    // Runs after Qt has applied the chosen filter its own way.
    connect(this, &QFileDialog::filterSelected, this, &FileChooser::MatchFilter);
    MatchFilter(selectedNameFilter());
}

void FileChooser::FitColumns()
{
    auto *details = findChild<QTreeView *>(QStringLiteral("treeView"));
    if (!details)
        return;
    // Each column as wide as what it shows at its longest, in the dialog's font and the user's locale:
    // a size, the type of the files a user keeps beside designs, a date and time; the name takes the rest.
    const QFontMetrics metrics(details->font());
    const int padding = metrics.averageCharWidth() * 4;
    const QLocale locale = QLocale::system();
    const QMimeDatabase mime;
    int type = metrics.horizontalAdvance(iconProvider() ? iconProvider()->type(QFileInfo(QDir::rootPath()))
                                                        : QString());
    for (const char *name : {"text/plain", "image/png", "application/pdf", "application/octet-stream"})
        type = std::max(type, metrics.horizontalAdvance(mime.mimeTypeForName(QLatin1String(name)).comment()));
    const int size = metrics.horizontalAdvance(locale.formattedDataSize(999'900'000));
    const int date = metrics.horizontalAdvance(
        locale.toString(QDateTime(QDate(2026, 12, 28), QTime(23, 59, 59)), QLocale::ShortFormat));
    QHeaderView *header = details->header();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    header->resizeSection(1, size + padding);
    header->resizeSection(2, type + padding);
    header->resizeSection(3, date + padding);
}

void FileChooser::accept()
{
    if (acceptMode() == AcceptOpen && !defaultSuffix().isEmpty()) {
        const QString suffix = defaultSuffix();
        setDefaultSuffix({});
        const QStringList asGiven = selectedFiles();
        if (asGiven.size() != 1 || !QFileInfo(asGiven.constFirst()).isFile())
            setDefaultSuffix(suffix);
    }
    QFileDialog::accept();
}

bool FileChooser::eventFilter(QObject *watched, QEvent *event)
{
    // Every way to choose a filter begins with one of these on the list, and the name box cannot change
    // between that and the choice.
    const QEvent::Type type = event->type();
    if (nameBox && (type == QEvent::MouseButtonPress || type == QEvent::KeyPress || type == QEvent::Wheel))
        nameBeforeChoice = nameBox->text();
    return QFileDialog::eventFilter(watched, event);
}

void FileChooser::MatchFilter(const QString &filter)
{
    const QStringList patterns = EveryFilePatterns(filter);
    if (patterns.isEmpty())
        return;
    if (model)
        model->setNameFilters(patterns);
    // Qt gives a typed name the chosen filter's suffix, and would save "wing.txt" as "wing.*".
    if (acceptMode() == AcceptSave && nameBox && nameBox->text().endsWith(QStringLiteral(".*")) &&
        !nameBeforeChoice.endsWith(QStringLiteral(".*")))
        nameBox->setText(nameBeforeChoice);
}
