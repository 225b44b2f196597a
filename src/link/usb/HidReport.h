#pragma once

#include <QByteArray>
#include <QString>
#include <array>

// One 65-byte HID report as the chassis speaks it: byte 0 the report ID (always 0),
// byte 1 the opcode, bytes 2-64 arguments or payload. Index n is byte n, in both directions.
class HidReport {
public:
    static constexpr int Size = 65;

    HidReport() { bytes_.fill(0); }
    // A request: report ID 0, `opcode` in byte 1, `arguments` from byte 2 on.
    static HidReport request(quint8 opcode, std::initializer_list<quint8> arguments = {});

    quint8& operator[](int index) { return bytes_[static_cast<size_t>(index)]; }
    quint8 operator[](int index) const { return bytes_[static_cast<size_t>(index)]; }
    quint8 opcode() const { return bytes_[1]; }

    // Copies `data` into the report from byte `from`, cut at the report's end.
    void put(int from, const QByteArray& data);
    // Latin-1 text of at most `maxLength` bytes from byte `from`, ending at the first zero byte.
    QString textUpToZero(int from, int maxLength) const;
    // Latin-1 text of exactly `length` bytes from byte `from` (cut at the report's end).
    QString textOfLength(int from, int length) const;
    // Byte `high` * 256 + byte `high + 1`.
    int word(int high) const { return bytes_[static_cast<size_t>(high)] * 256 + bytes_[static_cast<size_t>(high) + 1]; }

    quint8* data() { return bytes_.data(); }
    const quint8* data() const { return bytes_.data(); }

private:
    std::array<quint8, Size> bytes_;
};
