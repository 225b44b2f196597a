/*
 * Parses upper-cased, colon-separated command text against a list of slots built once from numeric
 * codes, and answers with reply bytes. The clear-all words are tried first, then the C shortcut,
 * the STARTUPSW family and last a type word with an address; when none matches, the answer is
 * nothing, which sets a foreign command apart from a refused one. The type-word and shortcut paths
 * share slotFromAddress and setState, so addressing, range checks and counting are the same on
 * both. Slots count from 1 in commands and from 0 in m_slots; slot number 0 means no such slot.
 */
#include "SwitchBank.h"

#include "Replies.h"

#include <QRegularExpression>

namespace {

// Takes plain digits only, so "+3", " 3" and "" give nothing. The limit of six characters keeps
// toInt within range, the largest value being 999999.
std::optional<int> strictInt(const QByteArray& text)
{
    if (text.isEmpty() || text.size() > 6)
        return std::nullopt;
    for (char c : text)
        if (c < '0' || c > '9')
            return std::nullopt;
    return text.toInt();
}

std::optional<double> attenuationValue(const QByteArray& text)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    // Both bounds are accepted: "200" passes and "200.5" gives nothing.
    if (!ok || v < 0.0 || v > 200.0)
        return std::nullopt;
    return v;
}

}  // namespace

SwitchBank::SwitchBank(const QList<int>& codes, const QString& model)
    : m_twoGroupAddressing(model == QLatin1String("KV-22SP6T-90"))
{
    for (int i = 0; i < codes.size(); ++i) {
        Slot s;
        s.code = codes[i];
        s.type = typeOfCode(s.code);
        s.state = s.type == Type::AMP ? 0 : 1;
        // Counters start from a lifetime history that differs per slot and port, as on a used chassis.
        const int slot = i + 1;
        // Nine entries let setState index by any state up to 8 without a bounds check. Slot 3
        // starts with 302 on port 2, and with 300 operations.
        for (int p = 0; p <= 8; ++p)
            s.portCounts << quint32(p == 0 ? 0 : slot * 100 + p);
        s.operations = quint32(slot * 100);
        m_slots << s;
    }
}

SwitchBank::Type SwitchBank::typeOfCode(int code)
{
    // Several codes share a type, so the slot keeps its code as well; configReply needs the
    // original number, which the type alone cannot give back.
    switch (code) {
    case 1: return Type::SPDT;
    case 4:
    case 44: return Type::SP4T;
    case 5:
    case 55: return Type::MTS;
    case 8: return Type::PELLAN;
    case 11:
    case 13: return Type::SP6T;
    case 12: return Type::SP8T;
    case 20: return Type::AMP;
    default: return Type::None;
    }
}

QByteArray SwitchBank::typeName(Type type)
{
    switch (type) {
    case Type::SPDT: return "SPDT";
    case Type::SP4T: return "SP4T";
    case Type::SP6T: return "SP6T";
    case Type::SP8T: return "SP8T";
    case Type::MTS: return "MTS";
    case Type::AMP: return "AMP";
    case Type::PELLAN: return "PELLAN";
    case Type::None: break;
    }
    return QByteArray();
}

int SwitchBank::minState(Type type)
{
    // SPDT and MTS have no position 0, so their states are 1 and 2.
    return (type == Type::SPDT || type == Type::MTS) ? 1 : 0;
}

int SwitchBank::maxState(Type type)
{
    switch (type) {
    case Type::SPDT:
    case Type::MTS: return 2;
    case Type::SP4T: return 4;
    case Type::SP6T: return 6;
    case Type::SP8T: return 8;
    case Type::AMP: return 1;
    // A maximum of -1 marks types without a switch state (PELLAN and None); shortcut and clearAll
    // test for it before they touch a state.
    default: return -1;
    }
}

QByteArray SwitchBank::configReply() const
{
    QByteArray reply = "APP=";
    for (int i = 0; i < m_slots.size(); ++i) {
        if (i)
            reply += ';';
        reply += QByteArray::number(m_slots[i].code);
    }
    return reply;
}

int SwitchBank::slotFromAddress(const QByteArray& address) const
{
    int slot = 0;
    // With two groups, A1 to A7 are slots 1 to 7 and B1 is slot 8. A number without a letter still
    // addresses the slot directly.
    if (m_twoGroupAddressing && !address.isEmpty() && (address[0] == 'A' || address[0] == 'B')) {
        const auto n = strictInt(address.mid(1));
        // Without the lower bound, B0 would come out as slot 7, which belongs to group A.
        if (!n || *n < 1)
            return 0;
        slot = address[0] == 'A' ? (*n <= 7 ? *n : 0) : *n + 7;
    } else if (const auto n = strictInt(address)) {
        slot = *n;
    }
    // The computed slot may still lie beyond the slots fitted, so callers can index with slot - 1
    // once they have ruled out 0.
    return (slot >= 1 && slot <= m_slots.size()) ? slot : 0;
}

