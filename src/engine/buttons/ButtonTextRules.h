#pragma once

#include <QString>

// Which text of a button file a box of the button editor holds.
enum class ButtonTextField { TabName, ButtonName, Command };

// Why `text` cannot go into a button file as `field` because it would not read
// back as it was typed (cut at a comma, split into lines, taken for a section
// header, a character outside the file's code page); empty when it can.
QString ButtonTextRefusal(ButtonTextField field, const QString& text);
