#pragma once

#include <QFileDialog>

class QFileSystemModel;
class QLineEdit;

// Qt's own file dialog, the same on every desktop, with the filter list as the program gives it. A
// filter's "*.*" matches every file, a name without a dot too, as the pattern did where the file format
// comes from; Qt alone takes the dot literally. In an open dialog the default suffix completes only a
// name that is not a file as given, so such a file can be opened. No file is opened to be listed.
class FileChooser : public QFileDialog
{
    Q_OBJECT

public:
    FileChooser(QWidget *owner, AcceptMode mode, const QString &suffix, const QStringList &filters);

    void accept() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void MatchFilter(const QString &filter);
    void FitColumns();

    QFileSystemModel *model = nullptr;
    QLineEdit *nameBox = nullptr;
    // The name box as it was when the user turned to the filter list.
    QString nameBeforeChoice;
};
