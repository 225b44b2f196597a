/*
 * Keeps a table of commands with dwell times, edited by SEQ: commands and played back step by
 * step. handle changes the settings and the step chosen by STEP, while takeStep walks the table
 * with a position of its own, so editing does not move the playback.
 */
#include "StoredSequence.h"
#include "Bytes.h"

#include "Replies.h"

namespace {

// Accepts whole numbers from 0 to max, with blanks around them; anything else gives no value.
std::optional<int> number(const QByteArray& text, int max)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    if (!ok || v < 0 || v > max)
        return std::nullopt;
    return v;
}

// Unit code the chassis reports for its dwell times: microseconds.
constexpr char kMicrosecondsUnit = 0;

}  // namespace

// No value means the command is not a SEQ: one. Both arguments must be the same command at the
// same length, since positions found in upper are used to cut text.
std::optional<QByteArray> StoredSequence::handle(const QByteArray& upper, const QByteArray& text)
{
    const QByteArray bare = upper.startsWith(':') ? upper.mid(1) : upper;
    const QByteArray bareText = text.startsWith(':') ? text.mid(1) : text;
    if (!bare.startsWith("SEQ:"))
        return std::nullopt;
    const QByteArray rest = bare.mid(4);
    const int colon = rest.indexOf(':');
    const QByteArray key = colon < 0 ? rest : rest.left(colon);
    const QByteArray value = colon < 0 ? QByteArray() : rest.mid(colon + 1);

    if (key == "MASTERMODE?")
        return m_masterMode ? "ON" : "OFF";
    if (key == "MASTERMODE" && (value == "ON" || value == "OFF")) {
        m_masterMode = value == "ON";
        // ON while a run goes on starts it again from the first step.
        m_nextStep = 0;
        m_cyclesDone = 0;
        if (m_masterMode && m_runStarted)
            m_runStarted();
        return Replies::ok();
    }
    if (key == "COMMAND") {
        if (m_currentStep >= m_steps.size())
            return Replies::failed();
        // Cut from text so that the step keeps its letter case: in "SEQ:COMMAND:abc" colon is 7,
        // and 4 + 7 + 1 = 12 is where "abc" begins.
        m_steps[m_currentStep].command = bareText.mid(4 + colon + 1);
        return Replies::ok();
    }
    // A refused value leaves target as it was.
    const auto set = [&](int& target, int max) -> QByteArray {
        const auto v = number(value, max);
        if (!v)
            return Replies::failed();
        target = *v;
        return Replies::ok();
    };
    if (key == "CYCLES")
        return set(m_cycles, 1000000);
    if (key == "TRIGGERIN")
        return set(m_triggerIn, 1);
    if (key == "TRIGGEROUT")
        return set(m_triggerOut, 1);
    if (key == "CONT") {
        int cont = 0;
        const QByteArray r = set(cont, 1);
        m_continuous = cont == 1;
        return r;
    }
    if (key == "STEPS") {
        int count = 0;
        const QByteArray r = set(count, 1000);
        // Shrinking can leave the chosen step past the end, which is why COMMAND and DWELL check
        // it again.
        if (r == Replies::ok())
            m_steps.resize(count);
        return r;
    }
    if (key == "STEP") {
        int step = 0;
        const QByteArray r = set(step, 999);
        if (r == Replies::ok()) {
            if (step >= m_steps.size())
                return Replies::failed();
            m_currentStep = step;
        }
        return r;
    }
    if (key == "DWELL") {
        int dwell = 0;
        const QByteArray r = set(dwell, 65535);
        if (r == Replies::ok()) {
            if (m_currentStep >= m_steps.size())
                return Replies::failed();
            m_steps[m_currentStep].dwellMicroseconds = quint16(dwell);
        }
        return r;
    }
    return Replies::unrecognized();
}

// The end of a cycle is noticed on the call after its last step. With 2 steps and 3 cycles, six
// calls return steps and the seventh switches master mode off.
std::optional<StoredSequence::Step> StoredSequence::takeStep()
{
    if (!m_masterMode)
        return std::nullopt;
    if (m_nextStep >= m_steps.size()) {
        ++m_cyclesDone;
        // A cycle count of 0 still runs the table once.
        const bool lastCycle = !m_continuous && m_cyclesDone >= qMax(1, m_cycles);
        // An empty table ends the run even in continuous mode, as there is no step 0 to go back
        // to.
        if (lastCycle || m_steps.isEmpty()) {
            m_masterMode = false;
            return std::nullopt;
        }
        m_nextStep = 0;
    }
    return m_steps[m_nextStep++];
}

QByteArray StoredSequence::dwellReport(int step) const
{
    const quint16 dwell = (step >= 0 && step < m_steps.size()) ? m_steps[step].dwellMicroseconds : 0;
    // The dwell goes out high byte first: 1000 is 0x03E8 and gives 0, 3, 232, 0. A step outside
    // the table reports 0.
    return bytesOf({0, dwell >> 8, dwell & 0xFF, kMicrosecondsUnit});
}
