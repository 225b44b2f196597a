#pragma once

// The keys that move an in-place cell editor of a table; each table's move rules say where.
enum class CellEditorKey { Enter, Tab, BackTab, Up, Down, Left, Right };
