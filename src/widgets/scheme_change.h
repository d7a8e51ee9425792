#pragma once
// The user's colour scheme changes for the whole application, and in Qt 6.4 only the application
// object hears of it: widgets that resolve system colours themselves follow it through here.

#include <functional>

class QObject;

// Calls react after every change of the application's palette, for as long as owner lives.
void onSchemeChange(QObject *owner, std::function<void()> react);
