/*
 * Refuses an edit by answering Invalid, never Intermediate, so the line edit drops it at once; the
 * reason goes to the callback first.
 */
#include "ui/buttons/ButtonTextValidator.h"

ButtonTextValidator::ButtonTextValidator(ButtonTextField field, std::function<void(const QString&)> refused,
                                         QObject* parent)
    : QValidator(parent), field_(field), refused_(std::move(refused))
{
}

QValidator::State ButtonTextValidator::validate(QString& input, int&) const
{
    const QString why = ButtonTextRefusal(field_, input);
    if (why.isEmpty())
        return Acceptable;
    if (refused_)
        refused_(why);
    return Invalid;
}
