#pragma once

#include <QString>

// What the gateway tells the service manager that started it (sd_notify): ready once every listener
// is up, stopping on its way out. Started by anything else (NOTIFY_SOCKET unset), it tells nothing.
class ServiceReadiness {
public:
    // Whether a service manager waits for the reports.
    static bool expected();
    // READY=1, with `status` as the manager shows it when given. True when the report was sent.
    static bool ready(const QString& status = {});
    // STOPPING=1. True when the report was sent.
    static bool stopping();
};
