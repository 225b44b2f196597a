// A slot's state and counter replies as the status refresh reads them (SlotStatusReply::stateText,
// stateNumber and countFor), for every module type and a slot of no known type. The input is the
// state reply, a NUL byte, then the counter reply.
#include "engine/SlotStatusReply.h"

#include "FuzzInput.h"

namespace {

void readSlot(const SwitchType* type, const QString& stateReply, const QString& counterReply)
{
    const std::optional<qint16> number = SlotStatusReply::stateNumber(type, SlotStatusReply::stateText(stateReply));
    if (!number)
        return;
    const int highest = type ? (type->hasStates ? type->highestState : SlotStatusReply::HighestAttenuation) : 32767;
    if (*number < 0 || *number > highest)
        __builtin_trap();
    const CounterReply counter = type ? type->counter : CounterReply::Whole;
    if (counter != CounterReply::None)
        (void)SlotStatusReply::countFor(counter, counterReply, *number);
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = FuzzInput::bytes(data, size);
    const qsizetype split = bytes.indexOf('\0');
    const QString stateReply = QString::fromLatin1(split < 0 ? bytes : bytes.left(split));
    const QString counterReply = split < 0 ? stateReply : QString::fromLatin1(bytes.mid(split + 1));
    readSlot(nullptr, stateReply, counterReply);
    for (const SwitchType& type : SwitchTypeTable)
        readSlot(&type, stateReply, counterReply);
    return 0;
}
