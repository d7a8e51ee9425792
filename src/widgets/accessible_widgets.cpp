#include "widgets/accessible_widgets.h"

#include "widgets/caption_bar.h"
#include "widgets/day_calendar.h"
#include "widgets/day_calendar_accessible.h"
#include "widgets/fold_form.h"
#include "widgets/grad_label.h"
#include "widgets/scrolling_credits.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QFontMetrics>
#include <QLineEdit>
#include <QValidator>

#include <algorithm>

namespace {

class TitleLabelAccessible : public QAccessibleWidget {
public:
    explicit TitleLabelAccessible(GradLabel *label) : QAccessibleWidget(label, QAccessible::StaticText) {}

    QAccessible::Role role() const override
    {
        return label()->isAlert() ? QAccessible::Notification : QAccessible::StaticText;
    }
    QStringList actionNames() const override { return QStringList{pressAction()} + QAccessibleWidget::actionNames(); }
    void doAction(const QString &name) override
    {
        if (name == pressAction())
            emit label()->clicked();
        else
            QAccessibleWidget::doAction(name);
    }

private:
    GradLabel *label() const { return static_cast<GradLabel *>(widget()); }
};

// A screen reader's user cannot double-click the bar: folding is one of its actions.
class CaptionBarAccessible : public QAccessibleWidget {
public:
    explicit CaptionBarAccessible(CaptionBar *bar) : QAccessibleWidget(bar, QAccessible::TitleBar) {}

    static QString foldAction() { return CaptionBar::tr("Fold"); }
    QStringList actionNames() const override { return QStringList{foldAction()} + QAccessibleWidget::actionNames(); }
    void doAction(const QString &name) override
    {
        if (name == foldAction())
            emit static_cast<CaptionBar *>(widget())->captionDoubleClicked();
        else
            QAccessibleWidget::doAction(name);
    }
};

// The window is known by the caption its bar shows, as a window drawn by the system is.
class FoldFormAccessible : public QAccessibleWidget {
public:
    explicit FoldFormAccessible(FoldForm *form) : QAccessibleWidget(form, QAccessible::Window) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name) return static_cast<FoldForm *>(widget())->caption();
        return QAccessibleWidget::text(t);
    }
};

// A text a reader reads whole and does not edit or move a caret in: whole() gives it, one run of
// attributes covers it, and what of it reads as selected is the widget's to say.
class ShownTextInterface : public QAccessibleTextInterface {
public:
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int startOffset, int endOffset) const override
    {
        const QString text = whole();
        const int from = std::clamp(startOffset, 0, int(text.size()));
        const int to = endOffset < 0 ? int(text.size()) : std::clamp(endOffset, from, int(text.size()));
        return text.sliced(from, to - from);
    }
    int characterCount() const override { return int(whole().size()); }
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint &) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int *startOffset, int *endOffset) const override
    {
        *startOffset = 0;
        *endOffset = characterCount();
        return {};
    }

protected:
    virtual QString whole() const = 0;
};

// Under X, Qt names a list box by the text it shows, leaving the name to a label beside it; the diary's
// boxes have none, so a picked phrase or time would become the box's name. A named box keeps its name,
// whatever it shows, and what it shows is its value (and its name, where it has none of its own).
// Otherwise it is the box Qt makes: its list and its field are its children, and it opens by an action.
// A box with no field of its own (the colour list) holds what it shows as its text, held selected: Orca
// takes a list box's value from that text, and of a change speaks the text only when it is selected.
class NamedComboAccessible : public QAccessibleWidget, public ShownTextInterface {
public:
    explicit NamedComboAccessible(QComboBox *box) : QAccessibleWidget(box, QAccessible::ComboBox)
    {
        if (box->property(kTellsShownText).toBool()) return;
        box->setProperty(kTellsShownText, true);
        QObject::connect(box, &QComboBox::currentTextChanged, box,
                         [box, shown = box->currentText()](const QString &text) mutable {
                             if (!box->isEditable() && text != shown && QAccessible::isActive())
                                 tellShownTextChange(box, shown, text);
                             shown = text;
                         });
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface && !box()->isEditable())
            return static_cast<QAccessibleTextInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && !box()->accessibleName().isEmpty()) return box()->accessibleName();
        if (t == QAccessible::Name || t == QAccessible::Value)
            return box()->isEditable() ? box()->lineEdit()->text() : box()->currentText();
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.expandable = true;
        state.expanded = box()->view()->isVisible();
        state.collapsed = !state.expanded;
        state.editable = box()->isEditable();
        return state;
    }

    int childCount() const override { return box()->lineEdit() ? 2 : 1; }
    QAccessibleInterface *child(int index) const override
    {
        if (index == 0) return QAccessible::queryAccessibleInterface(box()->view());
        if (index == 1 && box()->lineEdit()) return QAccessible::queryAccessibleInterface(box()->lineEdit());
        return nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        if (!child) return -1;
        if (child->object() == box()->view()) return 0;
        if (box()->lineEdit() && child->object() == box()->lineEdit()) return 1;
        return -1;
    }

    QStringList actionNames() const override { return {showMenuAction(), pressAction()}; }
    void doAction(const QString &name) override
    {
        if (name != showMenuAction() && name != pressAction()) return;
        if (box()->view()->isVisible())
            box()->hidePopup();
        else
            box()->showPopup();
    }

    // Text: what the box shows, all of it selected.
    void selection(int selectionIndex, int *startOffset, int *endOffset) const override
    {
        *startOffset = 0;
        *endOffset = selectionIndex == 0 ? characterCount() : 0;
    }
    int selectionCount() const override { return characterCount() > 0 ? 1 : 0; }

