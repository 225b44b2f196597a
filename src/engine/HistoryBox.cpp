#include "engine/HistoryBox.h"

#include "base/LogFile.h"

#include <QStringList>

namespace {
const QString CrLf = QStringLiteral("\r\n");

int lineCount(const QString& text)
{
    return static_cast<int>(text.count(CrLf)) + 1;
}
}

HistoryBox::HistoryBox(LogFile& log, QObject* parent) : QObject(parent), log_(log) {}

void HistoryBox::HistoryBoxUpdate(const QString& line)
{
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
        // The trim fills a table of MaxLinesBeforeTrim + 2 entries; the unused
        // ones end the text as empty lines, which the next update joins away.
        const int tableSize = MaxLinesBeforeTrim + 2;
        text_ = kept.join(CrLf) + CrLf.repeated(qMax(0, tableSize - static_cast<int>(kept.size())));
    }
    caret_ = qMax(0, static_cast<int>(text_.size()) - 50);
    emit changed();
}

void HistoryBox::clear()
{
    text_.clear();
    caret_ = 0;
    emit changed();
}