std::optional<QByteArray> SwitchBank::handle(const QByteArray& upper)
{
    if (upper == "CLEARALL" || upper == ":CLEARALL") {
        clearAll();
        return Replies::ok();
    }
    // This form has "=" where the others have colons, so it is tried before the split. A refusal
    // from it is also a final answer.
    if (auto r = shortcut(upper))
        return r;
    QByteArray body = upper.startsWith(':') ? upper.mid(1) : upper;
    const QList<QByteArray> fields = body.split(':');
    if (fields.first() == "STARTUPSW")
        return startupSwitchCommand(fields);
    Type type = Type::None;
    // Type::None is left out because its name is empty and would match an empty first field.
    for (Type t : {Type::SPDT, Type::SP4T, Type::SP6T, Type::SP8T, Type::MTS, Type::AMP, Type::PELLAN})
        if (fields.first() == typeName(t))
            type = t;
    if (type == Type::None)
        return std::nullopt;
    if (fields.size() < 3)
        return Replies::unrecognized();
    const int slot = slotFromAddress(fields[1]);
    // The type word must agree with the slot: "SP4T:2:STATE?" is unrecognized when slot 2 is an
    // SP6T.
    if (slot == 0 || m_slots[slot - 1].type != type)
        return Replies::unrecognized();
    return slotCommand(m_slots[slot - 1], fields);
}

QByteArray SwitchBank::slotCommand(Slot& slot, const QList<QByteArray>& fields)
{
    if (slot.type == Type::PELLAN)
        return pellanCommand(slot, fields);
    const QByteArray& word = fields[2];
    if (fields.size() == 3 && word == "STATE?")
        return QByteArray::number(slot.state);
    if (fields.size() == 3 && word == "SCOUNTER?")
        return counterReply(slot);
    if (fields.size() == 4 && word == "STATE")
        return setState(slot, fields[3]);
    return Replies::unrecognized();
}

QByteArray SwitchBank::pellanCommand(Slot& slot, const QList<QByteArray>& fields)
{
    const QByteArray& word = fields[2];
    if (fields.size() == 3 && word == "ATT?")
        return QByteArray::number(slot.attenuation, 'f', 2);
    if (fields.size() == 4 && word == "ATT") {
        // A well-formed command with a bad value gets the failed reply; an unknown form gets the
        // unrecognized one.
        const auto v = attenuationValue(fields[3]);
        if (!v)
            return Replies::failed();
        slot.attenuation = *v;
        return Replies::ok();
    }
    if (word != "STARTUPATT" || fields.size() < 4)
        return Replies::unrecognized();
    if (fields.size() == 4 && fields[3] == "INDICATOR?")
        return QByteArray(1, slot.startupMode);
    if (fields.size() == 4 && fields[3] == "VALUE?")
        return QByteArray::number(slot.startupValue, 'f', 2);
    if (fields.size() == 5 && fields[3] == "INDICATOR") {
        if (fields[4] != "L" && fields[4] != "N" && fields[4] != "F")
            return Replies::failed();
        slot.startupMode = fields[4].at(0);
        return Replies::ok();
    }
    if (fields.size() == 5 && fields[3] == "VALUE") {
        const auto v = attenuationValue(fields[4]);
        if (!v)
            return Replies::failed();
        slot.startupValue = *v;
        return Replies::ok();
    }
    return Replies::unrecognized();
}

QByteArray SwitchBank::setState(Slot& slot, const QByteArray& value)
{
    const auto n = strictInt(value);
    if (!n || *n < minState(slot.type) || *n > maxState(slot.type))
        return Replies::failed();
    // Setting the present state again succeeds without counting. A new SP6T in slot 1 going from 1
    // to 3 has its operations go from 100 to 101 and port 3 from 103 to 104; going to 0 adds an
    // operation but no port count.
    if (*n != slot.state) {
        slot.state = *n;
        ++slot.operations;
        if (*n > 0)
            ++slot.portCounts[*n];
    }
    return Replies::ok();
}

QByteArray SwitchBank::counterReply(const Slot& slot) const
{
    // Only the multi-port types report per port: a new SP4T in slot 2 answers "201;202;203;204".
    // The others give their total of operations.
    if (slot.type != Type::SP4T && slot.type != Type::SP6T && slot.type != Type::SP8T)
        return QByteArray::number(slot.operations);
    QByteArray reply;
    for (int p = 1; p <= maxState(slot.type); ++p) {
        if (p > 1)
            reply += ';';
        reply += QByteArray::number(slot.portCounts[p]);
    }
    return reply;
}

std::optional<QByteArray> SwitchBank::shortcut(const QByteArray& upper)
{
    // ":C<slot>=<state>" sets a switch whatever its type.
    static const QRegularExpression form(QStringLiteral("^:?C([AB]?[0-9]+)=([0-9]+)$"));
    const auto match = form.match(QString::fromLatin1(upper));
    if (!match.hasMatch())
        return std::nullopt;
    const int slot = slotFromAddress(match.captured(1).toLatin1());
    if (slot == 0 || maxState(m_slots[slot - 1].type) < 0)
        return Replies::unrecognized();
    return setState(m_slots[slot - 1], match.captured(2).toLatin1());
}

QByteArray SwitchBank::startupSwitchCommand(const QList<QByteArray>& fields)
{
    if (fields.size() == 2 && fields[1] == "INDICATOR?")
        return m_restoreLastStates ? "L" : "N";
    if (fields.size() == 3 && fields[1] == "INDICATOR" && (fields[2] == "L" || fields[2] == "N")) {
        m_restoreLastStates = fields[2] == "L";
        return Replies::ok();
    }
    return Replies::unrecognized();
}

void SwitchBank::clearAll()
{
    for (Slot& s : m_slots) {
        if (maxState(s.type) < 0)
            continue;
        // Counts just the slots that really move, the same rule as in setState.
        if (s.state != 1) {
            s.state = 1;
            ++s.operations;
            ++s.portCounts[1];
        }
    }
}
