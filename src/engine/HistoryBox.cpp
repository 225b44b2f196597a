#include "engine/HistoryBox.h"

#include "base/LogFile.h"

#include <QStringList>

#include <algorithm>

namespace {
const QString CrLf = QStringLiteral("\r\n");
// The trim fills a table of MaxLinesBeforeTrim + 2 entries; the unused ones end the text as
// empty lines, which the next update joins away.
constexpr int TrimTableSize = HistoryBox::MaxLinesBeforeTrim + 2;

int lineCount(const QString& text)
{
    return static_cast<int>(text.count(CrLf)) + 1;
}

bool holdsLineEnd(const QString& line)
{
    return line.contains(QLatin1Char('\r')) || line.contains(QLatin1Char('\n'));
}
}

HistoryBox::HistoryBox(LogFile& log, QObject* parent) : QObject(parent), log_(log) {}

const QString& HistoryBox::text() const
{
    if (textStale_) {
        text_ = lines_.join(CrLf);
        textStale_ = false;
    }
    return text_;
}

qsizetype HistoryBox::textSize() const
{
    if (!byLines_)
        return text_.size();
    qsizetype size = 2 * (lines_.size() - 1);
    for (const QString& line : lines_)
        size += line.size();
    return size;
}

void HistoryBox::HistoryBoxUpdate(const QString& line)
{
    if (byLines_ && !holdsLineEnd(line))
        updateLines(line);
    else
        updateText(line);
    caret_ = static_cast<int>(qMax<qsizetype>(0, textSize() - 50));
    ++updates_;
    lastLine_ = line;
    emit changed();
}

void HistoryBox::updateText(const QString& line)
{
    text();  // the whole text, when it was kept as lines
    // LF-CR pairs are what earlier trimming left between lines; removing them joins the gaps.
    text_.remove(QStringLiteral("\n\r"));
    const int countBefore = lineCount(text_);
    log_.WriteLog(line, false);

    if (text_.isEmpty())
        text_ = line;
    else
        text_ += CrLf + line;

    if (countBefore > MaxLinesBeforeTrim) {
        const QStringList lines = text_.split(CrLf);
        QStringList kept;
        const int first = qMax(0, countBefore - MaxLinesBeforeTrim);
        for (int i = first; i <= countBefore && i < lines.size(); ++i) {
            if (lines.at(i).size() > 5)
                kept.append(lines.at(i));
        }
        text_ = kept.join(CrLf) + CrLf.repeated(qMax(0, TrimTableSize - static_cast<int>(kept.size())));
    }
    byLines_ = takeLinesOfText();
}

// With no CR or LF inside the lines, an LF-CR pair of the text is an empty line between two
// others, and removing the pairs removes exactly those; the empty lines that can stand between
// two others are the run that ends just before the last line (where the last update or the
// trim's table left them).
void HistoryBox::updateLines(const QString& line)
{
    for (qsizetype i = lines_.size() - 2; i >= 1 && lines_.at(i).isEmpty(); --i)
        lines_.removeAt(i);
    const int countBefore = static_cast<int>(lines_.size());
    log_.WriteLog(line, false);

    if (lines_.size() == 1 && lines_.first().isEmpty())
        lines_.first() = line;
    else
        lines_.append(line);

    if (countBefore > MaxLinesBeforeTrim) {
        // The trim keeps the lines from index countBefore - MaxLinesBeforeTrim to the end.
        lines_.remove(0, countBefore - MaxLinesBeforeTrim);
        lines_.erase(std::remove_if(lines_.begin(), lines_.end(), [](const QString& l) { return l.size() <= 5; }),
                     lines_.end());
        const qsizetype unused = qMax<qsizetype>(0, TrimTableSize - lines_.size());
        // No kept line: the text is the table's line ends alone.
        const qsizetype empties = lines_.isEmpty() ? unused + 1 : unused;
        for (qsizetype i = 0; i < empties; ++i)
            lines_.append(QString());
    }
    textStale_ = true;
}

bool HistoryBox::takeLinesOfText()
{
    QStringList lines = text_.split(CrLf);
    if (std::any_of(lines.begin(), lines.end(), holdsLineEnd))
        return false;
    // Empty lines between two others stand only in the run that ends before the last line.
    qsizetype i = lines.size() - 2;
    while (i >= 1 && lines.at(i).isEmpty())
        --i;
    for (; i >= 1; --i)
        if (lines.at(i).isEmpty())
            return false;
    lines_ = std::move(lines);
    textStale_ = false;
    return true;
}

void HistoryBox::clear()
{
    lines_ = {QString()};
    byLines_ = true;
    text_.clear();
    textStale_ = false;
    caret_ = 0;
    emit changed();
}
