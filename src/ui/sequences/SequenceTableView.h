#pragma once

#include "model/sequences/SequenceEditorMoves.h"
#include "model/sequences/SequenceOptions.h"

#include <QTableView>
#include <functional>

class SequenceCellDelegate;
class SequenceTable;

// The step table of the sequence window, edited in place: a click or the keyboard opens the
// editor over a cell, the editor's keys move it from cell to cell and grow the table, a click
// on a step number selects its row for Delete and Insert, and a double-click asks for the
// row's step to be tried on the chassis. During a run it highlights the row being sent.
class SequenceTableView : public QTableView {
    Q_OBJECT
public:
    static constexpr int RowHeightPx = 315 / 15;
    // Rows shown at once, the header not counted.
    static constexpr int VisibleRows = 13;

    SequenceTableView(SequenceTable& table, QWidget* parent = nullptr);
    ~SequenceTableView() override;

    SequenceTable& table() const { return table_; }
    SequenceCellDelegate& cellDelegate() const { return *delegate_; }
    void setMode(ControlMode mode);
    // Asked before any edit: false refuses it (`tell`: the operator is told why). A click then
    // only selects the cell, and the keys that edit (Enter, F2, Delete, Insert) are refused.
    void setEditingGate(std::function<bool(bool tell)> gate) { editingGate_ = std::move(gate); }

    // Opens the editor on a cell of a step row.
    void openEditor(SequenceEditorMoves::Cell cell,
                    SequenceEditorMoves::Selection selection = SequenceEditorMoves::Selection::CaretAtEnd);
    // Stores what the open editor holds and closes it.
    void hideEditors();
    // Row `stepRow` is being sent: its step number and command are highlighted and, on a forward
    // pass, the table pages along so that the row stays in view.
    void highlightRunRow(int stepRow, bool forwardPass);
    // The row selected for Delete and Insert (after a click on its step number), or 0.
    int selectedStepRow() const { return rowSelection_ ? currentIndex().row() + 1 : 0; }

    QSize sizeHint() const override;

signals:
    void stepRunRequested(int stepRow);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    bool editingAllowed(bool tell) const { return !editingGate_ || editingGate_(tell); }
    void carryOut(const SequenceEditorMoves::Move& move);
    void selectRow(int stepRow);
    int firstVisibleStepRow() const;
    void showFromStepRow(int stepRow);

    SequenceTable& table_;
    SequenceCellDelegate* delegate_;
    bool rowSelection_ = false;
    std::function<bool(bool tell)> editingGate_;
};
