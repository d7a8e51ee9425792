#include "memo/code_page_input.h"

#include "store/code_page.h"

#include <QLineEdit>
#include <QValidator>

namespace {

// A line edit hands every change of its text to its validator, whichever way the change came.
class CodePageValidator : public QValidator {
public:
    using QValidator::QValidator;

    State validate(QString &input, int &pos) const override
    {
        const QString held = toCodePageText(input);
        if (held != input) {
            pos = int(toCodePageText(QStringView(input).left(pos)).size());
            input = held;
        }
        return Acceptable;
    }
};

} // namespace

void keepToCodePage(QLineEdit *field)
{
    field->setValidator(new CodePageValidator(field));
}
