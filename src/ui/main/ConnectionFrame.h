#pragma once

#include <QGroupBox>

class DisplayState;
class QLabel;
class QLineEdit;
class QPushButton;

// The connection frame (FrameEthernet): model, serial number, address, protocol,
// connection status and the buttons that reach the chassis' settings.
class ConnectionFrame : public QGroupBox {
    Q_OBJECT
public:
    explicit ConnectionFrame(DisplayState& display, QWidget* parent = nullptr);

    void setSerialNumber(const QString& serial);
    QPushButton* button(const char* objectName) const;

signals:
    void connectionOptionsClicked();  // Command9
    void ethernetConfigClicked();     // CommandEthConfig
    void firmwareClicked();           // CommandFw
    void sequenceClicked();           // Command6
    void powerUpClicked();            // CommandOnPowerup

private:
    void render();

    DisplayState& display_;
    QLabel* model_;
    QLabel* serial_;
    QLineEdit* address_;
    QLineEdit* protocol_;
    QLineEdit* status_;
    QLineEdit* password_;
};
