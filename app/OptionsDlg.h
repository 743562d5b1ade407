#pragma once

#include "app/TypingRules.h"
#include "order/OrderDetails.h"

#include <QDialog>
#include <QRect>

#include <vector>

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
    // A change of the dialog's font lays it out again for the new one.
    void changeEvent(QEvent *event) override;
    // The platform's beep, for a line break or a character past the limit that the comment box refuses.
    virtual void Beep();

private:
    void CreateControls();
    // Places every control at its place in dialog units. At the shell font a unit is the template's
    // fixed pixels; a larger font stretches them across and down by as much as the dialog's texts
    // grow in it, so that every label, box and list holds what it held at the shell font.
    void LayOut();
    QWidget *Place(QWidget *control, int x, int y, int width, int height);
    void OnNameEdited();
    void OnSizeEdited();
    void OnCommentChanged();

    OrderDetails &details;

    struct Placement {
        QWidget *control;
        QRect units; // in dialog units
    };
    std::vector<Placement> placements;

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
