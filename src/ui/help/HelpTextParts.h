#pragma once

#include <QString>

class QLabel;
class QPlainTextEdit;

// The pieces both help windows are made of.

// The bold title line `Label2`.
QLabel* newHelpTitle(const QString& text);

// The read-only text `TextHelp` in a fixed-pitch font, which the help texts line their columns up
// in: the keys still move through it, Tab leaves it, and its vertical scroll bar always shows.
QPlainTextEdit* newHelpText(const QString& accessibleName);

// The width of the longest line that `text` holds, in its font.
int longestLineWidth(const QPlainTextEdit& text);
