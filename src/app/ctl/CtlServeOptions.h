#pragma once

#include <QString>
#include <QStringList>

struct CtlOptions;

// The options of "serve", which follow the action (its --telnet and --http are the gateway's
// ports, not the chassis'), and its configuration file: an INI file with a [chassis] section in
// the form of the chassis file and a [serve] section whose keys are the options' names without
// dashes (allow: networks separated by commas). The command line outweighs the file.
namespace CtlServeOptions {

// Reads `words` (those after "serve"); `firstIndex` is the index of the first of them in the
// arguments, so that a --client-password is hidden from process listings. The chassis of the
// file's [chassis] section is taken when the command line names none.
QString read(const QStringList& words, qsizetype firstIndex, CtlOptions& options);

// The option lines of "serve" in the usage.
QString usage();

}
