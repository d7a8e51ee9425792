#pragma once
// The modeless find dialog of the memo pages, in the platform's usual look: the find text, Find Next
// and Cancel. The whole-word, match-case and direction choices are shown greyed: the search is
// always downwards, exact and anywhere in a word. Closing hides it, so the find text stays.

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

class FindDialog : public QDialog {
    Q_OBJECT
public:
    explicit FindDialog(QWidget *parent);

    QString findText() const;

signals:
    // Find Next was pressed.
    void find();

private:
    QLineEdit *findEdit;
    QPushButton *findNextButton;
    QPushButton *cancelButton;
    QCheckBox *wholeWord;
    QCheckBox *matchCase;
    QRadioButton *up;
    QRadioButton *down;
};
