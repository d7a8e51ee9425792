#include "app/key_decision.h"

namespace {

KeyDecision act(KeyDecision::Action action, QChar letter = {})
{
    return {action, letter};
}

} // namespace

KeyDecision decideKey(const KeyFacts &key, FocusKind focus, const std::function<bool(QChar)> &marksButton)
{
    // A pop-up takes its own keys, as a menu or an open list does on every platform; Escape closes it.
    if (key.inPopup) return {};
    if (key.key == Qt::Key_Escape) return act(KeyDecision::EndProgram);
    const QChar typed = key.text.size() == 1 ? key.text.front() : QChar();
    if (!typed.isPrint()) return {};
    const QChar letter = typed.toLower();
    const Qt::KeyboardModifiers held = key.modifiers & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier);
    // Alt with a character is a menu key, never typing: it works a button or is refused. Ctrl+Alt is
    // left alone, since AltGr arrives as that on some platforms and types characters.
    if (held == Qt::AltModifier && typed == QLatin1Char(' ')) return act(KeyDecision::SystemMenu);
    if (held == Qt::AltModifier)
        return marksButton(letter) ? act(KeyDecision::PressButton, letter) : act(KeyDecision::Refuse);
    if (held == Qt::NoModifier && focus == FocusKind::TakesNoCharacters && typed.isLetter() && marksButton(letter))
        return act(KeyDecision::PressButton, letter);
    return {};
}
