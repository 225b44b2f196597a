#pragma once

#include "base/CellEditorKey.h"

#include <optional>

class QKeyEvent;

// The cell-editor move a key press stands for (Shift+Tab is BackTab); nullopt for any other key.
std::optional<CellEditorKey> cellEditorKeyOf(const QKeyEvent& key);
