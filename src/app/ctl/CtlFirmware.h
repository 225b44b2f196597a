#pragma once

class AppCore;
struct CtlOptions;

// "firmware FILE": replaces the firmware of the USB chassis of `options` from an Intel HEX file,
// after the in-application update's checks of the file's name and content. Prints the progress on
// standard error as whole percentages, one line per change. 0 when the chassis reported the
// update finished, 1 on any refusal or failure.
int updateFirmware(AppCore& core, const CtlOptions& options);