private:
    QString whole() const override { return box()->currentText(); }

    // The new text goes in before the old comes out: Orca speaks an insertion that is the selected text,
    // and says "Selection deleted" for a removal that is.
    static void tellShownTextChange(QComboBox *box, const QString &before, const QString &after)
    {
        if (!after.isEmpty()) {
            QAccessibleTextInsertEvent inserted(box, 0, after);
            QAccessible::updateAccessibility(&inserted);
        }
        if (!before.isEmpty()) {
            QAccessibleTextRemoveEvent removed(box, int(after.size()), before);
            QAccessible::updateAccessibility(&removed);
        }
    }

    // Set on a box once its changes of text are told, so that an interface made again tells them once.
    static constexpr const char *kTellsShownText = "namedComboTellsShownText";

    QComboBox *box() const { return static_cast<QComboBox *>(widget()); }
};

// The help's lines pass by a few at a time; a reader is given the whole text to read as text.
class CreditsAccessible : public QAccessibleWidget, public ShownTextInterface {
public:
    explicit CreditsAccessible(ScrollingCredits *credits) : QAccessibleWidget(credits, QAccessible::StaticText) {}

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value) return whole();
        return QAccessibleWidget::text(t);
    }

    void selection(int, int *startOffset, int *endOffset) const override { *startOffset = *endOffset = 0; }
    int selectionCount() const override { return 0; }

private:
    QString whole() const override
    {
        return static_cast<ScrollingCredits *>(widget())->lines().join(QLatin1Char('\n'));
    }
};

