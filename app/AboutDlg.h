#pragma once

#include <QDialog>

class QLabel;

// The About box: a picture and the three texts the program keeps enciphered, deciphered anew each time
// the box opens.
class CAboutDlg : public QDialog
{
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget *parent = nullptr);

    QString Text(int id) const;

private:
    bool OnInitDialog();

    QLabel *text1 = nullptr;
    QLabel *text2 = nullptr;
    QLabel *text3 = nullptr;
};
