/*
 * Translates key presses into cell editor moves and leaves other keys to the caller.
 */
#include "ui/common/CellEditorKeys.h"

#include <QKeyEvent>

std::optional<CellEditorKey> cellEditorKeyOf(const QKeyEvent& key)
{
    switch (key.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return CellEditorKey::Enter;
    // Shift+Tab can arrive as Key_Tab with the modifier or as Key_Backtab; both give BackTab.
    case Qt::Key_Tab: return key.modifiers() & Qt::ShiftModifier ? CellEditorKey::BackTab : CellEditorKey::Tab;
    case Qt::Key_Backtab: return CellEditorKey::BackTab;
    case Qt::Key_Up: return CellEditorKey::Up;
    case Qt::Key_Down: return CellEditorKey::Down;
    case Qt::Key_Left: return CellEditorKey::Left;
    case Qt::Key_Right: return CellEditorKey::Right;
    default: return std::nullopt;
    }
}