// Qt's own line edit gives each character a run of attributes that ends where it begins; Orca joins
// them into one that stops before the last character and leaves that character unsaid ("26.46" heard as
// "26.4", "12" as "1"). This is Qt's line edit as a reader meets it, with one run over the whole text.
class LineEditAccessible : public QAccessibleWidget,
                           public QAccessibleTextInterface,
                           public QAccessibleEditableTextInterface {
public:
    explicit LineEditAccessible(QLineEdit *edit) : QAccessibleWidget(edit, QAccessible::EditableText)
    {
        addControllingSignal(QStringLiteral("textChanged(QString)"));
        addControllingSignal(QStringLiteral("returnPressed()"));
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface *>(this);
        if (type == QAccessible::EditableTextInterface) return static_cast<QAccessibleEditableTextInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text t) const override
    {
        QString text;
        if (t == QAccessible::Value) {
            if (edit()->echoMode() == QLineEdit::Normal)
                text = edit()->text();
            else if (edit()->echoMode() != QLineEdit::NoEcho)
                text = QString(edit()->text().size(), u'*');
        }
        if (text.isEmpty()) text = QAccessibleWidget::text(t);
        // A box that takes the focus for the widget around it (an adjustor's number) is what a reader
        // meets of that widget, so it goes by the widget's name and hint.
        QWidget *owner = edit()->parentWidget();
        if (text.isEmpty() && (t == QAccessible::Name || t == QAccessible::Description) && owner &&
            owner->focusProxy() == edit())
            text = QAccessible::queryAccessibleInterface(owner)->text(t);
        if (text.isEmpty() && t == QAccessible::Description) text = edit()->placeholderText();
        return text;
    }
    void setText(QAccessible::Text t, const QString &text) override
    {
        if (t != QAccessible::Value) return QAccessibleWidget::setText(t, text);
        QString typed = text;
        int at = 0;
        if (edit()->validator() && edit()->validator()->validate(typed, at) != QValidator::Acceptable) return;
        edit()->setText(typed);
    }
    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.readOnly = edit()->isReadOnly();
        state.editable = !edit()->isReadOnly();
        state.passwordEdit = edit()->echoMode() != QLineEdit::Normal;
        state.selectableText = true;
        return state;
    }

    // Text.
    void selection(int selectionIndex, int *startOffset, int *endOffset) const override
    {
        *startOffset = *endOffset = 0;
        if (selectionIndex != 0 || !edit()->hasSelectedText()) return;
        *startOffset = edit()->selectionStart();
        *endOffset = *startOffset + int(edit()->selectedText().size());
    }
    int selectionCount() const override { return edit()->hasSelectedText() ? 1 : 0; }
    void addSelection(int startOffset, int endOffset) override { setSelection(0, startOffset, endOffset); }
    void removeSelection(int selectionIndex) override
    {
        if (selectionIndex == 0) edit()->deselect();
    }
    void setSelection(int selectionIndex, int startOffset, int endOffset) override
    {
        if (selectionIndex == 0) edit()->setSelection(startOffset, endOffset - startOffset);
    }
    int cursorPosition() const override { return edit()->cursorPosition(); }
    void setCursorPosition(int position) override { edit()->setCursorPosition(position); }
    QString text(int startOffset, int endOffset) const override
    {
        if (startOffset > endOffset || edit()->echoMode() != QLineEdit::Normal) return {};
        return edit()->text().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return int(edit()->text().size()); }
    // Qt places a character by the line edit's inner layout; the caret's place and the widths of the text
    // between give the same on a line written left to right.
    QRect characterRect(int offset) const override
    {
        const QString character = text(offset, offset + 1);
        if (character.isEmpty()) return {};
        const QFontMetrics metrics(edit()->font());
        const QString all = edit()->text();
        const QRect caret = edit()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        const int x = caret.x() + metrics.horizontalAdvance(all.left(offset)) -
                      metrics.horizontalAdvance(all.left(edit()->cursorPosition()));
        return {edit()->mapToGlobal(QPoint(x, caret.y())),
                QSize(metrics.horizontalAdvance(character), metrics.height())};
    }
    int offsetAtPoint(const QPoint &point) const override
    {
        return edit()->cursorPositionAt(edit()->mapFromGlobal(point));
    }
    void scrollToSubstring(int startIndex, int endIndex) override
    {
        edit()->setCursorPosition(endIndex);
        edit()->setCursorPosition(startIndex);
    }
    QString attributes(int, int *startOffset, int *endOffset) const override
    {
        *startOffset = 0;
        *endOffset = characterCount();
        return {};
    }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int *startOffset,
                             int *endOffset) const override
    {
        if (hidden(startOffset, endOffset)) return {};
        return QAccessibleTextInterface::textBeforeOffset(at(offset), type, startOffset, endOffset);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int *startOffset,
                            int *endOffset) const override
    {
        if (hidden(startOffset, endOffset)) return {};
        return QAccessibleTextInterface::textAfterOffset(at(offset), type, startOffset, endOffset);
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int *startOffset,
                         int *endOffset) const override
    {
        if (hidden(startOffset, endOffset)) return {};
        return QAccessibleTextInterface::textAtOffset(at(offset), type, startOffset, endOffset);
    }

    // Editable text.
    void deleteText(int startOffset, int endOffset) override
    {
        edit()->setText(edit()->text().remove(startOffset, endOffset - startOffset));
    }
    void insertText(int offset, const QString &text) override { edit()->setText(edit()->text().insert(offset, text)); }
    void replaceText(int startOffset, int endOffset, const QString &text) override
    {
        edit()->setText(edit()->text().replace(startOffset, endOffset - startOffset, text));
    }

private:
    QLineEdit *edit() const { return static_cast<QLineEdit *>(widget()); }
    // -2 stands for the caret.
    int at(int offset) const { return offset == -2 ? cursorPosition() : offset; }
    // A password's text is not read out piece by piece.
    bool hidden(int *startOffset, int *endOffset) const
    {
        if (edit()->echoMode() == QLineEdit::Normal) return false;
        *startOffset = *endOffset = -1;
        return true;
    }
};

QAccessibleInterface *accessibleFor(const QString &className, QObject *object)
{
    if (!object || !object->isWidgetType()) return nullptr;
    if (className == QLatin1String("QComboBox")) return new NamedComboAccessible(static_cast<QComboBox *>(object));
    // A spin box's own field is read through the spin box, as Qt has it.
    if (className == QLatin1String("QLineEdit"))
        return object->objectName() == QLatin1String("qt_spinbox_lineedit")
                   ? nullptr
                   : new LineEditAccessible(static_cast<QLineEdit *>(object));
    if (className == QLatin1String("ScrollingCredits"))
        return new CreditsAccessible(static_cast<ScrollingCredits *>(object));
    if (className == QLatin1String("DayCalendar")) return dayCalendarAccessible(static_cast<DayCalendar *>(object));
    if (className == QLatin1String("GradLabel")) return new TitleLabelAccessible(static_cast<GradLabel *>(object));
    if (className == QLatin1String("FoldForm")) return new FoldFormAccessible(static_cast<FoldForm *>(object));
    if (className == QLatin1String("CaptionBar")) return new CaptionBarAccessible(static_cast<CaptionBar *>(object));
    return nullptr;
}

} // namespace

void installWidgetAccessibility()
{
    static const bool installed = (QAccessible::installFactory(accessibleFor), true);
    Q_UNUSED(installed);
}
