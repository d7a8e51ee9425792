/*
 * Lays out the find window and reports presses of its button, leaving the search itself to whoever
 * receives find(). The constructor makes the widgets, places them in a grid and then connects
 * them. From there the field's text decides whether Find Next can be pressed, and the receiver of
 * find() fetches that text through findText().
 */
#include "memo/find_dialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Adding the buttons to the row makes them children of the box, so disabling the box greys both
// and neither needs a call of its own.
QGroupBox *directionBox(QRadioButton *up, QRadioButton *down, QWidget *parent)
{
    auto *box = new QGroupBox(QStringLiteral("Direction"), parent);
    auto *row = new QHBoxLayout(box);
    row->addWidget(up);
    row->addWidget(down);
    box->setEnabled(false);
    return box;
}

} // namespace

FindDialog::FindDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FindDialog1"));
    setWindowTitle(QStringLiteral("Find"));
    setModal(false);

    findEdit = new QLineEdit(this);
    findEdit->setObjectName(QStringLiteral("findText"));
    auto *label = new QLabel(QStringLiteral("Fi&nd what:"), this);
    label->setBuddy(findEdit);

    findNextButton = new QPushButton(QStringLiteral("&Find Next"), this);
    findNextButton->setObjectName(QStringLiteral("findNext"));
    findNextButton->setDefault(true);
    // textChanged comes only with a change, so the empty field's state has to be set by hand here.
    findNextButton->setEnabled(false);
    cancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    cancelButton->setObjectName(QStringLiteral("cancel"));

    wholeWord = new QCheckBox(QStringLiteral("Match &whole word only"), this);
    matchCase = new QCheckBox(QStringLiteral("Match &case"), this);
    wholeWord->setObjectName(QStringLiteral("wholeWord"));
    matchCase->setObjectName(QStringLiteral("matchCase"));
    wholeWord->setEnabled(false);
    matchCase->setEnabled(false);
    up = new QRadioButton(QStringLiteral("&Up"), this);
    down = new QRadioButton(QStringLiteral("&Down"), this);
    up->setObjectName(QStringLiteral("up"));
    down->setObjectName(QStringLiteral("down"));
    down->setChecked(true);

    auto *options = new QVBoxLayout;
    options->addWidget(wholeWord);
    options->addWidget(matchCase);
    options->addStretch();
    auto *grid = new QGridLayout(this);
    grid->addWidget(label, 0, 0);
    grid->addWidget(findEdit, 0, 1, 1, 2);
    grid->addWidget(findNextButton, 0, 3);
    grid->addLayout(options, 1, 0, 1, 2);
    grid->addWidget(directionBox(up, down, this), 1, 2);
    grid->addWidget(cancelButton, 1, 3, Qt::AlignTop);
    // Holds the window at the size its contents ask for, so the user cannot resize it.
    grid->setSizeConstraint(QLayout::SetFixedSize);

    // As on the platform, there is nothing to find until a text is given.
    connect(findEdit, &QLineEdit::textChanged, this,
            [this](const QString &text) { findNextButton->setEnabled(!text.isEmpty()); });
    connect(findNextButton, &QPushButton::clicked, this, &FindDialog::find);
    // Escape ends in reject() as well, so both ways out behave alike.
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

// The text comes back as typed, blanks at its ends included.
QString FindDialog::findText() const
{
    return findEdit->text();
}
