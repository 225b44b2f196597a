/*
 * Keeps the steps of a sequence as rows of text and serves them to Qt views as an editable model.
 * Edits from a view and from code meet in setCell, which announces each changed cell, while the
 * row operations change the list directly and send their own signals. Step numbers are ordinary
 * cell texts, so they can differ from the row positions until renumber is called.
 */
#include "model/sequences/SequenceTable.h"

const std::array<QString, SequenceTable::ColumnCount> SequenceTable::Headers{
    QStringLiteral("Step"), QStringLiteral("SCPI Command"), QStringLiteral("Dwell Time"),
    QStringLiteral("Time Units")};

SequenceTable::SequenceTable(QObject* parent) : QAbstractTableModel(parent)
{
    rows_.append(Cells{QStringLiteral("1"), {}, {}, {}});
}

QString SequenceTable::cell(int stepRow, Column column) const
{
    return validRow(stepRow) ? rows_[stepRow - 1][column] : QString();
}

void SequenceTable::setCell(int stepRow, Column column, const QString& text)
{
    // Writing the same text again sends no signal, so a listener that writes a value back does not
    // start a loop.
    if (!validRow(stepRow) || rows_[stepRow - 1][column] == text)
        return;
    rows_[stepRow - 1][column] = text;
    const QModelIndex changed = index(stepRow - 1, column);
    emit dataChanged(changed, changed);
}

SequenceTable::Cells SequenceTable::rowCells(int stepRow) const
{
    return validRow(stepRow) ? rows_[stepRow - 1] : Cells{};
}

void SequenceTable::setSteps(const QList<Cells>& rows)
{
    // A reset makes views drop their selection and current cell, and model indexes taken before it
    // must not be used afterwards.
    beginResetModel();
    rows_ = rows;
    endResetModel();
}

void SequenceTable::reset()
{
    setSteps({Cells{QStringLiteral("1"), {}, {}, {}}});
}

void SequenceTable::appendEmptyRow()
{
    // The count before the append is the 0-based model row of the new step: with 3 steps the new
    // row is model row 3 and gets the number "4".
    const int row = stepCount();
    beginInsertRows({}, row, row);
    rows_.append(Cells{QString::number(row + 1), {}, {}, {}});
    endInsertRows();
}

void SequenceTable::removeStepRow(int stepRow)
{
    if (!validRow(stepRow))
        return;
    // Qt needs the removal announced while the row is still in the list, and finished only after
    // it is gone.
    beginRemoveRows({}, stepRow - 1, stepRow - 1);
    rows_.removeAt(stepRow - 1);
    endRemoveRows();
}

void SequenceTable::insertEmptyRowAt(int stepRow)
{
    if (!validRow(stepRow))
        return;
    // The step number stays with its row index; only the other cells move down.
    appendEmptyRow();
    // Copying runs from the bottom up so that no row is overwritten before it has been moved.
    // Inserting at 2 in a table of 3 appends row 4, then copies 3 to 4 and 2 to 3; the other
    // direction would repeat row 2 downwards.
    for (int row = stepCount(); row > stepRow; --row)
        for (int column = CommandColumn; column < ColumnCount; ++column)
            rows_[row - 1][column] = rows_[row - 2][column];
    // The step number is cleared too; renumber below writes it again.
    for (int column = StepColumn; column < ColumnCount; ++column)
        rows_[stepRow - 1][column].clear();
    // The loops wrote to rows_ without setCell, so the whole moved block is announced here.
    emit dataChanged(index(stepRow - 1, 0), index(stepCount() - 1, ColumnCount - 1));
    renumber();
}

void SequenceTable::renumber()
{
    for (int row = 1; row <= stepCount(); ++row)
        rows_[row - 1][StepColumn] = QString::number(row);
    if (stepCount() > 0)
        emit dataChanged(index(0, StepColumn), index(stepCount() - 1, StepColumn));
}

void SequenceTable::truncate(int stepRows)
{
    if (stepRows < 0 || stepRows >= stepCount())
        return;
    // The last index is inclusive: cutting 5 steps to 2 removes model rows 2 to 4.
    beginRemoveRows({}, stepRows, stepCount() - 1);
    rows_.resize(stepRows);
    endRemoveRows();
}

void SequenceTable::convertUnitsFor(ControlMode mode)
{
    for (int row = 1; row <= stepCount(); ++row) {
        const QString unit = cell(row, UnitColumn);
        // Two units merge into one here, so a step in "s" that goes to HighSpeed and back ends up
        // as "ms".
        if (mode == ControlMode::HighSpeed &&
            (unit == QLatin1String(SecondsUnit) || unit == QLatin1String(MillisecondsUnit)))
            setCell(row, UnitColumn, MicrosecondsUnit);
        else if (mode == ControlMode::PcControl && unit == MicrosecondsUnit)
            setCell(row, UnitColumn, QLatin1String(MillisecondsUnit));
    }
}

int SequenceTable::rowCount(const QModelIndex& parent) const
{
    // A cell has no children, so a valid parent must report no rows for the model to stay a flat
    // table.
    return parent.isValid() ? 0 : stepCount();
}

int SequenceTable::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant SequenceTable::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    return cell(index.row() + 1, static_cast<Column>(index.column()));
}

bool SequenceTable::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::EditRole || index.column() == StepColumn)
        return false;
    setCell(index.row() + 1, static_cast<Column>(index.column()), value.toString());
    return true;
}

QVariant SequenceTable::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < ColumnCount)
        return Headers[static_cast<std::size_t>(section)];
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags SequenceTable::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() != StepColumn)
        f |= Qt::ItemIsEditable;
    return f;
}
