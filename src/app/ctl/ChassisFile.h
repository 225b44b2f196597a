#pragma once

#include "engine/ConnectionOptions.h"

#include <QString>

// The chassis a lab keeps by name, so that scripts need not repeat addresses, ports
// and passwords: an INI file with one section per chassis, e.g.
//   [bench1]
//   host=192.168.1.20
//   telnet=23
//   password-file=bench1.pw
// Keys: host with one of http, telnet and ssh (ports), http-port, ssh-user,
// password-file; or usb (a serial number). A relative password file lies beside
// the chassis file.
namespace ChassisFile {

// $XDG_CONFIG_HOME/kvx2/chassis.conf (~/.config/kvx2/chassis.conf without it).
QString defaultPath();

struct Entry {
    StartChoice choice;
    QString passwordFile;  // absolute; empty when the section names none
    QString problem;       // what is wrong with the file or the section; empty when read
};

// The section `name` of the chassis file at `path`, checked as the command line is.
Entry read(const QString& path, const QString& name);

}
