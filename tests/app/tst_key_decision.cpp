// The window's rule for the keys it takes before its controls do.

#include "app/key_decision.h"

#include <QtTest>

// Lets the action travel through the test table, whose cells are held as QVariant.
Q_DECLARE_METATYPE(KeyDecision::Action)

class TestKeyDecision : public QObject {
    Q_OBJECT

private slots:
    void decides_data();
    void decides();
};

void TestKeyDecision::decides_data()
{
    // The first four columns describe the key press, "typing" the focused control, and the last
    // two the expected decision.
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("inPopup");
    QTest::addColumn<bool>("typing"); // the focused control takes characters
    QTest::addColumn<KeyDecision::Action>("action");
    // The button's letter in lower case for PressButton, and empty for every other action.
    QTest::addColumn<QString>("letter");

    using KD = KeyDecision;
    const Qt::KeyboardModifiers none;
    const Qt::KeyboardModifiers alt = Qt::AltModifier;
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    // The Escape key carries this control character as its text.
    const QString esc = QStringLiteral("\x1b");
    // Escape ends the program from any control, but an open pop-up closes alone.
    QTest::newRow("Escape in an edit") << int(Qt::Key_Escape) << none << esc << false << true << KD::EndProgram << "";
    QTest::newRow("Escape on a button") << int(Qt::Key_Escape) << none << esc << false << false << KD::EndProgram << "";
    QTest::newRow("Shift+Escape") << int(Qt::Key_Escape) << Qt::KeyboardModifiers(Qt::ShiftModifier) << esc << false
                                  << true << KD::EndProgram << "";
    QTest::newRow("Escape in a pop-up") << int(Qt::Key_Escape) << none << esc << true << true << KD::PassOn << "";
    // The same answer without the text and with a focus that takes no characters: the pop-up alone
    // decides.
    QTest::newRow("Escape in a pop-up, no text")
        << int(Qt::Key_Escape) << none << "" << true << false << KD::PassOn << "";
    // Alt with a character works the button marked with it, or is refused: it never types.
    QTest::newRow("Alt+G works Goto") << int(Qt::Key_G) << alt << "g" << false << true << KD::PressButton << "g";
    // Shift makes the text "G", yet the button is found and reported as "g".
    QTest::newRow("Alt+Shift+G works Goto")
        << int(Qt::Key_G) << (alt | Qt::ShiftModifier) << "G" << false << true << KD::PressButton << "g";
    // No button is marked q, and passing the key on could type it into the edit, so it is refused.
    QTest::newRow("Alt+Q in an edit") << int(Qt::Key_Q) << alt << "q" << false << true << KD::Refuse << "";
    QTest::newRow("Alt+1 in an edit") << int(Qt::Key_1) << alt << "1" << false << true << KD::Refuse << "";
    QTest::newRow("Alt+Q on a button") << int(Qt::Key_Q) << alt << "q" << false << false << KD::Refuse << "";
    QTest::newRow("Alt+Q in a pop-up") << int(Qt::Key_Q) << alt << "q" << true << true << KD::PassOn << "";
    // A space is a character as well, but with Alt it opens the system menu instead of being
    // refused.
    QTest::newRow("Alt+Space in an edit") << int(Qt::Key_Space) << alt << " " << false << true << KD::SystemMenu << "";
    QTest::newRow("Alt+Space on a button")
        << int(Qt::Key_Space) << alt << " " << false << false << KD::SystemMenu << "";
    QTest::newRow("Alt+Space in a pop-up") << int(Qt::Key_Space) << alt << " " << true << true << KD::PassOn << "";
    // An arrow key has no text, so it does not count as Alt with a character and reaches the
    // control.
    QTest::newRow("Alt+Left moves") << int(Qt::Key_Left) << alt << "" << false << true << KD::PassOn << "";
    // Backspace does carry text, but a control character, which is not treated as typing either.
    QTest::newRow("Alt+Backspace") << int(Qt::Key_Backspace) << alt << "\b" << false << true << KD::PassOn << "";
    // Ctrl+Alt is AltGr on some platforms, which types.
    QTest::newRow("Ctrl+Alt+Q types @") << int(Qt::Key_Q) << (alt | ctrl) << "@" << false << true << KD::PassOn << "";
    // A plain letter works a button only where the focus takes no characters.
    QTest::newRow("v on a radio button") << int(Qt::Key_V) << none << "v" << false << false << KD::PressButton << "v";
    QTest::newRow("Shift+V on a radio button") << int(Qt::Key_V) << Qt::KeyboardModifiers(Qt::ShiftModifier) << "V"
                                               << false << false << KD::PressButton << "v";
    QTest::newRow("v in an edit") << int(Qt::Key_V) << none << "v" << false << true << KD::PassOn << "";
    // Without Alt, a letter that marks no button is passed on, where Alt+Q above is refused.
    QTest::newRow("q on a radio button, no such button")
        << int(Qt::Key_Q) << none << "q" << false << false << KD::PassOn << "";
    // The key is V, which marks a button, but Ctrl keeps it from working one.
    QTest::newRow("Ctrl+V on a radio button") << int(Qt::Key_V) << ctrl << "\x16" << false << false << KD::PassOn << "";
    QTest::newRow("digit on a radio button") << int(Qt::Key_1) << none << "1" << false << false << KD::PassOn << "";
    QTest::newRow("v in a pop-up menu") << int(Qt::Key_V) << none << "v" << true << false << KD::PassOn << "";
}

void TestKeyDecision::decides()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QString, text);
    QFETCH(bool, inPopup);
    QFETCH(bool, typing);
    QFETCH(KeyDecision::Action, action);
    QFETCH(QString, letter);

    // The decision depends only on these values and on the function that says which letters have a
    // button, so no window is needed. The function stands for buttons marked x, g, e, v, t and c.
    // It matches case, so a capital such as the "G" of Alt+Shift+G is found only if it is lowered
    // before the question is asked.
    const KeyDecision decision =
        decideKey({key, modifiers, text, inPopup}, typing ? FocusKind::TakesCharacters : FocusKind::TakesNoCharacters,
                  [](QChar letter) { return QStringView(u"xgevtc").contains(letter); });

    QCOMPARE(decision.action, action);
    // A null QChar would become a string of one null character, unequal to the table's "", so it
    // is turned into an empty string first.
    QCOMPARE(QString(decision.letter.isNull() ? QString() : QString(decision.letter)), letter);
}

QTEST_GUILESS_MAIN(TestKeyDecision)
#include "tst_key_decision.moc"
