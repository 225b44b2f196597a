#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// The chassis' switch slots: types, states, per-port operation counters, attenuations and power-up
// behaviour, with the commands that read and change them.
class SwitchBank {
public:
    enum class Type { None, SPDT, SP4T, SP6T, SP8T, MTS, AMP, PELLAN };

    SwitchBank(const QList<int>& codes, const QString& model);

    // Answers a switch command (given upper-cased), or nothing when it is not one of the switch family.
    std::optional<QByteArray> handle(const QByteArray& upper);

    QByteArray configReply() const;
    int slotCount() const { return int(m_slots.size()); }
    int state(int slot) const { return m_slots.at(slot - 1).state; }
    void clearAll();

    static Type typeOfCode(int code);
    static QByteArray typeName(Type type);

private:
    struct Slot {
        int code = 0;
        Type type = Type::None;
        int state = 0;
        QList<quint32> portCounts;  // index = state
        quint32 operations = 0;
        double attenuation = 0.0;
        char startupMode = 'L';
        double startupValue = 90.0;
    };

    int slotFromAddress(const QByteArray& address) const;
    QByteArray slotCommand(Slot& slot, const QList<QByteArray>& fields);
    QByteArray pellanCommand(Slot& slot, const QList<QByteArray>& fields);
    QByteArray setState(Slot& slot, const QByteArray& value);
    QByteArray counterReply(const Slot& slot) const;
    std::optional<QByteArray> shortcut(const QByteArray& upper);
    QByteArray startupSwitchCommand(const QList<QByteArray>& fields);
    static int maxState(Type type);
    static int minState(Type type);

    QList<Slot> m_slots;
    bool m_twoGroupAddressing = false;
    bool m_restoreLastStates = true;
};
