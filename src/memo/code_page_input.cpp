#include "memo/code_page_input.h"

#include "store/code_page.h"

#include <QLineEdit>
#include <QValidator>

#include <algorithm>

QString enteredText(QStringView text, QChar lineBreak)
{
    QString held = enteredText(text);
    held.replace(QLatin1String("\r\n"), QString(lineBreak));
    held.replace(QLatin1Char('\r'), lineBreak);
    held.replace(QLatin1Char('\n'), lineBreak);
    return held;
}

namespace {

// A line edit hands every change of its text to its validator, whichever way the change came. A change
// the user made is told from a text set by the program by the field's modified flag, which setText()
// clears; only the part that differs from the text last seen is mended, so a NUL the settings file
// held stays when the user edits around it.
class CodePageValidator : public QValidator {
public:
    explicit CodePageValidator(QLineEdit *field) : QValidator(field), field_(field) {}

    State validate(QString &input, int &pos) const override
    {
        qsizetype from = input.size(); // the part [from, to) is what the user brought in
        qsizetype to = input.size();
        if (field_->isModified()) {
            const qsizetype shorter = std::min(input.size(), last_.size());
            from = std::mismatch(input.cbegin(), input.cbegin() + shorter, last_.cbegin()).first - input.cbegin();
            const qsizetype tail =
                std::mismatch(input.crbegin(), input.crbegin() + (shorter - from), last_.crbegin()).first -
                input.crbegin();
            to = input.size() - tail;
        }
        const QString held = mended(input, from, to);
        if (held != input) {
            pos = int(mended(QStringView(input).left(pos), std::min<qsizetype>(from, pos), std::min<qsizetype>(to, pos))
                          .size());
            input = held;
        }
        last_ = input;
        return Acceptable;
    }

private:
    static QString mended(QStringView text, qsizetype from, qsizetype to)
    {
        return toCodePageText(text.left(from)) + enteredText(text.sliced(from, to - from), u' ') +
               toCodePageText(text.sliced(to));
    }

    QLineEdit *field_;
    mutable QString last_;
};

} // namespace

QString enteredText(QStringView text)
{
    QString held = toCodePageText(text);
    held.remove(QChar(0));
    return held;
}

void keepToCodePage(QLineEdit *field)
{
    field->setValidator(new CodePageValidator(field));
}
