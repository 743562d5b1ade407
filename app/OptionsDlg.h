#pragma once

#include "app/TypingRules.h"
#include "order/OrderDetails.h"

#include <QDialog>

class QComboBox;
class QKeyEvent;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The order details dialog. It edits the main window's OrderDetails in place: OK writes back every
// field, any other ending leaves them as they were.
class COptionsDlg : public QDialog
{
    Q_OBJECT

public:
    explicit COptionsDlg(OrderDetails &details, QWidget *parent = nullptr);

protected:
    bool OnInitDialog();
    void OnOK();
    // Enter works as in the platform's dialogs: it presses a focused push button and OK elsewhere.
    void keyPressEvent(QKeyEvent *event) override;
    // The platform's beep, for a line break or a character past the limit that the comment box refuses.
    virtual void Beep();

private:
    void CreateControls();
    void OnNameEdited();
    void OnSizeEdited();
    void OnCommentChanged();

    OrderDetails &details;

    QPushButton *okButton = nullptr;
    QPushButton *cancelButton = nullptr;
    QLineEdit *nameEdit = nullptr;
    QComboBox *linesList = nullptr;
    QLineEdit *sizeEdit = nullptr;
    QComboBox *linksList = nullptr;
    QPlainTextEdit *commentEdit = nullptr;

    // Each box's text as the rules last left it, to tell what an edit put in.
    QString nameText;
    QString sizeText;
    QString commentText;
    // The comment as it will be stored: what the box shows, with the breaks it was given kept as they
    // came and the ones typed as CR LF.
    QString storedComment;
    bool loadingComment = false;
};
