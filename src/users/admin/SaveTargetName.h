#pragma once

#include <QString>

// How a permission file chosen in the save dialog is named.
namespace SaveTargetName {

// The extension of permission files for a chassis model: its name without any "-".
QString extensionFor(const QString& modelName);

// `chosen` as the file that Save As writes. The rule looks at the file name only
// (a folder named after the model must not stand in for the extension), after
// one trailing "." is set aside, since that dot is not part of the name: when
// the name does not contain the extension (case-sensitive), "." and the
// extension are appended; a name that still holds no "." gets one at the end.
QString targetFor(const QString& chosen, const QString& modelName);

}
