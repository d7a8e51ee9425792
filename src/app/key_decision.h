#pragma once
// The window sees each key press meant for one of its controls before the control does. What it
// takes for itself (Escape, speed-button letters, Alt+Space, Alt combinations that work nothing) is decided
// here from plain facts about the key, so the rule reads and tests apart from any widget.

#include <QString>

#include <functional>

// What the control with the keyboard focus does with typed characters.
enum class FocusKind { TakesCharacters, TakesNoCharacters };

struct KeyFacts {
    int key = 0; // a Qt::Key
    Qt::KeyboardModifiers modifiers;
    QString text;         // the characters the key produces, if any
    bool inPopup = false; // the key goes to an open pop-up menu or dropped-down list
};

struct KeyDecision {
    enum Action {
        PassOn,      // the control gets the key
        EndProgram,  // Escape
        PressButton, // the speed button marked with letter
        SystemMenu,  // Alt+Space: the window's system menu opens
        Refuse,      // swallowed with the default beep
    };
    Action action = PassOn;
    QChar letter; // for PressButton, lower case

    friend bool operator==(const KeyDecision &, const KeyDecision &) = default;
};

// marksButton: whether a speed button on show is marked with the letter (lower case). It is asked only
// when the answer matters, so plain typing into a memo never looks the buttons up.
KeyDecision decideKey(const KeyFacts &key, FocusKind focus, const std::function<bool(QChar)> &marksButton);
