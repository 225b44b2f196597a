#pragma once

#include "engine/buttons/ButtonTextRules.h"

#include <QValidator>
#include <functional>

// Keeps a box of the button editor from taking a text that a button file
// cannot hold: the box keeps its previous text (typed or pasted alike) and
// `refused` hears why.
class ButtonTextValidator : public QValidator {
    Q_OBJECT
public:
    ButtonTextValidator(ButtonTextField field, std::function<void(const QString&)> refused, QObject* parent);

    State validate(QString& input, int& pos) const override;

private:
    ButtonTextField field_;
    std::function<void(const QString&)> refused_;
};
