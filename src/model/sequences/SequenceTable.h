#pragma once

#include "model/sequences/SequenceOptions.h"

#include <QAbstractTableModel>
#include <QList>
#include <array>

// The step table of the sequence window: one row per step, four columns. Step rows are
// numbered from 1 as the operator sees them; model row r holds step row r + 1. The
// header texts are the model's horizontal header.
class SequenceTable : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { StepColumn = 0, CommandColumn = 1, DwellColumn = 2, UnitColumn = 3 };
    static constexpr int ColumnCount = 4;
    // Rows of the table, header row included, that editing and recalling stop at (100 steps).
    static constexpr int MaxRows = 101;
    static constexpr int MaxSteps = MaxRows - 1;
    static const std::array<QString, ColumnCount> Headers;  // "Step", "SCPI Command", "Dwell Time", "Time Units"

    using Cells = std::array<QString, ColumnCount>;

    explicit SequenceTable(QObject* parent = nullptr);

    // Number of step rows (the header row not counted).
    int stepCount() const { return static_cast<int>(rows_.size()); }
    // Cell of step row `stepRow` (1-based); "" outside the table.
    QString cell(int stepRow, Column column) const;
    void setCell(int stepRow, Column column, const QString& text);
    Cells rowCells(int stepRow) const;

    // Replaces every step row at once (a recall, a generated sequence).
    void setSteps(const QList<Cells>& rows);
    const QList<Cells>& steps() const { return rows_; }

    // "New": one empty step row numbered "1".
    void reset();
    // Appends an empty row whose step number is its row index; no limit applies here.
    void appendEmptyRow();
    // Removes step row `stepRow` (the numbers are not touched).
    void removeStepRow(int stepRow);
    // Moves rows `stepRow`.. one down (appending one at the end) and empties `stepRow`.
    void insertEmptyRowAt(int stepRow);
    // Writes 1, 2, 3, ... into the "Step" column.
    void renumber();
    // Cuts the table to its first `stepRows` step rows.
    void truncate(int stepRows);

    // In the table's unit column: every "s"/"ms" becomes "µs" (HighSpeed), every "µs"
    // becomes "ms" (PcControl); the numbers stay.
    void convertUnitsFor(ControlMode mode);

    // QAbstractTableModel
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    bool validRow(int stepRow) const { return stepRow >= 1 && stepRow <= stepCount(); }
    QList<Cells> rows_;
};
